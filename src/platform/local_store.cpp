/*
 * Holds typed values in a map in memory and leaves loading and saving to a backend. Opening
 * empties the map and lets the backend fill it; changes stay in memory until a flush hands over
 * the whole map. Typed reads share one lookup and one kind check. Side values bypass the map and
 * go straight to the backend.
 */
#include "platform/local_store.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <utility>

namespace escape::platform {

namespace {

// The order must match StoreKind and the alternatives of StoreValue, because indexes are cast
// between them: a double has variant index 2, which is StoreKind::Number and "number" here.
constexpr std::string_view kKindNames[] = {"none", "flag", "number", "text", "list", "clip"};

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
    return text;
}

// The shortest decimal form that reads back as the same double. (Floating-point to_chars
// is not in every standard library the game is built with.)
std::string shortestNumber(double number) {
    char buffer[32];
    // Seventeen significant digits are enough for any double, so the loop ends with an exact form:
    // 0.1 stops at one digit, 2.5 at two. NaN equals nothing, itself included, so it runs through
    // all the passes and prints as the last one wrote it.
    for (int digits = 1; digits <= 17; ++digits) {
        std::snprintf(buffer, sizeof buffer, "%.*g", digits, number);
        if (std::strtod(buffer, nullptr) == number) break;
    }
    return buffer;
}

}  // namespace

std::optional<StoreKind> kindFromName(std::string_view name) {
    for (std::size_t i = 0; i < std::size(kKindNames); ++i) {
        if (kKindNames[i] == name) return static_cast<StoreKind>(i);
    }
    return std::nullopt;
}

std::string listText(const std::vector<int>& list) {
    std::string text;
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (i) text += ',';
        text += std::to_string(list[i]);
    }
    return text;
}

// Cuts the text at commas and judges each trimmed entry by itself. "3, x,7," loses its last comma,
// reports "x" and returns 3 and 7. Only one closing comma is forgiven: "3,," still reports an
// empty entry. `bad` may be empty, and entries are then dropped silently.
std::vector<int> readListText(std::string_view text, const BadEntrySink& bad) {
    std::vector<int> list;
    text = trimmed(text);
    // One comma after the last entry is a harmless slip, not an empty entry.
    if (!text.empty() && text.back() == ',') text = trimmed(text.substr(0, text.size() - 1));
    if (text.empty()) return list;
    while (true) {
        const std::size_t comma = text.find(',');
        const std::string_view entry = trimmed(text.substr(0, comma));
        int item = 0;
        auto [end, ec] = std::from_chars(entry.data(), entry.data() + entry.size(), item);
        if (entry.empty()) {
            if (bad) bad(entry, "an empty entry");
        } else if (ec == std::errc::result_out_of_range) {
            // Also reached by numbers too far below zero for an int.
            if (bad) bad(entry, "a number too large");
        } else if (ec != std::errc() || end != entry.data() + entry.size()) {
            if (bad) bad(entry, "not a whole number");
        } else {
            list.push_back(item);
        }
        // Must return before the prefix is removed: npos + 1 wraps to 0, which would remove
        // nothing and repeat the last entry forever.
        if (comma == std::string_view::npos) return list;
        text.remove_prefix(comma + 1);
    }
}

StoreKind kindOf(const StoreValue& value) { return static_cast<StoreKind>(value.index()); }

std::string_view kindName(StoreKind kind) { return kKindNames[static_cast<std::size_t>(kind)]; }

std::string describe(const StoreValue& value) {
    std::string out(kindName(kindOf(value)));
    if (const bool* flag = std::get_if<bool>(&value)) {
        out += *flag ? " true" : " false";
    } else if (const double* number = std::get_if<double>(&value)) {
        out += ' ' + shortestNumber(*number);
    } else if (const std::string* text = std::get_if<std::string>(&value)) {
        out += " \"" + *text + '"';
    } else if (const auto* list = std::get_if<std::vector<int>>(&value)) {
        out += " [";
        for (std::size_t i = 0; i < list->size(); ++i) {
            if (i) out += ", ";
            out += std::to_string((*list)[i]);
        }
        out += ']';
    } else if (const StoredClip* clip = std::get_if<StoredClip>(&value)) {
        out += " \"" + clip->name + '"';
    }
    return out;
}

LocalStore::LocalStore(LogSink log) : LocalStore(makeStoreBackend(std::move(log))) {}

LocalStore::LocalStore(std::unique_ptr<StoreBackend> backend) : backend_(std::move(backend)) {}

LocalStore::~LocalStore() = default;

bool LocalStore::open(const std::string& path) {
    // The backend expects an empty map, so changes not yet flushed are lost when a store is opened
    // again.
    values_.clear();
    path_ = path;
    return backend_->open(path, values_);
}

// Looks up by view first, so a key string is built only for a new entry.
void LocalStore::set(std::string_view key, Value value) {
    auto it = values_.find(key);
    if (it != values_.end()) {
        it->second = std::move(value);
    } else {
        values_.emplace(std::string(key), std::move(value));
    }
}

const LocalStore::Value* LocalStore::find(std::string_view key) const {
    auto it = values_.find(key);
    return it == values_.end() ? nullptr : &it->second;
}

std::optional<LocalStore::Value> LocalStore::get(std::string_view key) const {
    if (const Value* value = find(key)) return *value;
    return std::nullopt;
}

void LocalStore::remove(std::string_view key) {
    auto it = values_.find(key);
    if (it != values_.end()) values_.erase(it);
}

namespace {
// Matches the exact alternative without converting: a stored number 1 is not a flag. A null
// pointer, meaning a missing key, gives an empty result too.
template <typename T>
std::optional<T> typed(const StoreValue* value) {
    if (!value) return std::nullopt;
    if (const T* v = std::get_if<T>(value)) return *v;
    return std::nullopt;
}
}  // namespace

std::optional<bool> LocalStore::getFlag(std::string_view key) const {
    return typed<bool>(find(key));
}
std::optional<double> LocalStore::getNumber(std::string_view key) const {
    return typed<double>(find(key));
}
std::optional<std::string> LocalStore::getText(std::string_view key) const {
    return typed<std::string>(find(key));
}
std::optional<std::vector<int>> LocalStore::getList(std::string_view key) const {
    return typed<std::vector<int>>(find(key));
}

bool LocalStore::flush(int waitMs) { return backend_->write(values_, waitMs); }

// Without storage, emptying the map is all there is to do, so that counts as success. Otherwise
// the flush writes the empty map with no waiting.
bool LocalStore::clear() {
    values_.clear();
    if (!backend_->hasStorage()) return true;
    return flush();
}

// ---- the side table

void StoreSideTable::log(const std::string& line) const {
    if (log_) log_(line);
}

std::optional<std::int64_t> StoreSideTable::read(std::string_view key) const {
    if (!store_.hasStorage()) return std::nullopt;
    return store_.backend().readSide(key);
}

// Unlike read, which stays silent without storage, this logs the value that is not kept.
bool StoreSideTable::write(std::string_view key, std::int64_t value) {
    if (!store_.hasStorage()) {
        log("local store: '" + std::string(key) + "' not kept, there is no storage");
        return false;
    }
    return store_.backend().writeSide(key, value);
}

}  // namespace escape::platform
