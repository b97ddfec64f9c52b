/*
 * Carries text between the C++ code and the browser page through small JavaScript functions. Text
 * going out is decoded during the call, so the C++ string need only live that long. Text coming
 * back is a malloc'ed UTF-8 copy, which the C++ side copies into a std::string and frees.
 */
#include "web/page_bridge.h"

#include <emscripten.h>

#include <cstdlib>

namespace {

// clang-format off
EM_JS(char*, js_page_option, (const char* name), {
    const value = new URLSearchParams(window.location.search).get(UTF8ToString(name));
    return allocateUTF8(value === null ? "" : value);
});

EM_JS(char*, js_browser_languages, (), {
    const list = navigator.languages && navigator.languages.length ? navigator.languages : [navigator.language || ""];
    return allocateUTF8(list.join(","));
});

EM_JS(void, js_open_in_new_tab, (const char* address), {
    window.open(UTF8ToString(address), "_blank", "noopener");
});

EM_JS(void, js_show_message, (const char* text), {
    Module.houseEscapePage.showMessage(UTF8ToString(text));
});

EM_JS(void, js_set_title, (const char* title), {
    document.title = UTF8ToString(title);
});
// clang-format on

}  // namespace

namespace escape::web {

// An option without a value (`?ads=`) gives the same empty string as an absent one.
std::string pageOption(const std::string& name) {
    char* value = js_page_option(name.c_str());
    std::string out(value);
    std::free(value);
    return out;
}

std::vector<std::string> browserLanguages() {
    char* value = js_browser_languages();
    std::string list(value);
    std::free(value);
    std::vector<std::string> out;
    // "de-DE,en" has size 8: pieces start at 0 and 6, then start becomes 9 and the loop ends.
    // Empty pieces are dropped, so an empty list gives an empty vector.
    for (std::size_t start = 0; start <= list.size();) {
        std::size_t comma = list.find(',', start);
        if (comma == std::string::npos) comma = list.size();
        if (comma > start) out.push_back(list.substr(start, comma - start));
        start = comma + 1;
    }
    return out;
}

void openInNewTab(const std::string& address) { js_open_in_new_tab(address.c_str()); }

void showPageMessage(const std::string& text) { js_show_message(text.c_str()); }

void setPageTitle(const std::string& title) { js_set_title(title.c_str()); }

}  // namespace escape::web
