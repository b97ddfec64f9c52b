#include "web/page_store.h"

#include <emscripten.h>

#include <nlohmann/json.hpp>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <utility>

namespace {

// clang-format off
// How the page may keep its saved game: 0 it is no page (node running the tests), 1 in
// its localStorage, 2 its localStorage can be read but refuses writes (full), 3 it has
// none it may use (storage blocked or missing).
EM_JS(int, js_storage_state, (), {
    if (typeof window === "undefined") return 0;
    try {
        if (typeof localStorage === "undefined" || localStorage === null) return 3;
        localStorage.getItem("house-escape.probe");
    } catch (e) {
        return 3;
    }
    try {
        const probe = "house-escape.probe";
        localStorage.setItem(probe, "1");
        localStorage.removeItem(probe);
        return 1;
    } catch (e) {
        return 2;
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

// A page that may keep nothing: the store plays on in memory and says it has no storage,
// so the game's own path for that runs (its notice at the first save).
class NoSlots final : public escape::platform::TextSlots {
public:
    std::optional<std::string> read(const std::string&) const override { return std::nullopt; }
    bool write(const std::string&, const std::string&, std::string& error) override {
        error = "this browser keeps no storage for this page";
        return false;
    }
    void remove(const std::string&) override {}
    bool available() const override { return false; }
};

// Where there is no page (node running the tests):
// files, a store and its side values in one file named after the store, as the desktop's
// SQLite file holds both, so that removing that file starts afresh. The file is replaced
// whole by a rename. A file that is not such a table of slots is given back as the
// store's own text, for the store to judge.
class FileSlots final : public escape::platform::TextSlots {
public:
    std::optional<std::string> read(const std::string& name) const override {
        const auto [file, slot] = where(name);
        const std::optional<std::string> text = readFile(file);
        if (!text) return std::nullopt;
        const Json table = Json::parse(*text, nullptr, false);
        if (!isTable(table)) {
            if (slot == name) return text;
            return std::nullopt;
        }
        auto found = table.find(slot);
        if (found == table.end() || !found->is_string()) return std::nullopt;
        return found->get<std::string>();
    }
    bool write(const std::string& name, const std::string& text, std::string& error) override {
        const auto [file, slot] = where(name);
        Json table = tableIn(file);
        table[slot] = text;
        return writeFile(file, table.dump(), error);
    }
    void remove(const std::string& name) override {
        const auto [file, slot] = where(name);
        Json table = tableIn(file);
        table.erase(slot);
        std::string ignored;
        writeFile(file, table.dump(), ignored);
    }

private:
    using Json = nlohmann::json;
    static constexpr const char* kMark = "house-escape slots";

    // The file a slot lives in, and its name there.
    static std::pair<std::string, std::string> where(const std::string& name) {
        const std::size_t side = name.find(escape::platform::BrowserStoreBackend::kSideInfix);
        return {side == std::string::npos ? name : name.substr(0, side), name};
    }
    static bool isTable(const Json& table) { return table.is_object() && table.value("", "") == kMark; }
    static Json tableIn(const std::string& file) {
        const std::optional<std::string> text = readFile(file);
        Json table = text ? Json::parse(*text, nullptr, false) : Json();
        if (!isTable(table)) table = Json{{"", kMark}};
        return table;
    }
    static std::optional<std::string> readFile(const std::string& file) {
        std::ifstream in(file, std::ios::binary);
        if (!in) return std::nullopt;
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    static bool writeFile(const std::string& file, const std::string& text, std::string& error) {
        const std::string fresh = file + ".new";
        {
            std::ofstream out(fresh, std::ios::binary | std::ios::trunc);
            out << text;
            if (!out.flush()) {
                error = "cannot write " + fresh;
                return false;
            }
        }
        if (std::rename(fresh.c_str(), file.c_str()) != 0) {
            error = "cannot put " + fresh + " in place of " + file;
            std::remove(fresh.c_str());
            return false;
        }
        return true;
    }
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
    static NoSlots none;
    static platform::MemoryTextSlots memory;
    // A full storage is still read: the saved game in it continues, and each save tries
    // again (the game tells the player when one fails).
    static const int state = js_storage_state();
    if (memoryOnly) return memory;
    switch (state) {
        case 0: return files;
        case 1:
        case 2: return page;
        default: return none;
    }
}
}  // namespace escape::web

namespace escape::platform {

std::unique_ptr<StoreBackend> makeStoreBackend(LogSink log) {
    return std::make_unique<BrowserStoreBackend>(web::pageSlots(), std::move(log));
}

}  // namespace escape::platform
