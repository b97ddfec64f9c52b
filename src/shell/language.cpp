/*
 * Picks the text catalogue the stage uses and keeps the player's own pick as a packed number.
 * start() tries its sources in turn and chooseNext() steps through the offered list; both end in
 * use(), which gets the catalogue and hands it to the stage. The stage holds the language in use,
 * so code() tells what was really set, even after a fallback to English. The button calls
 * chooseNext() and then reads the name afresh.
 */
#include "shell/language.h"

#include <algorithm>
#include <cstdlib>
#include <map>

namespace escape::shell {

namespace {

using platform::Clip;
using platform::PointerEvent;

// Catalogues read by this process, by file: a program that restarts its game often (the
// dead-end check) reads each once.
std::map<std::string, std::shared_ptr<const platform::TextCatalogue>>& readCatalogues() {
    static std::map<std::string, std::shared_ptr<const platform::TextCatalogue>> cache;
    return cache;
}

}  // namespace

// Seven bytes fill 56 bits, so the value stays positive, as the unpacking loop needs; the unsigned
// cast stops a byte above 0x7f from spreading ones over the earlier letters.
std::int64_t packedLanguageCode(std::string_view code) {
    std::int64_t v = 0;
    for (char c : code.substr(0, 7)) v = (v << 8) | static_cast<unsigned char>(c);
    return v;
}

std::string unpackedLanguageCode(std::int64_t value) {
    std::string code;
    // The lowest byte is the last letter, so each one goes in front: 0x6465 gives "e", then "de".
    // Zero or a negative number gives an empty code.
    for (; value > 0; value >>= 8) code.insert(code.begin(), static_cast<char>(value & 0xff));
    return platform::languageCodeOf(code) == code ? code : std::string();
}

std::string firstOffered(const std::vector<std::string>& wishes, const std::vector<std::string>& offered) {
    for (const std::string& wish : wishes) {
        std::string code = platform::languageCodeOf(wish);
        if (!code.empty() && std::find(offered.begin(), offered.end(), code) != offered.end()) return code;
    }
    return "en";
}

std::vector<std::string> systemLanguagesFromEnvironment() {
    std::vector<std::string> wishes;
    // LANGUAGE is a list ("de:fr"); gettext heeds it only when a locale is set at all.
    const char* all = std::getenv("LC_ALL");
    const char* messages = std::getenv("LC_MESSAGES");
    const char* lang = std::getenv("LANG");
    std::string locale = all && *all ? all : messages && *messages ? messages : lang ? lang : "";
    if (const char* list = std::getenv("LANGUAGE"); list && *list && !platform::languageCodeOf(locale).empty()) {
        std::string_view rest(list);
        while (!rest.empty()) {
            std::size_t colon = rest.find(':');
            wishes.emplace_back(rest.substr(0, colon));
            // With no colon left, npos + 1 would wrap to 0 and the same entry would be read
            // forever.
            rest = colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 1);
        }
    }
    wishes.push_back(locale);
    return wishes;
}

// offered_ is built from folder_, since artFolder has been moved from by then; folder_ must stay
// declared before offered_.
Languages::Languages(std::string artFolder, services::KeptValues& kept, platform::Stage& stage,
                     platform::DebugLog& log)
    : folder_(std::move(artFolder)), kept_(kept), stage_(stage), log_(log), offered_(platform::languagesIn(folder_)) {}

void Languages::start(const std::string& asked, const std::vector<std::string>& system) {
    if (!asked.empty()) {
        std::string code = firstOffered({asked}, offered_);
        // firstOffered() answers "en" for a miss, so a code unlike the asked one means a fallback.
        if (code != platform::languageCodeOf(asked))
            log_.write("language: \"" + asked + "\" is not offered here, English is used");
        use(code);
        return;
    }
    if (std::optional<std::int64_t> kept = kept_.number(kLanguageKey)) {
        std::string code = unpackedLanguageCode(*kept);
        if (std::find(offered_.begin(), offered_.end(), code) != offered_.end()) {
            use(code);
            return;
        }
        log_.write("language: the kept choice is not offered here; the system's is used");
    }
    use(firstOffered(system, offered_));
}

void Languages::chooseNext() {
    auto at = std::find(offered_.begin(), offered_.end(), code());
    // From the last entry, or from a language not in the list, the round starts at the front: with
    // "de" and "en" offered, a press on "en" gives "de".
    std::string next = at == offered_.end() || at + 1 == offered_.end() ? offered_.front() : *(at + 1);
    use(next);
    // Keeps code() rather than next, since use() may have fallen back to English.
    kept_.setNumber(kLanguageKey, packedLanguageCode(code()));
}

void Languages::use(const std::string& code) {
    if (code == "en" || code.empty()) {
        stage_.setTexts(platform::Texts());
    } else if (auto cat = catalogue(code)) {
        stage_.setTexts(platform::Texts(code, std::move(cat)));
    } else {
        stage_.setTexts(platform::Texts());
    }
    log_.write("language: " + stage_.texts().code());
}

std::string Languages::nameOf(const std::string& code) const {
    if (code == "en") return "English";
    auto cat = catalogue(code);
    return cat && !cat->languageName().empty() ? cat->languageName() : code;
}

std::shared_ptr<const platform::TextCatalogue> Languages::catalogue(const std::string& code) const {
    std::string key = folder_ + "/lang/" + code + ".po";
    auto& cache = readCatalogues();
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    std::string error;
    auto cat = platform::readCatalogue(folder_, code, error);
    // A failure is not cached, so a later call for the same code reads the file and logs again.
    if (!cat) {
        log_.write("language: " + error + "; English is used");
        return nullptr;
    }
    cache.emplace(key, cat);
    return cat;
}

void LanguageButton::onFrame(int frame) {
    if (frame != 1) return;
    Clip& self = clip();
    self.setButtonMode(true);
    self.addListener(PointerEvent::Click, "language", [this] {
        languages_.chooseNext();
        showName();
    });
    showName();
}

void LanguageButton::showName() {
    // The name stands in its own language: no catalogue translates it.
    if (Clip* label = clip().child("label")) {
        std::string name = languages_.nameOf(languages_.code());
        label->setText(name, name);
    }
}

}  // namespace escape::shell
