// Writes the walkthrough page from the step table, one page per language the art offers:
// make_walkthrough [FOLDER] (docs/ of the source tree when no FOLDER is given) writes
// walkthrough.html in English and walkthrough.CODE.html in each language of assets/lang.
#include <fstream>
#include <iostream>

#include "guide/walkthrough_page.h"
#include "platform/text_catalogue.h"

int main(int argc, char** argv) {
    const std::string folder = argc > 1 ? argv[1] : std::string(ESCAPE_SOURCE_DIR) + "/docs";
    const std::string assets = std::string(ESCAPE_SOURCE_DIR) + "/assets";
    int failures = 0;
    for (const std::string& code : escape::platform::languagesIn(assets)) {
        escape::platform::Texts texts;
        if (code != "en") {
            std::string error;
            auto catalogue = escape::platform::readCatalogue(assets, code, error);
            if (!catalogue) {
                std::cerr << "make_walkthrough: " << error << "\n";
                ++failures;
                continue;
            }
            texts = escape::platform::Texts(code, catalogue);
        }
        const std::string path = folder + "/" + escape::guide::walkthroughFileName(code);
        std::ofstream out(path, std::ios::binary);
        out << escape::guide::walkthroughPage(texts);
        out.close();
        if (!out) {
            std::cerr << "make_walkthrough: cannot write " << path << "\n";
            ++failures;
            continue;
        }
        for (const std::string& missing : texts.missing())
            std::cerr << "make_walkthrough: " << code << " has no translation of \"" << missing << "\"\n";
        std::cout << "make_walkthrough: wrote " << path << "\n";
    }
    return failures == 0 ? 0 : 1;
}
