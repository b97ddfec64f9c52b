#include "web/page_store.h"

#include <emscripten.h>

#include <cstdlib>

namespace {

// clang-format off
EM_JS(int, js_storage_present, (), {
    try {
        if (typeof localStorage === "undefined" || localStorage === null) return 0;
        const probe = "house-escape.probe";
        localStorage.setItem(probe, "1");
        localStorage.removeItem(probe);
        return 1;
    } catch (e) {
        return 0;
    }
});

// A malloc'ed copy of the text, or null when there is none.
EM_JS(char*, js_storage_read, (const char* name), {
    const text = localStorage.getItem(UTF8ToString(name));
    return text === null ? 0 : allocateUTF8(text);
});

// Null when written, else a malloc'ed reason.
EM_JS(char*, js_storage_write, (const char* name, const char* text), {
    try {
        localStorage.setItem(UTF8ToString(name), UTF8ToString(text));
        return 0;
    } catch (e) {
        return allocateUTF8(String(e && e.name ? e.name + ": " + e.message : e));
    }
});

EM_JS(void, js_storage_remove, (const char* name), {
    try { localStorage.removeItem(UTF8ToString(name)); } catch (e) {}
});
// clang-format on

// Takes over a malloc'ed text from the page.
std::string adopt(char* text) {
    std::string out(text);
    std::free(text);
    return out;
}

class LocalStorageSlots final : public escape::platform::TextSlots {
public:
    std::optional<std::string> read(const std::string& name) const override {
        char* text = js_storage_read(name.c_str());
        if (!text) return std::nullopt;
        return adopt(text);
    }
    bool write(const std::string& name, const std::string& text, std::string& error) override {
        char* failure = js_storage_write(name.c_str(), text.c_str());
        if (!failure) return true;
        error = adopt(failure);
        return false;
    }
    void remove(const std::string& name) override { js_storage_remove(name.c_str()); }
};

}  // namespace

namespace escape::web {

namespace {
bool memoryOnly = false;
}  // namespace

void useMemoryStoreOnly() { memoryOnly = true; }

platform::TextSlots& pageSlots() {
    static LocalStorageSlots page;
    static platform::MemoryTextSlots memory;
    static const bool present = js_storage_present() != 0;
    if (present && !memoryOnly) return page;
    return memory;
}

}  // namespace escape::web

namespace escape::platform {

std::unique_ptr<StoreBackend> makeStoreBackend(LogSink log) {
    return std::make_unique<BrowserStoreBackend>(web::pageSlots(), std::move(log));
}

}  // namespace escape::platform
