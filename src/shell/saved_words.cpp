#include "shell/saved_words.h"

#include <algorithm>
#include <cctype>

#include "platform/text_catalogue.h"

namespace escape::shell {

namespace {

using platform::N_;

enum class Shape {
    Exact,     // the key itself
    Suffix,    // any key ending so ("cutter_taken")
    Numbered,  // the stem and a number ("hint3", "num3579")
};

struct KeyWords {
    Shape shape;
    std::string_view pattern;
    std::string_view words;  // empty: nothing the player made
};

constexpr std::string_view kClock = N_("the play clock");
constexpr std::string_view kBag = N_("the items in your bag");
constexpr std::string_view kFound = N_("the items you found");
constexpr std::string_view kUsed = N_("the items you used");
constexpr std::string_view kLocks = N_("the locks you opened");
constexpr std::string_view kRoom = N_("where you were");
constexpr std::string_view kNothing = {};

// First match wins; a key the game writes and never reads back, or reads only to keep
// what the run had anyway, holds nothing of the player's.
constexpr KeyWords kTable[] = {
    {Shape::Exact, "min", kClock},
    {Shape::Exact, "sec", kClock},
    {Shape::Exact, "timerunss", kClock},
    {Shape::Exact, "score", N_("the score")},
    {Shape::Exact, "timeCnt", N_("the time to the next ad")},
    {Shape::Exact, "array", kBag},
    // The counted stacks and the tool being built are what the bag shows of them.
    {Shape::Exact, "RoundCount", kBag},
    {Shape::Exact, "SymbolCount", kBag},
    {Shape::Exact, "StickCount", kBag},
    {Shape::Exact, "NailCount", kBag},
    {Shape::Exact, "obj56Num", kBag},
    {Shape::Exact, "lastFrame", kRoom},
    {Shape::Exact, "TopCount", kRoom},
    {Shape::Exact, "HitClip", kRoom},
    {Shape::Suffix, "_taken", kFound},
    // Which pieces of a counted stack were picked up.
    {Shape::Numbered, "round", kFound},
    {Shape::Numbered, "symbol", kFound},
    {Shape::Numbered, "stick", kFound},
    {Shape::Numbered, "nail", kFound},
    {Shape::Suffix, "_hit", kUsed},
    {Shape::Numbered, "num", kLocks},
    {Shape::Exact, "nmz", kLocks},
    {Shape::Exact, "temp", kLocks},
    {Shape::Exact, "colordone", kLocks},
    {Shape::Exact, "colordone1", kLocks},
    {Shape::Exact, "symboldone", kLocks},
    {Shape::Exact, "symboldone1", kLocks},
    {Shape::Exact, "arrowdone", kLocks},
    {Shape::Exact, "movedone", kLocks},
    {Shape::Numbered, "hint", N_("the clues you saw")},
    {Shape::Numbered, "click", N_("what you pressed or turned")},
    // Timer handles, the drag's last icon and token, sound and sizing placeholders, and
    // values that always hold the same.
    {Shape::Exact, "cframe", kNothing},
    {Shape::Exact, "gid", kNothing},
    {Shape::Exact, "cleartimer", kNothing},
    {Shape::Exact, "bgSndObj", kNothing},
    {Shape::Exact, "subSoundObj", kNothing},
    {Shape::Exact, "backArray", kNothing},
    {Shape::Exact, "sizingMc", kNothing},
    {Shape::Exact, "dummymovieclip", kNothing},
    {Shape::Exact, "anothermov", kNothing},
    {Shape::Exact, "ans", kNothing},
    {Shape::Exact, "ksk", kNothing},
    {Shape::Exact, "objectTaken", kNothing},
    {Shape::Exact, "pFrame", kNothing},
    {Shape::Exact, "gesec", kNothing},
    {Shape::Exact, "puzzlearry", kNothing},
    {Shape::Exact, "arr", kNothing},
    {Shape::Exact, "sub", kNothing},
    {Shape::Exact, "mm", kNothing},
};

bool matches(const KeyWords& row, std::string_view key) {
    switch (row.shape) {
        case Shape::Exact: return key == row.pattern;
        case Shape::Suffix: return key.size() > row.pattern.size() && key.ends_with(row.pattern);
        case Shape::Numbered: {
            if (!key.starts_with(row.pattern) || key.size() == row.pattern.size()) return false;
            const std::string_view number = key.substr(row.pattern.size());
            return std::all_of(number.begin(), number.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
        }
    }
    return false;
}

}  // namespace

std::optional<std::string_view> savedKeyWords(std::string_view key) {
    for (const KeyWords& row : kTable) {
        if (matches(row, key)) return row.words;
    }
    return std::nullopt;
}

}  // namespace escape::shell
