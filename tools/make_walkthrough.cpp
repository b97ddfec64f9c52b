// Writes the walkthrough page from the step table: make_walkthrough [FILE]
// (docs/walkthrough.html of the source tree when no FILE is given).
#include <fstream>
#include <iostream>

#include "guide/walkthrough_page.h"

int main(int argc, char** argv) {
    std::string path =
        argc > 1 ? argv[1] : std::string(ESCAPE_SOURCE_DIR) + "/docs/walkthrough.html";
    std::ofstream out(path, std::ios::binary);
    out << escape::guide::walkthroughPage();
    out.close();
    if (!out) {
        std::cerr << "make_walkthrough: cannot write " << path << "\n";
        return 1;
    }
    std::cout << "make_walkthrough: wrote " << path << "\n";
    return 0;
}
