/*
 * Loads gettext translations and looks texts up in them by their English wording. A catalogue is
 * read whole, split into lines and gathered one entry at a time; an entry is stored once a
 * comment, the next entry or the end of the text closes it. Lookups go through Texts, which falls
 * back to the English it was given and remembers the miss. One letter test decides both which art
 * texts are gathered for translation and which misses are recorded, so the two agree.
 */
#include "platform/text_catalogue.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

namespace escape::platform {

namespace {

// What one `.po` entry holds while it is read.
struct PoEntry {
    std::string context, id, str;
    bool fuzzy = false;
    // Set by msgid_plural or msgstr[n]; finish then lists the id but stores no translation for it.
    bool plural = false;
};

// A quoted `.po` string with C escapes; nothing when it is not one.
std::optional<std::string> unquote(std::string_view s) {
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    // A lone quote is front and back at once, so the length is tested too. A bare pair of quotes
    // passes and gives an empty string, which differs from nothing.
    if (s.size() < 2 || s.front() != '"' || s.back() != '"') return std::nullopt;
    s = s.substr(1, s.size() - 2);
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        char c = s[i];
        if (c == '"') return std::nullopt;
        if (c != '\\') {
            out += c;
            continue;
        }
        // In "ab\" the last quote was already taken as the closing one, so the backslash has
        // nothing left to escape and the string is refused.
        if (++i == s.size()) return std::nullopt;
        switch (s[i]) {
            case 'n': out += '\n'; break;
            case 't': out += '\t'; break;
            case 'r': out += '\r'; break;
            case '"': out += '"'; break;
            case '\\': out += '\\'; break;
            default: return std::nullopt;
        }
    }
    return out;
}

std::string_view trimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

// Expects the decoded header, where each \n escape has become a real line break. The match is
// anchored at the line start, so "Language:" does not hit "X-Language-Name: Deutsch"; the first
// matching line wins.
std::string headerField(const std::string& header, std::string_view field) {
    std::istringstream in(header);
    for (std::string line; std::getline(in, line);) {
        if (line.starts_with(field)) return std::string(trimmed(std::string_view(line).substr(field.size())));
    }
    return {};
}

}  // namespace

bool TextCatalogue::parse(std::string_view poText, std::string& error) {
    entries_.clear();
    ids_.clear();
    language_.clear();
    languageName_.clear();
    PoEntry entry;
    std::string* continued = nullptr;  // the string a following quoted line adds to
    bool any = false;
    // Closes the entry being gathered. An empty id marks the header, which gives the language
    // fields and is never listed. If an id comes twice, the later usable translation replaces the
    // earlier one.
    auto finish = [&] {
        if (!entry.id.empty()) ids_.push_back(entry.id);
        if (!entry.id.empty() && !entry.str.empty() && !entry.fuzzy && !entry.plural && entry.context.empty())
            entries_[entry.id] = entry.str;
        if (entry.id.empty() && !entry.str.empty()) {
            language_ = headerField(entry.str, "Language:");
            languageName_ = headerField(entry.str, "X-Language-Name:");
        }
        // The same object is reused, so a pointer left in continued would add later quoted lines
        // to the next entry.
        entry = PoEntry{};
        continued = nullptr;
    };
    int lineNo = 0;
    std::size_t pos = 0;
    bool inEntry = false;  // a msgid has been read since the last entry ended
    // A text without a final line break still has its last line read: end becomes the size, and
    // pos then steps past it to end the loop.
    while (pos <= poText.size()) {
        std::size_t end = poText.find('\n', pos);
        if (end == std::string_view::npos) end = poText.size();
        std::string_view line = trimmed(poText.substr(pos, end - pos));
        pos = end + 1;
        ++lineNo;
        auto fail = [&](const std::string& what) {
            error = "line " + std::to_string(lineNo) + ": " + what;
            entries_.clear();
            return false;
        };
        if (line.empty()) {
            continued = nullptr;
            continue;
        }
        if (line.front() == '#') {
            // Comments between entries; a flags comment belongs to the entry that follows.
            if (inEntry) {
                // Must come before the flag test below: otherwise "#, fuzzy" would mark the entry
                // just read and be wiped with it, not the one that follows.
                finish();
                inEntry = false;
            }
            if (line.starts_with("#,") && line.find("fuzzy") != std::string_view::npos) entry.fuzzy = true;
            continue;
        }
        if (line.front() == '"') {
            if (!continued) return fail("a quoted line that continues no msgid or msgstr");
            std::optional<std::string> s = unquote(line);
            if (!s) return fail("a string that is not properly quoted");
            *continued += *s;
            continue;
        }
        std::size_t space = line.find_first_of(" \t");
        std::string_view keyword = line.substr(0, space);
        std::optional<std::string> value =
            space == std::string_view::npos ? std::nullopt : unquote(trimmed(line.substr(space)));
        if (!value) return fail("\"" + std::string(keyword) + "\" without a properly quoted string");
        if (keyword == "msgctxt") {
            // A context precedes its msgid, so it already closes the previous entry. Clearing
            // inEntry keeps the coming msgid from finishing again and losing this context.
            if (inEntry) finish();
            inEntry = false;
            entry.context = *value;
            continued = &entry.context;
        } else if (keyword == "msgid") {
            if (inEntry) finish();
            inEntry = true;
            any = true;
            entry.id = *value;
            continued = &entry.id;
        } else if (keyword == "msgid_plural") {
            entry.plural = true;
            continued = nullptr;
        } else if (keyword == "msgstr") {
            if (!inEntry) return fail("a msgstr without its msgid");
            entry.str = *value;
            continued = &entry.str;
        } else if (keyword.starts_with("msgstr[")) {
            entry.plural = true;
            continued = nullptr;
        } else {
            return fail("unknown keyword \"" + std::string(keyword) + "\"");
        }
    }
    // No later line closes the last entry, so it is stored here.
    if (inEntry) finish();
    if (!any) {
        error = "no entries";
        return false;
    }
    return true;
}

// The map compares string views directly, so no key string is built. The pointer reaches into the
// map and lasts until the catalogue is parsed again or destroyed.
const std::string* TextCatalogue::find(std::string_view english) const {
    auto it = entries_.find(english);
    return it == entries_.end() ? nullptr : &it->second;
}

// The bytes are read untranslated; the parser strips the \r of Windows line ends itself. An empty
// file opens but fails in parse with "no entries".
std::shared_ptr<const TextCatalogue> readCatalogue(const std::string& artFolder, std::string_view code,
                                                   std::string& error) {
    std::filesystem::path path = std::filesystem::path(artFolder) / "lang" / (std::string(code) + ".po");
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path.generic_string() + " cannot be read";
        return nullptr;
    }
    std::ostringstream text;
    text << in.rdbuf();
    auto catalogue = std::make_shared<TextCatalogue>();
    std::string why;
    if (!catalogue->parse(text.str(), why)) {
        error = path.generic_string() + ": " + why;
        return nullptr;
    }
    return catalogue;
}

// A text used by several symbols keeps the source of its first use. Letterless texts are turned
// away before they reach the seen set.
std::vector<ArtText> artTextsToTranslate(const ArtLibrary& library) {
    std::vector<ArtText> out;
    std::set<std::string, std::less<>> seen;
    auto add = [&](const std::string& text, const std::string& source) {
        if (hasLetters(text) && seen.insert(text).second) out.push_back({text, source});
    };
    for (const auto& [name, symbol] : library.symbols()) {
        add(symbol.describe, symbol.source);
        for (const Symbol::FrameDescription& d : symbol.describeOn) add(d.text, symbol.source);
        for (const Shape& s : symbol.shapes) {
            if (s.kind == ShapeKind::Text) add(s.text, symbol.source);
        }
        for (const ChildPlacement& c : symbol.children) {
            if (c.textField) add(c.textField->initial, c.source.empty() ? symbol.source : c.source);
        }
    }
    return out;
}

// If the folder cannot be opened, the iteration is empty and the result is just "en".
std::vector<std::string> languagesIn(const std::string& artFolder) {
    std::vector<std::string> codes;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(artFolder) / "lang", ec)) {
        if (entry.path().extension() != ".po") continue;
        std::string code = languageCodeOf(entry.path().stem().string());
        // The name must already be its own code: "de.po" counts, while "DE.po" and "pt_BR.po"
        // reduce to something else and are left out. "en" is skipped because it is added below.
        if (!code.empty() && code != "en" && code == entry.path().stem().string()) codes.push_back(code);
    }
    // Directory order is unspecified, hence the sort; "en" goes in afterwards so that it stays
    // ahead of "de".
    std::sort(codes.begin(), codes.end());
    codes.insert(codes.begin(), "en");
    return codes;
}

// Stops at the first character that is no ASCII letter, so "de_DE.UTF-8" gives "de". "C" is too
// short and "POSIX" too long, so both give an empty code.
std::string languageCodeOf(std::string_view systemName) {
    std::string code;
    for (char c : systemName) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c < 'a' || c > 'z') break;
        code += c;
    }
    if (code.size() < 2 || code.size() > 3) return {};
    return code;
}

// With the arguments "5" and "3", "{2} of {1}" becomes "3 of 5". Inserted text is not scanned
// again, so braces inside an argument stay literal. Markers have one digit, which leaves "{10}" as
// written.
std::string fillIn(std::string_view pattern, std::initializer_list<std::string_view> args) {
    std::string out;
    out.reserve(pattern.size() + 32);
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == '{' && i + 2 < pattern.size() && pattern[i + 2] == '}' && pattern[i + 1] >= '1' &&
            pattern[i + 1] <= '9') {
            std::size_t n = static_cast<std::size_t>(pattern[i + 1] - '1');
            if (n < args.size()) {
                out += *(args.begin() + n);
                i += 2;
                continue;
            }
        }
        out += pattern[i];
    }
    return out;
}

const Texts& Texts::english() {
    static const Texts english;
    return english;
}

// The view returned points either into the catalogue, which this object keeps alive, or at the
// caller's own text, which must then outlive it.
std::string_view Texts::tr(std::string_view english) const {
    if (!catalogue_ || english.empty()) return english;
    if (const std::string* shown = catalogue_->find(english)) return *shown;
    // The insert succeeds only for the first miss of a text, so repeated drawing neither lengthens
    // the list nor calls the sink again.
    if (hasLetters(english) && missedOnce_.insert(std::string(english)).second) {
        missing_.emplace_back(english);
        if (sink_) sink_("text without a translation in " + code_ + ": \"" + std::string(english) + "\"");
    }
    return english;
}

// Any byte from 0x80 up counts, so every non-ASCII UTF-8 character passes, while "12:30" does not.
// The cast is needed where char is signed and such bytes are negative.
bool hasLetters(std::string_view text) {
    return std::any_of(text.begin(), text.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || static_cast<unsigned char>(c) >= 0x80;
    });
}

}  // namespace escape::platform
