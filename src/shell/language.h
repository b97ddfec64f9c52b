// Which language the game speaks: the one asked for on the command line (or the page's
// address), else the one the player last chose with the title's language button (kept
// beside the saved game, which it never touches), else the system's, else English. A
// language is offered when its catalogue lies in the art folder's lang/.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/clip.h"
#include "platform/log.h"
#include "platform/stage.h"
#include "platform/text_catalogue.h"
#include "services/kept_values.h"

namespace escape::shell {

// The side value that keeps the player's choice: the code's letters, one byte each, the
// first the highest ("de" is 0x6465).
inline constexpr std::string_view kLanguageKey = "language";
std::int64_t packedLanguageCode(std::string_view code);
std::string unpackedLanguageCode(std::int64_t value);

// The first of `wishes` (codes or system names such as "de_DE.UTF-8", in order of
// preference, empty ones skipped) that `offered` holds; "en" when none does.
std::string firstOffered(const std::vector<std::string>& wishes, const std::vector<std::string>& offered);

// The system's languages in order of preference, from LANGUAGE, LC_ALL, LC_MESSAGES and
// LANG as gettext reads them.
std::vector<std::string> systemLanguagesFromEnvironment();

class Languages {
public:
    Languages(std::string artFolder, services::KeptValues& kept, platform::Stage& stage, platform::DebugLog& log);

    // Chooses the language at program start. `asked` comes from --lang or &lang= (empty:
    // not asked); `system` is the system's list in order of preference.
    void start(const std::string& asked, const std::vector<std::string>& system);

    // The title's button: the next language the art offers, kept for later starts.
    void chooseNext();
    // Puts `code` in use (English when it is not offered or its catalogue is broken).
    void use(const std::string& code);

    const std::string& code() const { return stage_.texts().code(); }
    const std::vector<std::string>& offered() const { return offered_; }
    // The language's name in itself ("Deutsch"), as its catalogue gives it.
    std::string nameOf(const std::string& code) const;

private:
    std::shared_ptr<const platform::TextCatalogue> catalogue(const std::string& code) const;

    std::string folder_;
    services::KeptValues& kept_;
    platform::Stage& stage_;
    platform::DebugLog& log_;
    std::vector<std::string> offered_;
};

// The title's language button: its label names the language in use in that language; a
// click moves on to the next one.
class LanguageButton : public platform::Behaviour {
public:
    explicit LanguageButton(Languages& languages) : languages_(languages) {}
    void onFrame(int frame) override;

private:
    void showName();
    Languages& languages_;
};

}  // namespace escape::shell
