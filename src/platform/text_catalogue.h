// The game in other languages. Every text a player reads is written in English in the
// art and the code and looked up, by that English text, in the catalogue of the language
// in use: a gettext `.po` file in the art folder's `lang/` (`lang/de.po`), read as plain
// text at start. English needs no catalogue. A text the catalogue lacks shows in English
// and is reported once in the debug log, so a missing translation is never silent.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/art.h"

namespace escape::platform {

// One language's translations: English text (msgid) -> its translation (msgstr).
class TextCatalogue {
public:
    // Reads the text of a `.po` file. Entries marked fuzzy and untranslated ones are left
    // out, as gettext itself leaves them out. False, with the line at fault in `error`,
    // when the text is not a catalogue.
    bool parse(std::string_view poText, std::string& error);

    // The translation of `english`, or null when the catalogue has none.
    const std::string* find(std::string_view english) const;
    std::size_t size() const { return entries_.size(); }
    const std::map<std::string, std::string, std::less<>>& entries() const { return entries_; }
    // Every msgid of the file but the header's, translated or not, in the file's order.
    const std::vector<std::string>& messageIds() const { return ids_; }

    // The header's "Language:" field ("de"); empty when it has none.
    const std::string& language() const { return language_; }
    // The header's "X-Language-Name:" field, the language's name in itself ("Deutsch"),
    // which the title's language button shows; empty when it has none.
    const std::string& languageName() const { return languageName_; }

private:
    std::map<std::string, std::string, std::less<>> entries_;
    std::string language_;
    std::string languageName_;
    std::vector<std::string> ids_;
};

// Reads `lang/<code>.po` of an art folder; null (with the reason in `error`) when it
// cannot be read or is no catalogue.
std::shared_ptr<const TextCatalogue> readCatalogue(const std::string& artFolder, std::string_view code,
                                                   std::string& error);

// A text of the art that a player reads, with the file of the symbol that shows it.
struct ArtText {
    std::string text;
    std::string source;
};
// Every text of the art with a letter in it (text shapes, the first texts of text fields
// and the symbols' descriptions read to the ear), each once, in the order of the
// library's symbols.
std::vector<ArtText> artTextsToTranslate(const ArtLibrary& library);

// The languages an art folder offers: "en" first, then one per `lang/*.po`, by code.
std::vector<std::string> languagesIn(const std::string& artFolder);

// A language code as a player's system or browser names it ("de_DE.UTF-8", "fr-CA",
// "es") reduced to the game's two-letter form ("de"); empty when it names none ("C",
// "POSIX").
std::string languageCodeOf(std::string_view systemName);

// Puts `args` into `pattern` for its markers {1}, {2} ...; a marker without its argument
// stays as it is written.
std::string fillIn(std::string_view pattern, std::initializer_list<std::string_view> args);

// The language in use: its code and catalogue, and the texts that were asked for but had
// no translation (each logged once through the sink).
class Texts {
public:
    using MissSink = std::function<void(const std::string& line)>;

    Texts() = default;
    Texts(std::string code, std::shared_ptr<const TextCatalogue> catalogue)
        : code_(std::move(code)), catalogue_(std::move(catalogue)) {}

    // English: every text as the art and the code write it.
    static const Texts& english();

    const std::string& code() const { return code_; }
    bool isEnglish() const { return !catalogue_; }
    const TextCatalogue* catalogue() const { return catalogue_.get(); }

    // The text as the player reads it in this language. Texts without a letter (the
    // clock, counts, codes) stand as they are in every language and are never missed.
    std::string_view tr(std::string_view english) const;

    // Texts with letters that had no translation, in the order first asked for.
    const std::vector<std::string>& missing() const { return missing_; }
    void onMiss(MissSink sink) { sink_ = std::move(sink); }

private:
    std::string code_ = "en";
    std::shared_ptr<const TextCatalogue> catalogue_;
    mutable std::vector<std::string> missing_;
    mutable std::set<std::string, std::less<>> missedOnce_;
    MissSink sink_;
};

// Marks an English text of the code that a player reads, so that the extraction of the
// catalogues (scripts/update-catalogues.sh, gettext's xgettext) finds it; the text is
// looked up when it is shown.
constexpr std::string_view N_(std::string_view english) { return english; }

// True when the text has a letter, so that it reads differently in another language.
bool hasLetters(std::string_view text);

}  // namespace escape::platform
