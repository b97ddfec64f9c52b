// The game in other languages: the catalogues as gettext writes them, the choice of the
// language (the command line, the player's choice on the title, the system), and the
// shipped catalogues against what the art and the code show.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "harness/game_harness.h"
#include "harness/script_runner.h"
#include "inventory/catalogue.h"
#include "platform/art.h"
#include "platform/log.h"
#include "platform/stage.h"
#include "platform/text_catalogue.h"
#include "services/settings.h"
#include "shell/language.h"

namespace {

namespace fs = std::filesystem;
using escape::platform::TextCatalogue;
using escape::platform::Texts;

// Takes the bytes as they stand, with no change of line ends. A file that cannot be opened comes
// back as empty text and not as an error, so callers notice it by what follows: the parser refuses
// empty text with "no entries", and an empty script falls short of the count of lines run.
std::string readText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// ---- the catalogue reader

TEST(TextCatalogue, ReadsEntriesAsGettextUsesThem) {
    // A raw string, so the backslashes and quotes reach the parser just as a .po file holds them:
    // \" and \n are two characters each here, and turning them into a quote and a line break is
    // part of what is tested.
    const std::string po = R"po(# a translator's comment
msgid ""
msgstr ""
"Language: de\n"
"X-Language-Name: Deutsch\n"

#: assets/controls.json
msgid "Play"
msgstr "Spielen"

msgid "A long text "
"in two pieces"
msgstr ""
"Ein langer Text "
"in zwei Stücken"

msgid "Quote \" and\nline"
msgstr "Anführung \" und\nZeile"

#, fuzzy
msgid "Changed since"
msgstr "Geraten"

msgid "Not yet"
msgstr ""

msgctxt "menu"
msgid "Open"
msgstr "Öffnen"

#~ msgid "Gone"
#~ msgstr "Weg"
)po";
    TextCatalogue c;
    std::string error;
    ASSERT_TRUE(c.parse(po, error)) << error;
    EXPECT_EQ(c.language(), "de");
    EXPECT_EQ(c.languageName(), "Deutsch");
    struct Case {
        const char* english;
        const char* shown;  // null: no translation
    };
    // Here the escapes are the compiler's, so the third case looks up a text with a real quote and
    // a real line break, which is how the game's code would ask for it. The empty msgid is the
    // header and must not be found as a text.
    const Case cases[] = {
        {"Play", "Spielen"},
        {"A long text in two pieces", "Ein langer Text in zwei Stücken"},
        {"Quote \" and\nline", "Anführung \" und\nZeile"},
        {"Changed since", nullptr},  // fuzzy: a guess the translator has not confirmed
        {"Not yet", nullptr},
        {"Open", nullptr},  // only in a context the game does not use
        {"Gone", nullptr},
        {"", nullptr},
    };
    for (const Case& k : cases) {
        const std::string* found = c.find(k.english);
        if (!k.shown) {
            EXPECT_EQ(found, nullptr) << k.english;
        } else {
            ASSERT_NE(found, nullptr) << k.english;
            EXPECT_EQ(*found, k.shown);
        }
    }
    // Six: Play, the joined long text, Quote, Changed since, Not yet and Open. The fuzzy, the
    // empty and the context entries count although find() gives nothing for them; the entry
    // commented out with #~ does not.
    EXPECT_EQ(c.messageIds().size(), 6u) << "every msgid but the header's, translated or not";
}

TEST(TextCatalogue, ABrokenFileIsRefusedNamingItsLine) {
    struct Case {
        const char* po;
        const char* says;
    };
    const Case cases[] = {
        {"", "no entries"},
        {"# only a comment\n", "no entries"},
        {"msgid \"a\"\nmsgstr \"b\n", "line 2: \"msgstr\" without a properly quoted string"},
        {"msgstr \"b\"\n", "line 1: a msgstr without its msgid"},
        {"msgid \"a\"\nmsgstr \"b\"\n\"c\" d\n", "line 3: a string that is not properly quoted"},
        {"\"stray\"\n", "line 1: a quoted line that continues no msgid or msgstr"},
        {"msgid \"a\"\nmsgtxt \"b\"\n", "line 2: unknown keyword \"msgtxt\""},
        {"msgid \"bad \\q escape\"\nmsgstr \"x\"\n", "line 1: \"msgid\" without a properly quoted string"},
    };
    for (const Case& k : cases) {
        TextCatalogue c;
        std::string error;
        EXPECT_FALSE(c.parse(k.po, error)) << k.po;
        EXPECT_EQ(error, k.says) << k.po;
        // Nothing half read may stay. In the fifth case a whole pair, "a" with "b", came before
        // the bad line, and it must be gone as well.
        EXPECT_EQ(c.size(), 0u);
    }
}

TEST(TextCatalogue, TextsWithoutATranslationShowInEnglishAndAreReportedOnce) {
    auto c = std::make_shared<TextCatalogue>();
    std::string error;
    ASSERT_TRUE(c->parse("msgid \"Play\"\nmsgstr \"Jouer\"\n", error)) << error;
    Texts texts("fr", c);
    std::vector<std::string> logged;
    // Set before the first tr(), so that no miss goes by unheard. The callback gets the finished
    // log line, language code included.
    texts.onMiss([&](const std::string& line) { logged.push_back(line); });
    EXPECT_EQ(texts.tr("Play"), "Jouer");
    EXPECT_EQ(texts.tr("Continue"), "Continue");
    EXPECT_EQ(texts.tr("Continue"), "Continue");
    EXPECT_EQ(texts.tr("00:42"), "00:42") << "the clock stands as it is";
    EXPECT_EQ(texts.tr("3 5 7 9"), "3 5 7 9") << "codes stand as they are";
    // The comparison with the whole list proves two things at once: asking twice for "Continue" is
    // one miss, and "00:42" and "3 5 7 9", which the catalogue lacks too, are no misses.
    EXPECT_EQ(texts.missing(), std::vector<std::string>{"Continue"});
    EXPECT_EQ(logged, std::vector<std::string>{"text without a translation in fr: \"Continue\""});
    EXPECT_EQ(Texts::english().tr("Play"), "Play");
}

TEST(TextCatalogue, MarkersTakeTheirArgumentsInAnyOrder) {
    // Markers count from 1, so {1} is the first argument wherever it stands in the sentence. That
    // lets a translation change the word order without a change in the code that fills it in.
    EXPECT_EQ(escape::platform::fillIn("Set the {1} lock to {2}", {"fridge", "2 4 9 6"}),
              "Set the fridge lock to 2 4 9 6");
    EXPECT_EQ(escape::platform::fillIn("{2} – {1}", {"a", "b"}), "b – a");
    EXPECT_EQ(escape::platform::fillIn("{1} and {3}", {"a"}), "a and {3}") << "a marker without its argument stays";
    // Braces that do not make a numbered marker are plain text, the unclosed one at the end
    // included.
    EXPECT_EQ(escape::platform::fillIn("{x} {", {"a"}), "{x} {");
}

// ---- choosing the language

TEST(LanguageChoice, SystemNamesComeDownToTheGamesCodes) {
    struct Case {
        const char* system;
        const char* code;
    };
    // Territory, character set and modifier are cut off and the case is lowered. "C" and "POSIX"
    // name no language, and neither does a single letter, while three letters such as "gsw" do; an
    // empty code stands for no language.
    const Case cases[] = {{"de_DE.UTF-8", "de"}, {"fr-CA", "fr"}, {"es", "es"},     {"ES_es", "es"},
                          {"C", ""},             {"POSIX", ""},   {"C.UTF-8", ""},  {"", ""},
                          {"de_AT@euro", "de"},  {"x", ""},       {"gsw-CH", "gsw"}};
    for (const Case& k : cases) EXPECT_EQ(escape::platform::languageCodeOf(k.system), k.code) << k.system;

    const std::vector<std::string> offered = {"en", "de", "es", "fr"};
    using escape::shell::firstOffered;
    // The order of the system's list decides, not that of the offered ones: Italian is not
    // offered, so French is taken, although it stands last among the offered. With no match the
    // answer is "en".
    EXPECT_EQ(firstOffered({"it_IT.UTF-8", "fr_FR.UTF-8"}, offered), "fr") << "the first one offered";
    EXPECT_EQ(firstOffered({"C"}, offered), "en");
    EXPECT_EQ(firstOffered({}, offered), "en");
    EXPECT_EQ(firstOffered({"", "es-MX"}, offered), "es");
}

TEST(LanguageChoice, TheKeptCodeReadsBackAndAnythingElseIsNoLanguage) {
    using escape::shell::packedLanguageCode;
    using escape::shell::unpackedLanguageCode;
    // The letters are packed one to a byte with the first one highest: 'd' is 0x64 and 'e' is
    // 0x65, which makes 0x6465. This number is what players' stores hold, so another packing would
    // lose the choices already kept.
    EXPECT_EQ(packedLanguageCode("de"), 0x6465);
    for (const char* code : {"de", "fr", "es", "gsw"}) EXPECT_EQ(unpackedLanguageCode(packedLanguageCode(code)), code);
    // Nothing kept, a negative number, a lone capital letter, and two bytes that are no letters.
    // The last has the length of a real code, so the letters themselves must be checked and not
    // just their number.
    for (std::int64_t damaged : {std::int64_t{0}, std::int64_t{-5}, std::int64_t{0x41}, std::int64_t{0x2a2a}})
        EXPECT_EQ(unpackedLanguageCode(damaged), "") << damaged;
}

// What an outside service keeps, in memory.
class MemoryKept : public escape::services::KeptValues {
public:
    // An absent key gives nullopt and not 0, so the caller can tell "nothing kept" from a kept
    // number. The key is copied into a string because this map's ordering cannot look up a
    // string_view.
    std::optional<std::int64_t> number(std::string_view key) const override {
        auto it = values.find(std::string(key));
        return it == values.end() ? std::nullopt : std::optional<std::int64_t>(it->second);
    }
    void setNumber(std::string_view key, std::int64_t value) override { values[std::string(key)] = value; }
    // Public so that a test can plant a choice before the start and look afterwards at what was
    // written.
    std::map<std::string, std::int64_t> values;
};

// An art folder with nothing but catalogues, which is all the choice reads.
class LanguagesInAFolder : public ::testing::Test {
protected:
    void SetUp() override {
        // The process number and the test's name keep tests that run side by side out of each
        // other's folders. What an earlier process of the same number left behind is removed
        // first.
        dir_ = fs::temp_directory_path() / ("escape-lang-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        // The folder must be there before write() is called, since an ofstream creates a file but
        // not the folder around it.
        fs::create_directories(dir_ / "lang");
        write("de", "Deutsch", "Spielen");
        write("fr", "Français", "Jouer");
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    void write(const std::string& code, const std::string& name, const std::string& play) {
        // The doubled backslash puts the two characters \n inside the quoted header lines, where
        // the parser expects them as an escape; the single \n ends a line of the file. For "de"
        // the first header line reads "Language: de\n", quotes and backslash included.
        std::ofstream(dir_ / "lang" / (code + ".po")) << "msgid \"\"\nmsgstr \"\"\n\"Language: " << code
                                                       << "\\n\"\n\"X-Language-Name: " << name
                                                       << "\\n\"\n\nmsgid \"Play\"\nmsgstr \"" << play << "\"\n";
    }
    // Built afresh over the fixture's own kept values, stage and log, so calling it again stands
    // for the next start of the game, with the earlier choice still kept.
    escape::shell::Languages languages() { return escape::shell::Languages(dir_.string(), kept, stage, log); }

    fs::path dir_;
    MemoryKept kept;
    escape::platform::ArtLibrary library;
    escape::platform::DebugLog log;
    // Must stay below library and log: members are built in the order they are declared, and the
    // stage is built from those two.
    escape::platform::Stage stage{library, log};
};

TEST_F(LanguagesInAFolder, TheAskedLanguageWinsThenThePlayersChoiceThenTheSystems) {
    struct Case {
        const char* what;
        const char* asked;
        const char* kept;  // null: nothing kept
        std::vector<std::string> system;
        const char* chosen;
    };
    const Case cases[] = {
        {"the system's alone", "", nullptr, {"fr_FR.UTF-8"}, "fr"},
        {"a system language not offered", "", nullptr, {"it_IT.UTF-8"}, "en"},
        {"the player's choice over the system's", "", "de", {"fr_FR.UTF-8"}, "de"},
        {"--lang over the player's choice", "fr", "de", {"de_DE"}, "fr"},
        {"--lang en over everything", "en", "de", {"fr_FR"}, "en"},
        {"a kept code no longer offered", "", "es", {"fr_FR"}, "fr"},
    };
    for (const Case& k : cases) {
        // One fixture serves all the cases, so the choice planted for the case before has to go
        // first.
        kept.values.clear();
        if (k.kept) kept.values[std::string(escape::shell::kLanguageKey)] = escape::shell::packedLanguageCode(k.kept);
        auto l = languages();
        l.start(k.asked, k.system);
        EXPECT_EQ(l.code(), k.chosen) << k.what;
        // Checks the effect and not only the code: start() must also have put the chosen catalogue
        // on the stage. English has no catalogue in this folder, so "Play" comes back as it is.
        EXPECT_EQ(stage.texts().tr("Play"), std::string(k.chosen) == "de"   ? "Spielen"
                                            : std::string(k.chosen) == "fr" ? "Jouer"
                                                                            : "Play")
            << k.what;
    }
    // The last case planted one value itself, so a count of one means that start() added no other
    // key.
    EXPECT_EQ(kept.values.size(), 1u) << "starting never writes the choice";
}

TEST_F(LanguagesInAFolder, TheButtonGoesRoundTheLanguagesAndKeepsTheChoice) {
    auto l = languages();
    l.start("", {"C"});
    // English comes first and is offered although the folder has no en.po; the other two come from
    // the files that SetUp wrote.
    EXPECT_EQ(l.offered(), (std::vector<std::string>{"en", "de", "fr"}));
    std::vector<std::string> seen;
    // Four presses for three languages, so that the way round is seen to close: from English to
    // German, French, English and German again. The kept number is compared after each press, as
    // the player may quit after any of them.
    for (int i = 0; i < 4; ++i) {
        l.chooseNext();
        seen.push_back(l.code() + ":" + l.nameOf(l.code()));
        EXPECT_EQ(kept.values.at(std::string(escape::shell::kLanguageKey)), escape::shell::packedLanguageCode(l.code()));
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"de:Deutsch", "fr:Français", "en:English", "de:Deutsch"}));
}

TEST_F(LanguagesInAFolder, ABrokenCatalogueLeavesTheGameInEnglishAndSaysSo) {
    // Replaces the good French catalogue from SetUp with one whose last string is not closed.
    std::ofstream(dir_ / "lang" / "fr.po") << "msgid \"Play\"\nmsgstr \"Jouer\n";
    auto l = languages();
    l.start("fr", {});
    EXPECT_EQ(l.code(), "en");
    // The log line is made of the file's name, the parser's own message and what the game does
    // about it. The test for an empty log keeps back() off an empty list when the failure text is
    // put together.
    EXPECT_TRUE(log.contains("lang/fr.po: line 2: \"msgstr\" without a properly quoted string; English is used"))
        << (log.lines().empty() ? "" : log.lines().back());
}

// ---- the shipped catalogues

class ShippedCatalogues : public ::testing::Test {
protected:
    // Runs once for the whole suite, so the catalogues are read once and shared by its tests.
    // English is left out because its texts are the msgids themselves.
    static void SetUpTestSuite() {
        for (const std::string& code : escape::platform::languagesIn(ESCAPE_ASSET_DIR)) {
            if (code == "en") continue;
            std::string error;
            auto c = escape::platform::readCatalogue(ESCAPE_ASSET_DIR, code, error);
            ASSERT_TRUE(c) << error;
            catalogues().emplace(code, c);
        }
    }
    // A static inside the function needs no definition outside the class. The map is ordered by
    // code, which keeps the failure messages in the same order from run to run.
    static std::map<std::string, std::shared_ptr<const TextCatalogue>>& catalogues() {
        static std::map<std::string, std::shared_ptr<const TextCatalogue>> all;
        return all;
    }
    // Names every English text a language lacks.
    static std::string lacking(const std::vector<std::string>& english) {
        // find() gives null for a text that is absent, untranslated or fuzzy, so all three are
        // reported. The lines are gathered into one string so that a single run names everything
        // still to translate; an empty string means nothing is lacking.
        std::string out;
        for (const auto& [code, c] : catalogues()) {
            for (const std::string& e : english) {
                if (!c->find(e)) out += "\n  " + code + ".po has no translation of \"" + e + "\"";
            }
        }
        return out;
    }
};

TEST_F(ShippedCatalogues, ThreeLanguagesBesideEnglishEachNamingItself) {
    EXPECT_EQ(escape::platform::languagesIn(ESCAPE_ASSET_DIR), (std::vector<std::string>{"en", "de", "es", "fr"}));
    for (const auto& [code, c] : catalogues()) {
        EXPECT_EQ(c->language(), code) << "the header's Language: of " << code << ".po";
        EXPECT_FALSE(c->languageName().empty()) << code << ".po has no X-Language-Name: for the title's button";
    }
}

TEST_F(ShippedCatalogues, EveryTextOfTheArtHasATranslationInEveryLanguage) {
    escape::platform::ArtLibrary library;
    auto loaded = escape::platform::loadArtLibrary(ESCAPE_ASSET_DIR, library);
    ASSERT_TRUE(loaded.ok) << loaded.error;
    std::vector<std::string> english;
    for (const auto& t : escape::platform::artTextsToTranslate(library)) english.push_back(t.text);
    // A lower bound, since an extraction that found nothing would leave nothing to miss and the
    // check below would pass on an empty list.
    EXPECT_GT(english.size(), 300u);
    std::string missing = lacking(english);
    EXPECT_TRUE(missing.empty()) << "run scripts/update-catalogues.sh and translate:" << missing;
}

// The examine view's heading is the item's name, first on its line: it begins with a
// capital in every language ("Die Codekarte", not "die Codekarte"), whatever article the
// language puts first.
TEST_F(ShippedCatalogues, ExamineHeadingsBeginWithACapitalInEveryLanguage) {
    escape::platform::ArtLibrary library;
    auto loaded = escape::platform::loadArtLibrary(ESCAPE_ASSET_DIR, library);
    ASSERT_TRUE(loaded.ok) << loaded.error;
    const escape::platform::Symbol* panel = library.find("ExaminePanel");
    ASSERT_NE(panel, nullptr);
    // A capital letter of the Latin alphabets the catalogues use (A-Z, À-Þ), first in `text`.
    auto startsWithACapital = [](const std::string& text) {
        if (text.empty()) return false;
        // Through unsigned char, because a plain char may be signed and bytes from 0x80 up would
        // then compare as negative.
        const auto b0 = static_cast<unsigned char>(text[0]);
        if (b0 < 0x80) return b0 >= 'A' && b0 <= 'Z';
        // Only a lead byte of a two-byte UTF-8 sequence goes on, and only if the second byte is
        // there.
        if ((b0 & 0xE0) != 0xC0 || text.size() < 2) return false;
        // Joins the five low bits of the first byte and the six of the second. "É" is C3 89: 3
        // shifted by 6 is 0xC0, and 9 more make 0xC9, a capital. "é" is C3 A9, which makes 0xE9
        // and falls outside the range.
        const unsigned cp = ((b0 & 0x1Fu) << 6) | (static_cast<unsigned char>(text[1]) & 0x3Fu);
        // 0xD7 lies among the capitals but is the multiplication sign.
        return cp >= 0xC0 && cp <= 0xDE && cp != 0xD7;
    };
    int headings = 0;
    for (const escape::inventory::ItemInfo& item : escape::inventory::catalogue()) {
        if (item.examineFrame == 0) continue;
        // The heading: the text of the item's own frame that names it.
        const escape::platform::Shape* heading = nullptr;
        for (const escape::platform::Shape& shape : panel->shapes) {
            // Only a text whose span is this one frame can be the heading; what stays on the panel
            // over several frames is passed by. The label is looked for inside the text, since an
            // article may stand before it.
            if (shape.kind == escape::platform::ShapeKind::Text && shape.span.first == item.examineFrame &&
                shape.span.last == item.examineFrame && shape.text.find(item.label) != std::string::npos)
                heading = &shape;
        }
        if (!heading) continue;  // a frame shared by two items names one of them
        ++headings;
        EXPECT_TRUE(startsWithACapital(heading->text)) << "en: " << heading->text;
        for (const auto& [code, c] : catalogues()) {
            const std::string* shown = c->find(heading->text);
            // Stops the test here, because the next line reads through the pointer.
            ASSERT_NE(shown, nullptr) << code << ": " << heading->text;
            EXPECT_TRUE(startsWithACapital(*shown)) << code << ": " << *shown << " (" << heading->text << ")";
        }
    }
    // Items without a frame or a heading of their own are skipped above, so this makes sure that
    // enough were really looked at.
    EXPECT_GE(headings, 20);
}

// The texts marked N_ in the files under `folder` ending in `extension`, as the
// catalogues' own extraction (scripts/update-catalogues.sh) finds them with xgettext.
std::vector<std::string> markedTexts(const fs::path& folder, const std::string& extension, const std::string& language) {
    const fs::path out = fs::temp_directory_path() / ("escape-marked-texts-" + std::to_string(::getpid()) + ".pot");
    const fs::path list = out.string() + ".files";
    {
        // The inner block closes the list before xgettext is started; otherwise the last names
        // could still be in the stream's buffer and their texts would be missed.
        std::ofstream files(list);
        for (const auto& e : fs::recursive_directory_iterator(folder)) {
            if (e.path().extension() == extension) files << e.path().string() << "\n";
        }
    }
    // The empty --keyword= switches off xgettext's built-in keywords, so that N_ is the only mark
    // that counts. The names come from a file, which keeps the command short however many sources
    // there are.
    const std::string cmd = "xgettext --language=" + language + " --from-code=UTF-8 --keyword= --keyword=N_ --files-from=" +
                            list.string() + " --output=" + out.string() + " 2>&1";
    EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
    TextCatalogue marked;
    std::string error;
    // The extracted entries have empty translations, which is why messageIds() is used: it lists
    // them all the same. If xgettext wrote no file, the text read is empty and the parser refuses
    // it.
    EXPECT_TRUE(marked.parse(readText(out), error)) << error;
    fs::remove(out);
    fs::remove(list);
    return marked.messageIds();
}

TEST_F(ShippedCatalogues, EveryTextTheCodeMarksHasATranslationInEveryLanguage) {
    // The shell gives a status other than 0 when the program is not installed, and the test is
    // then skipped rather than failed.
    if (std::system("xgettext --version > /dev/null 2>&1") != 0) GTEST_SKIP() << "needs xgettext (package gettext)";
    std::vector<std::string> code = markedTexts(fs::path(ESCAPE_SOURCE_DIR) / "src", ".cpp", "C++");
    // One call takes one extension, so the headers are a second run. A text marked in both is
    // merely looked up twice.
    const std::vector<std::string> headers = markedTexts(fs::path(ESCAPE_SOURCE_DIR) / "src", ".h", "C++");
    code.insert(code.end(), headers.begin(), headers.end());
    EXPECT_GT(code.size(), 200u);
    std::string missing = lacking(code);
    EXPECT_TRUE(missing.empty()) << "run scripts/update-catalogues.sh and translate:" << missing;
}

// The page's own words (its covers, notices and fault sentences) as well.
TEST_F(ShippedCatalogues, EveryTextThePageMarksHasATranslationInEveryLanguage) {
    if (std::system("xgettext --version > /dev/null 2>&1") != 0) GTEST_SKIP() << "needs xgettext (package gettext)";
    const std::vector<std::string> page = markedTexts(fs::path(ESCAPE_SOURCE_DIR) / "web", ".js", "JavaScript");
    EXPECT_GE(page.size(), 15u);
    std::string missing = lacking(page);
    EXPECT_TRUE(missing.empty()) << "run scripts/update-catalogues.sh and translate:" << missing;
}

// Markers, numbers, codes and the page's tags stand in the translation as in the English.
TEST_F(ShippedCatalogues, TranslationsKeepMarkersNumbersAndTags) {
    // Takes out the numbered markers, the runs of digits and the tags: "{1} has <b>12</b>" gives
    // {1}, <b>, 12 and </b>.
    const std::regex kept(R"(\{\d\}|\d+|<[^>]+>)");
    auto tokens = [&](const std::string& s) {
        // A multiset, because a translation may put the tokens in another order but may not drop
        // or double one.
        std::multiset<std::string> out;
        for (auto it = std::sregex_iterator(s.begin(), s.end(), kept); it != std::sregex_iterator(); ++it)
            out.insert(it->str());
        return out;
    };
    std::string faults;
    for (const auto& [code, c] : catalogues()) {
        for (const auto& [english, shown] : c->entries()) {
            if (tokens(english) != tokens(shown)) faults += "\n  " + code + ": \"" + english + "\" -> \"" + shown + "\"";
        }
    }
    EXPECT_TRUE(faults.empty()) << faults;
}

TEST(WalkthroughOfferAddress, EachLanguageOpensItsOwnPage) {
    using escape::services::walkthroughAddressIn;
    // The code goes in before the .html of the game's own page. English has no code in its name,
    // so its address comes back unchanged.
    EXPECT_EQ(walkthroughAddressIn("file:///usr/share/house-escape/docs/walkthrough.html", "de"),
              "file:///usr/share/house-escape/docs/walkthrough.de.html");
    EXPECT_EQ(walkthroughAddressIn("file:///a/docs/walkthrough.html", "en"), "file:///a/docs/walkthrough.html");
    EXPECT_EQ(walkthroughAddressIn("https://example.com/guide", "fr"), "https://example.com/guide")
        << "an address set to another page stays as it is";
}

// ---- the game in another language

class PlayIn : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override {
        store_ = fs::temp_directory_path() /
                 ("escape-play-in-" + GetParam() + "-" + std::to_string(::getpid()) + ".db");
        // A store left by an earlier process would bring its saved game and the script would not
        // begin from a new one.
        fs::remove(store_);
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove(store_, ec);
        fs::remove(store_.string() + ".lock", ec);
    }
    fs::path store_;
};

// The whole walkthrough holds in the language, and every text it shows has a translation.
TEST_P(PlayIn, TheWalkthroughHoldsAndShowsNoUntranslatedText) {
    escape::shell::GameConfig config;
    config.assets = ESCAPE_ASSET_DIR;
    config.storePath = store_.string();
    config.language = GetParam();
    escape::harness::GameHarness h(config);
    std::string error;
    ASSERT_TRUE(h.boot(error)) << error;
    const std::string script = readText(fs::path(ESCAPE_TEST_DIR) / "scripts" / "walkthrough.txt");
    escape::harness::ScriptResult result = escape::harness::runScript(h, script, "walkthrough.txt");
    EXPECT_TRUE(result.ok) << result.message;
    EXPECT_GT(result.linesRun, 900) << "the whole script";
    // Without this a fall back to English would pass unnoticed: the script reads the texts in
    // English anyway, and English has no missing texts to report.
    EXPECT_EQ(h.stage().texts().code(), GetParam());
    std::string missing;
    for (const std::string& m : h.stage().texts().missing()) missing += "\n  " + m;
    EXPECT_TRUE(h.stage().texts().missing().empty()) << "shown without a translation:" << missing;
}

TEST_P(PlayIn, TheWalkthroughOfferOpensThePageOfTheLanguage) {
    escape::shell::GameConfig config;
    config.assets = ESCAPE_ASSET_DIR;
    config.storePath = store_.string();
    config.language = GetParam();
    // Lets the script answer for the video service with its "service" line.
    config.scriptedAds = true;
    escape::harness::GameHarness h(config);
    std::string error;
    ASSERT_TRUE(h.boot(error)) << error;
    // The script goes into the house, asks for the walkthrough and has the service say that no
    // video was filled. The button pressed after that opens the page itself, and the game records
    // the address.
    escape::harness::ScriptResult r = escape::harness::runScript(
        h, "wait 6000\nidle\nclick play_btn\nidle\nclick next_btns\nidle\nclick walk_btn\nservice video-not-filled\n"
           "click watch_vid.vid_Btn\n",
        "offer");
    ASSERT_TRUE(r.ok) << r.message;
    const auto& opened = h.game().openedAddresses();
    // The list must hold something before back() is used on it.
    ASSERT_FALSE(opened.empty());
    const std::string page = GetParam() == "en" ? "/docs/walkthrough.html" : "/docs/walkthrough." + GetParam() + ".html";
    EXPECT_TRUE(opened.back().ends_with(page)) << opened.back();
    const std::string file = opened.back().substr(std::string("file://").size());
    EXPECT_TRUE(fs::is_regular_file(file)) << "the page ships: " << file;
}

// One run of the tests for each language found in the art folder, English included, so a new
// catalogue is played without a change here. The code serves as the test's name, which must be
// made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Languages, PlayIn, ::testing::ValuesIn(escape::platform::languagesIn(ESCAPE_ASSET_DIR)),
                         [](const ::testing::TestParamInfo<std::string>& language) { return language.param; });

class TitleLanguage : public ::testing::Test {
protected:
    void SetUp() override {
        store_ = fs::temp_directory_path() / ("escape-title-lang-" + std::to_string(::getpid()) + ".db");
        fs::remove(store_);
    }
    void TearDown() override {
        // The game goes first, so that it is done with the store before the files are removed.
        h.reset();
        std::error_code ec;
        fs::remove(store_, ec);
        fs::remove(store_.string() + ".lock", ec);
    }
    void boot(const std::string& asked, std::vector<std::string> system = {"C"}) {
        // The old game is gone before the next is made over the same store, as when a player quits
        // and starts again. What carries over is then only what was kept on disk.
        h.reset();
        escape::shell::GameConfig config;
        config.assets = ESCAPE_ASSET_DIR;
        config.storePath = store_.string();
        config.language = asked;
        config.systemLanguages = std::move(system);
        h = std::make_unique<escape::harness::GameHarness>(config);
        std::string error;
        ASSERT_TRUE(h->boot(error)) << error;
        // Comes to rest before returning, so callers can look at the title and click at once.
        h->wait(6000);
        ASSERT_TRUE(h->idle(error)) << error;
    }
    void run(const std::string& lines) {
        escape::harness::ScriptResult r = escape::harness::runScript(*h, lines, "test");
        ASSERT_TRUE(r.ok) << r.message;
    }
    // What the player reads on the root's text field or clip PATH.
    std::string shown(const std::string& path) { return h->stage().find(path)->shownText(); }
    // The texts drawn on screen now.
    std::vector<std::string> drawn() {
        escape::platform::DrawList list;
        h->game().collect(list);
        std::vector<std::string> out;
        for (const auto& c : list.commands) {
            // Copies the text, because the draw list ends with this function.
            if (c.kind == escape::platform::ShapeKind::Text && c.text) out.push_back(*c.text);
        }
        return out;
    }
    // Compares whole texts: "Spielen" is not found merely because "Weiterspielen" is drawn.
    bool draws(const std::string& text) {
        auto all = drawn();
        return std::find(all.begin(), all.end(), text) != all.end();
    }

    fs::path store_;
    std::unique_ptr<escape::harness::GameHarness> h;
};

TEST_F(TitleLanguage, TheButtonChangesTheLanguageAtOnceKeepsItAndLeavesTheSavedGameAlone) {
    boot("", {"fr_FR.UTF-8"});
    EXPECT_TRUE(draws("Jouer")) << "the system's language";
    EXPECT_EQ(shown("langBtn.label"), "Français");
    // A run to save, then back on the title with it.
    run("click play_btn\nidle\nclick next_btns\nidle\nclick dor1.dor.bottle\nidle\nbackground\nquit\n");
    boot("", {"fr_FR.UTF-8"});
    const escape::platform::StoreValues saved = h->game().store().values();
    // With nothing saved the comparisons further down would hold for two empty stores and prove
    // nothing.
    ASSERT_FALSE(saved.empty());

    // French is the last of the offered languages, so the first press goes round to English and
    // the second comes to German. The button's label names the language now in use.
    run("click langBtn\n");
    EXPECT_EQ(shown("langBtn.label"), "English");
    EXPECT_TRUE(draws("Play"));
    run("click langBtn\n");
    EXPECT_EQ(shown("langBtn.label"), "Deutsch");
    EXPECT_TRUE(draws("Spielen"));
    EXPECT_TRUE(draws("Weiterspielen"));
    {
        // A second store opened on the same file sees what is on disk, and the comparison after it
        // sees what the running game holds. The new choice of language must change neither, so it
        // is kept apart from these values.
        escape::platform::LocalStore stored;
        ASSERT_TRUE(stored.open(store_.string()));
        EXPECT_TRUE(stored.values() == saved) << "the saved game is the same in every language";
        EXPECT_TRUE(h->game().store().values() == saved);
    }

    // Continue goes on in German; scripts read the texts in English in every language.
    run("click loadbtn\nwait 500\nidle\nexpect root.label main\nexpect MyVar.bottle_taken true\n");
    EXPECT_TRUE(draws("Eingangshalle"));
    run("click hintBtn\nwait 100\n");
    const escape::platform::Clip* hint = h->stage().find("hintText");
    ASSERT_NE(hint, nullptr);
    // text() is the English original, which scripts compare with, and shownText() is what is
    // drawn. rfind from position 0 asks whether the text begins with "Look ".
    EXPECT_EQ(hint->text().rfind("Look ", 0), 0u) << hint->text();
    EXPECT_NE(hint->shownText().find("Eingangshalle"), std::string::npos) << hint->shownText();

    // The next start speaks German whatever the system says; --lang speaks for its run only.
    run("quit\n");
    boot("", {"fr_FR.UTF-8"});
    EXPECT_EQ(h->stage().texts().code(), "de");
    EXPECT_TRUE(draws("Spielen"));
    boot("es");
    EXPECT_TRUE(draws("Jugar"));
    // The system gives no language here, so German can only come from the kept choice; had the run
    // in Spanish been kept, it would be "es".
    boot("");
    EXPECT_EQ(h->stage().texts().code(), "de");
}

}  // namespace
