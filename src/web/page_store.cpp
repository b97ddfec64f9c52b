#include "web/page_store.h"

#include <emscripten.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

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

// Where the page has no localStorage (node running the tests, or storage switched off):
// one file per slot, replaced whole by a rename, so that a store's file removed by a test
// is gone as it is on the desktop. In a page the files live in its memory.
class FileSlots final : public escape::platform::TextSlots {
public:
    std::optional<std::string> read(const std::string& name) const override {
        std::ifstream in(name, std::ios::binary);
        if (!in) return std::nullopt;
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    bool write(const std::string& name, const std::string& text, std::string& error) override {
        const std::string fresh = name + ".new";
        {
            std::ofstream out(fresh, std::ios::binary | std::ios::trunc);
            out << text;
            if (!out.flush()) {
                error = "cannot write " + fresh;
                return false;
            }
        }
        if (std::rename(fresh.c_str(), name.c_str()) != 0) {
            error = "cannot put " + fresh + " in place of " + name;
            std::remove(fresh.c_str());
            return false;
        }
        return true;
    }
    void remove(const std::string& name) override { std::remove(name.c_str()); }
};

}  // namespace

namespace escape::web {

namespace {
bool memoryOnly = false;
}  // namespace

void useMemoryStoreOnly() { memoryOnly = true; }

platform::TextSlots& pageSlots() {
    static LocalStorageSlots page;
    static FileSlots files;
    static platform::MemoryTextSlots memory;
    static const bool present = js_storage_present() != 0;
    if (memoryOnly) return memory;
    if (present) return page;
    return files;
}

}  // namespace escape::web

namespace escape::platform {

std::unique_ptr<StoreBackend> makeStoreBackend(LogSink log) {
    return std::make_unique<BrowserStoreBackend>(web::pageSlots(), std::move(log));
}

}  // namespace escape::platform
