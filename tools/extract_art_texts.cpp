// Writes the art's texts that a player reads as a gettext template, for
// scripts/update-catalogues.sh: extract_art_texts ASSET_FOLDER OUTPUT.pot
#include <fstream>
#include <iostream>

#include "platform/art.h"
#include "platform/text_catalogue.h"

namespace {

// Builds a PO string literal, outer quotes included. A quote or backslash in the text gains a
// backslash, so it cannot end the literal early; other bytes pass through unchanged, which keeps
// multi-byte UTF-8 intact.
std::string quoted(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        switch (c) {
            case '\n': out += "\\n"; break;
            case '\t': out += "\\t"; break;
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            default: out += c;
        }
    }
    return out + "\"";
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: extract_art_texts ASSET_FOLDER OUTPUT.pot\n";
        return 2;
    }
    escape::platform::ArtLibrary library;
    escape::platform::LoadResult loaded = escape::platform::loadArtLibrary(argv[1], library);
    if (!loaded.ok) {
        std::cerr << "extract_art_texts: " << loaded.error << "\n";
        return 1;
    }
    std::ofstream out(argv[2], std::ios::binary);
    // The entry with the empty msgid is the PO header; its charset tells gettext tools how to read
    // non-ASCII texts.
    out << "msgid \"\"\nmsgstr \"\"\n\"Content-Type: text/plain; charset=UTF-8\\n\"\n";
    for (const escape::platform::ArtText& t : escape::platform::artTextsToTranslate(library))
        out << "\n#: assets/" << t.source << "\nmsgid " << quoted(t.text) << "\nmsgstr \"\"\n";
    // Closing flushes what is still buffered, so the one check below catches a late write error as
    // well as a failed open.
    out.close();
    if (!out) {
        std::cerr << "extract_art_texts: cannot write " << argv[2] << "\n";
        return 1;
    }
    return 0;
}
