/*
 * Turns a working set of typed values into one JSON text and back, and keeps that text in a named
 * slot. open comes first: it sets the name and the storage flag that later calls build on, then
 * loads through decode, which rejects a foreign text whole but drops unreadable values one at a
 * time. write replaces the slot with a fresh encoding of the full set, while side values bypass
 * JSON and live in slots of their own.
 */
#include "platform/browser_store.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <cmath>

namespace escape::platform {

std::optional<std::string> MemoryTextSlots::read(const std::string& name) const {
    auto it = texts_.find(name);
    if (it == texts_.end()) return std::nullopt;
    return it->second;
}

bool MemoryTextSlots::write(const std::string& name, const std::string& text, std::string&) {
    texts_.insert_or_assign(name, text);
    return true;
}

namespace {

using Json = nlohmann::json;

// One value as stored: [kind, value], with a list as its text ("3,21,32"), as SQLite keeps it.
Json encodeValue(const StoreValue& value) {
    // The kind's name travels with the value because text, lists and clips all become JSON
    // strings, and decodeValue could not tell them apart otherwise.
    const std::string kind(kindName(kindOf(value)));
    switch (kindOf(value)) {
        case StoreKind::None: return Json::array({kind, nullptr});
        case StoreKind::Flag: return Json::array({kind, std::get<bool>(value)});
        case StoreKind::Number: return Json::array({kind, std::get<double>(value)});
        case StoreKind::Text: return Json::array({kind, std::get<std::string>(value)});
        case StoreKind::List: return Json::array({kind, listText(std::get<std::vector<int>>(value))});
        case StoreKind::Clip: return Json::array({kind, std::get<StoredClip>(value).name});
    }
    return Json::array({kind, nullptr});
}

// The value of one stored pair, or nothing when its kind and value do not go together.
std::optional<StoreValue> decodeValue(const Json& pair, const BadEntrySink& badEntry) {
    // The shape is checked first because get_ref throws when the element is not a string.
    if (!pair.is_array() || pair.size() != 2 || !pair[0].is_string()) return std::nullopt;
    const auto kind = kindFromName(pair[0].get_ref<const std::string&>());
    if (!kind) return std::nullopt;
    const Json& v = pair[1];
    switch (*kind) {
        case StoreKind::None:
            if (v.is_null()) return StoreValue{};
            break;
        case StoreKind::Flag:
            if (v.is_boolean()) return StoreValue{v.get<bool>()};
            break;
        case StoreKind::Number:
            // JSON has no NaN or infinity: dump() writes them as null, so such a number fails
            // is_number here and its key is skipped on loading.
            if (v.is_number() && std::isfinite(v.get<double>())) return StoreValue{v.get<double>()};
            break;
        case StoreKind::Text:
            if (v.is_string()) return StoreValue{v.get<std::string>()};
            break;
        case StoreKind::List:
            if (v.is_string()) return StoreValue{readListText(v.get_ref<const std::string&>(), badEntry)};
            break;
        case StoreKind::Clip:
            if (v.is_string()) return StoreValue{StoredClip{v.get<std::string>()}};
            break;
    }
    return std::nullopt;
}

}  // namespace

void BrowserStoreBackend::log(const std::string& line) const {
    if (log_) log_(line);
}

std::string BrowserStoreBackend::encode(const StoreValues& values) {
    Json all = Json::object();
    for (const auto& [key, value] : values) all[key] = encodeValue(value);
    return Json{{"format", kFormat}, {"version", kVersion}, {"values", std::move(all)}}.dump();
}

bool BrowserStoreBackend::decode(std::string_view text, StoreValues& values, std::string& why,
                                 const LogSink& log) {
    const Json doc = Json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
    if (doc.is_discarded()) {
        why = "not JSON";
        return false;
    }
    // is_object comes first because value() throws on other types. A missing field yields null,
    // which never equals the expected one, so absent and wrong are treated alike.
    if (!doc.is_object() || doc.value("format", Json()) != kFormat) {
        why = "not a saved game of this game";
        return false;
    }
    if (doc.value("version", Json()) != kVersion) {
        why = "a store of another version";
        return false;
    }
    auto found = doc.find("values");
    if (found == doc.end() || !found->is_object()) {
        why = "no values in it";
        return false;
    }
    for (const auto& item : found->items()) {
        const std::string& key = item.key();  // not a binding: captured below
        const Json& pair = item.value();
        // A bad list entry costs only that entry, and a bad pair only its key; neither makes
        // decode fail.
        auto value = decodeValue(pair, [&](std::string_view entry, std::string_view reason) {
            if (log) {
                log("local store: key '" + key + "': dropped the list entry '" + std::string(entry) + "' (" +
                    std::string(reason) + "); kept the others in their order");
            }
        });
        if (!value) {
            if (log) log("local store: skipped key '" + key + "': the value " + pair.dump() + " cannot be read");
            continue;
        }
        // Merges into what the caller passed: an equal key is overwritten, other entries stay.
        values.insert_or_assign(key, std::move(*value));
    }
    return true;
}

// False means only that there is no storage. A missing text leaves `values` as passed and returns
// true, and so does a damaged one after clearing them.
bool BrowserStoreBackend::open(const std::string& name, StoreValues& values) {
    name_ = name;
    lastWriteError_.clear();
    open_ = slots_.available();
    if (!open_) {
        log("local store: this page may keep nothing; playing on without a saved game");
        return false;
    }
    const std::optional<std::string> text = slots_.read(name_);
    if (!text) return true;
    std::string why;
    if (!decode(*text, values, why, log_)) {
        values.clear();
        std::string error;
        // The copy is made now because the next write() replaces the damaged text in the main
        // slot.
        const bool kept = slots_.write(name_ + ".damaged", *text, error);
        log("local store: the stored '" + name_ + "' is " + why + "; starting empty" +
            (kept ? " (the old text is kept as '" + name_ + ".damaged')" : ""));
    }
    return true;
}

bool BrowserStoreBackend::write(const StoreValues& values, int) {
    lastWriteError_.clear();
    if (!open_) {
        lastWriteError_ = "there is no storage";
        log("local store: not written, there is no storage");
        return false;
    }
    // An empty set is stored as no slot at all, so the next open finds nothing to decode. Side
    // values stay.
    if (values.empty()) {
        slots_.remove(name_);
        return true;
    }
    if (!slots_.write(name_, encode(values), lastWriteError_)) {
        log("local store: flush failed, the previous saved game stays: " + lastWriteError_);
        return false;
    }
    return true;
}

std::optional<std::int64_t> BrowserStoreBackend::readSide(std::string_view key) const {
    const std::optional<std::string> text = slots_.read(sideName(key));
    if (!text) return std::nullopt;
    std::int64_t value = 0;
    auto [end, ec] = std::from_chars(text->data(), text->data() + text->size(), value);
    // The whole text must be one number: "12x" stops at the x, short of the finish, empty text
    // gives invalid_argument, and a value beyond 64 bits gives result_out_of_range.
    if (ec != std::errc() || end != text->data() + text->size()) {
        log("local store: cannot read '" + std::string(key) + "' beside the saved game: not a whole number; ignored");
        return std::nullopt;
    }
    return value;
}

// The reason goes to the log and not to lastWriteError_, which keeps describing the last write().
bool BrowserStoreBackend::writeSide(std::string_view key, std::int64_t value) {
    std::string error;
    if (slots_.write(sideName(key), std::to_string(value), error)) return true;
    log("local store: '" + std::string(key) + "' not kept beside the saved game: " + error);
    return false;
}

}  // namespace escape::platform
