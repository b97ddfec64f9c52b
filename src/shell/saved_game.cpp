#include "shell/saved_game.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <optional>
#include <string>

#include "inventory/catalogue.h"
#include "inventory/item_uses.h"
#include "platform/text_catalogue.h"
#include "shell/play_clock.h"
#include "shell/saved_words.h"
#include "state/house_views.h"
#include "state/my_var.h"

namespace escape::shell {

namespace {

using platform::StoredClip;
using platform::LocalStore;
using platform::LogSink;
using platform::StoreValue;
using state::MyVar;

constexpr int kFirstView = state::kFirstViewFrame;  // root frames of the six house views
constexpr int kLastView = state::kLastViewFrame;
constexpr int kMaxItemId = 60;
constexpr int kAdBreakPeriod = 600;  // seconds between ad breaks
constexpr double kUnsignedMax = std::numeric_limits<unsigned>::max();
// No real run counts this far; a larger clock or score is damage, and would overflow the
// next counted second.
constexpr int kMostSeconds = kMostCountedSeconds;
constexpr int kMostScore = kMostCountedSeconds * kPointsPerSecond;
// A bound for the record's numbers that play leaves alone (`cframe`).
constexpr int kMostUnplayedNumber = 10'000'000;

// Reads keys of one store, checking each value; complaints go to the log sink (if any).
class Reader {
public:
    Reader(const LocalStore& store, const LogSink* log) : store_(store), log_(log) {}

    std::optional<double> whole(std::string_view key, double min, double max) const {
        const StoreValue* value = store_.find(key);
        if (!value) return std::nullopt;
        const double* number = std::get_if<double>(value);
        if (!number || !std::isfinite(*number) || std::floor(*number) != *number ||
            *number < min || *number > max) {
            reject(key, *value, "a whole number from " + format(min) + " to " + format(max));
            return std::nullopt;
        }
        return *number;
    }

    std::optional<int> wholeInt(std::string_view key, int min, int max) const {
        if (auto v = whole(key, min, max)) return static_cast<int>(*v);
        return std::nullopt;
    }

    std::optional<bool> flag(std::string_view key) const {
        const StoreValue* value = store_.find(key);
        if (!value) return std::nullopt;
        if (const bool* v = std::get_if<bool>(value)) return *v;
        reject(key, *value, "a flag");
        return std::nullopt;
    }

    // The clock's parts: one or more decimal digits.
    std::optional<std::string> digits(std::string_view key) const {
        const StoreValue* value = store_.find(key);
        if (!value) return std::nullopt;
        const std::string* text = std::get_if<std::string>(value);
        if (!text || text->empty() || text->size() > 9 ||
            !std::all_of(text->begin(), text->end(), [](char c) { return c >= '0' && c <= '9'; })) {
            reject(key, *value, "a text of decimal digits");
            return std::nullopt;
        }
        return *text;
    }

    std::optional<std::vector<int>> list(std::string_view key) const {
        const StoreValue* value = store_.find(key);
        if (!value) return std::nullopt;
        if (const auto* v = std::get_if<std::vector<int>>(value)) return *v;
        reject(key, *value, "a list of numbers");
        return std::nullopt;
    }

    // The inventory bar's order list: item ids 1..60, each at most once. Read leniently,
    // since a lost id leaves its item nowhere and the run unfinishable: every good id is
    // kept in its order and each bad entry alone is dropped and logged. A list that was
    // stored as a text ("3,21,32") is read the same way; a value of another kind holds
    // no list at all.
    std::optional<std::vector<int>> itemIds(std::string_view key) const {
        const StoreValue* value = store_.find(key);
        if (!value) return std::nullopt;
        std::vector<int> ids;
        if (const auto* list = std::get_if<std::vector<int>>(value)) {
            ids = *list;
        } else if (const std::string* text = std::get_if<std::string>(value)) {
            ids = platform::readListText(*text, [&](std::string_view entry, std::string_view why) {
                dropEntry(key, std::string(entry), why);
            });
        } else {
            reject(key, *value, "a list of item ids from 1 to 60");
            return std::nullopt;
        }
        std::array<bool, kMaxItemId + 1> seen{};
        std::vector<int> kept;
        for (const int id : ids) {
            if (id < 1 || id > kMaxItemId) {
                dropEntry(key, std::to_string(id), "not an item id from 1 to 60");
            } else if (seen[static_cast<std::size_t>(id)]) {
                dropEntry(key, std::to_string(id), "already in the list");
            } else {
                seen[static_cast<std::size_t>(id)] = true;
                kept.push_back(id);
            }
        }
        return kept;
    }

    // A clip reference by name; nothing stands for "no clip".
    std::optional<std::string> clipName(std::string_view key) const {
        const StoreValue* value = store_.find(key);
        if (!value) return std::nullopt;
        if (const StoredClip* clip = std::get_if<StoredClip>(value)) return clip->name;
        if (std::holds_alternative<std::monostate>(*value)) return std::string();
        reject(key, *value, "a clip reference or nothing");
        return std::nullopt;
    }

    // Values that were refused or cut down since this reader was made.
    int problems() const { return problems_; }

private:
    static std::string format(double v) {
        return std::to_string(static_cast<long long>(v));
    }

    void dropEntry(std::string_view key, const std::string& entry, std::string_view why) const {
        ++problems_;
        if (!log_ || !*log_) return;
        (*log_)("saved game: key '" + std::string(key) + "': dropped the entry " + entry + " (" +
                std::string(why) + "); kept the others in their order");
    }

    void reject(std::string_view key, const StoreValue& found, const std::string& expected) const {
        ++problems_;
        if (!log_ || !*log_) return;
        (*log_)("saved game: key '" + std::string(key) + "' holds " + platform::describe(found) +
                ", expected " + expected + "; using the initial value");
    }

    const LocalStore& store_;
    const LogSink* log_;
    mutable int problems_ = 0;
};

void setNumber(LocalStore& store, std::string_view key, double value) { store.set(key, value); }

void setList(LocalStore& store, std::string_view key, const std::vector<int>& list) {
    store.set(key, list);
}

// One key of the controller: how a full save writes it and how a load reads it back.
struct ControllerKey {
    std::string_view name;
    void (*write)(LocalStore&, const RunValues&);
    void (*read)(const Reader&, RunValues&, const RunValues& initial);
};

void noRead(const Reader&, RunValues&, const RunValues&) {}
void noWrite(LocalStore&, const RunValues&) {}

// `lastFrame` is a key of the controller's part but a field of the world record:
// writeAll and readAll handle it where its row stands.
constexpr std::string_view kLastFrameKey = "lastFrame";

const ControllerKey kControllerKeys[] = {
    {"timeCnt", [](LocalStore& s, const RunValues& r) { setNumber(s, "timeCnt", r.timeCnt); },
     [](const Reader& in, RunValues& r, const RunValues& init) {
         r.timeCnt = in.wholeInt("timeCnt", 0, kAdBreakPeriod).value_or(init.timeCnt);
     }},
    {kLastFrameKey, noWrite, noRead},
    {"bgSndObj", [](LocalStore& s, const RunValues&) { s.set("bgSndObj", StoreValue{}); },
     noRead},
    {"gid", [](LocalStore& s, const RunValues& r) { setNumber(s, "gid", r.gid); },
     [](const Reader& in, RunValues& r, const RunValues& init) {
         r.gid = static_cast<unsigned>(in.whole("gid", 0, kUnsignedMax).value_or(init.gid));
     }},
    {"cleartimer",
     [](LocalStore& s, const RunValues& r) { setNumber(s, "cleartimer", r.cleartimer); },
     [](const Reader& in, RunValues& r, const RunValues& init) {
         r.cleartimer = static_cast<unsigned>(
             in.whole("cleartimer", 0, kUnsignedMax).value_or(init.cleartimer));
     }},
    {"backArray", [](LocalStore& s, const RunValues&) { setList(s, "backArray", {}); }, noRead},
    {"sizingMc", [](LocalStore& s, const RunValues&) { s.set("sizingMc", StoreValue{}); },
     noRead},
    // The drag token is made again at the next press of an icon; a token restored from
    // the store would name a clip that this run has not made.
    {"dummymovieclip",
     [](LocalStore& s, const RunValues& r) {
         if (r.dummymovieclip.empty()) {
             s.set("dummymovieclip", StoreValue{});
         } else {
             s.set("dummymovieclip", StoredClip{r.dummymovieclip});
         }
     },
     noRead},
    {"min", [](LocalStore& s, const RunValues& r) { s.set("min", r.min); },
     [](const Reader& in, RunValues& r, const RunValues& init) {
         r.min = in.digits("min").value_or(init.min);
     }},
    {"sec", [](LocalStore& s, const RunValues& r) { s.set("sec", r.sec); },
     [](const Reader& in, RunValues& r, const RunValues& init) {
         r.sec = in.digits("sec").value_or(init.sec);
     }},
    {"ksk", [](LocalStore& s, const RunValues&) { setNumber(s, "ksk", 0); }, noRead},
    {"objectTaken", [](LocalStore& s, const RunValues&) { setNumber(s, "objectTaken", 0); },
     noRead},
    {"timerunss",
     [](LocalStore& s, const RunValues& r) { setNumber(s, "timerunss", r.timerunss); },
     [](const Reader& in, RunValues& r, const RunValues& init) {
         r.timerunss = in.wholeInt("timerunss", 0, kMostSeconds).value_or(init.timerunss);
     }},
    {"subSoundObj", [](LocalStore& s, const RunValues&) { s.set("subSoundObj", StoreValue{}); },
     noRead},
    {"score", [](LocalStore& s, const RunValues& r) { setNumber(s, "score", r.score); },
     [](const Reader& in, RunValues& r, const RunValues& init) {
         r.score = in.wholeInt("score", 0, kMostScore).value_or(init.score);
     }},
    {"anothermov",
     [](LocalStore& s, const RunValues& r) {
         if (r.anothermov.empty()) {
             s.set("anothermov", StoreValue{});
         } else {
             s.set("anothermov", StoredClip{r.anothermov});
         }
     },
     [](const Reader& in, RunValues& r, const RunValues& init) {
         r.anothermov = in.clipName("anothermov").value_or(init.anothermov);
     }},
    {"ans", [](LocalStore& s, const RunValues& r) { setNumber(s, "ans", r.ans); },
     [](const Reader& in, RunValues& r, const RunValues& init) {
         r.ans = in.wholeInt("ans", 0, kMaxItemId).value_or(init.ans);
     }},
    // Meant to hold a text, but never given one.
    {"pFrame", [](LocalStore& s, const RunValues&) { s.set("pFrame", StoreValue{}); }, noRead},
    {"gesec", [](LocalStore& s, const RunValues&) { setNumber(s, "gesec", 0); }, noRead},
    {"puzzlearry", [](LocalStore& s, const RunValues&) { setList(s, "puzzlearry", {}); },
     noRead},
    // Written twice as the game always has: the second write is the one that stays.
    {"arr",
     [](LocalStore& s, const RunValues& r) {
         setList(s, "arr", r.arr);
         setList(s, "arr", r.dummyarry);
     },
     [](const Reader& in, RunValues& r, const RunValues& init) {
         const auto arr = in.list("arr");
         r.arr = arr.value_or(init.arr);
         r.dummyarry = arr.value_or(init.dummyarry);
     }},
    {"sub", [](LocalStore& s, const RunValues&) { setNumber(s, "sub", 0); }, noRead},
    {"mm", [](LocalStore& s, const RunValues&) { setNumber(s, "mm", 0); }, noRead},
    {"array", [](LocalStore& s, const RunValues& r) { setList(s, "array", r.array); },
     [](const Reader& in, RunValues& r, const RunValues& init) {
         r.array = in.itemIds("array").value_or(init.array);
     }},
};
static_assert(std::size(kControllerKeys) == SavedGame::kControllerKeyCount);

// The record's keys start with these, in this order; the rest of its saved fields follow
// in declaration order.
constexpr std::string_view kRecordHead[] = {
    "TopCount", "HitClip",    "cframe",     "round1",     "round3",    "round4",
    "round2",   "symbol1",    "symbol2",    "symbol3",    "stick1",    "stick2",
    "stick3",   "stick4",     "nail1",      "nail2",      "nail3",     "nail4",
    "RoundCount", "SymbolCount", "StickCount", "NailCount", "obj56Num"};

// Ranges of the record's numbers where play bounds them; other numbers take any whole
// value.
struct NumberRange {
    std::string_view name;
    int min;
    int max;
};
constexpr NumberRange kRecordRanges[] = {
    {"TopCount", 0, 6},    {"RoundCount", 0, 3}, {"SymbolCount", 0, 3}, {"StickCount", 0, 3},
    {"NailCount", 0, 3},   {"round1", 0, 1},     {"round2", 0, 1},      {"round3", 0, 1},
    {"round4", 0, 1},      {"symbol1", 0, 1},    {"symbol2", 0, 1},     {"symbol3", 0, 1},
    {"stick1", 0, 1},      {"stick2", 0, 1},     {"stick3", 0, 1},      {"stick4", 0, 1},
    {"nail1", 0, 1},       {"nail2", 0, 1},      {"nail3", 0, 1},       {"nail4", 0, 1},
    {"obj56Num", 0, 1},
};

NumberRange rangeOf(std::string_view name) {
    for (const NumberRange& range : kRecordRanges) {
        if (range.name == name) return range;
    }
    return {name, -kMostUnplayedNumber, kMostUnplayedNumber};
}

bool isControllerKey(std::string_view name) {
    return std::any_of(std::begin(kControllerKeys), std::end(kControllerKeys),
                       [&](const ControllerKey& key) { return key.name == name; });
}

const std::vector<const MyVar::Field*>& recordKeys() {
    static const auto keys = [] {
        std::vector<const MyVar::Field*> out;
        for (std::string_view name : kRecordHead) out.push_back(MyVar::find(name));
        for (const MyVar::Field& field : MyVar::fields()) {
            if (!field.saved || isControllerKey(field.name)) continue;
            if (std::find(std::begin(kRecordHead), std::end(kRecordHead), field.name) !=
                std::end(kRecordHead)) {
                continue;
            }
            out.push_back(&field);
        }
        return out;
    }();
    return keys;
}

// The saved value of one of the record's fields, checked; nothing if missing or bad.
std::optional<int> recordValue(const Reader& in, const MyVar::Field& field) {
    if (field.type == MyVar::FieldType::Flag) {
        if (auto flag = in.flag(field.name)) return *flag ? 1 : 0;
        return std::nullopt;
    }
    const NumberRange range = rangeOf(field.name);
    return in.wholeInt(field.name, range.min, range.max);
}

// Keys added to the saved game after its first version, with the version that added
// each; every other key has been there since version 1. A save of an older version
// lacks these, and its load leaves their fields at their initial values without a word.
struct AddedKey {
    std::string_view name;
    int since;
};
// None yet: the 189 keys of the first version are all there are.
constexpr std::array<AddedKey, 0> kAddedSince{};

int sinceOf(std::string_view name) {
    for (const AddedKey& added : kAddedSince) {
        if (added.name == name) return added.since;
    }
    return 1;
}

// One entry per key of the saved game, in writing order: how it is written and read
// (a controller key by its own functions, a field of the record by its type and range)
// and since which version of the saved game it is there.
struct SyncEntry {
    std::string_view name;
    const ControllerKey* controller;  // a key of the controller's part, or null
    const MyVar::Field* field;        // a field of the record (`lastFrame` is both)
    int since;

    void write(LocalStore& store, const MyVar& world, const RunValues& run, state::FieldRef counterInHand) const {
        if (controller) {
            if (field) setNumber(store, name, field->get(world));
            controller->write(store, run);
            return;
        }
        if (field->type == MyVar::FieldType::Flag) {
            store.set(name, field->get(world) != 0);
            return;
        }
        // The piece in the hand was taken off its counter when the drag began; it is
        // still the player's until a drop spends it.
        const int held = counterInHand && &MyVar::field(counterInHand) == field ? 1 : 0;
        store.set(name, static_cast<double>(field->get(world) + held));
    }

    void read(const Reader& in, MyVar& world, RunValues& run, const RunValues& initial) const {
        if (controller) {
            if (field) field->set(world, in.wholeInt(name, kFirstView, kLastView).value_or(field->initial));
            controller->read(in, run, initial);
            return;
        }
        field->set(world, recordValue(in, *field).value_or(field->initial));
    }
};

const std::vector<SyncEntry>& syncTable() {
    static const auto table = [] {
        std::vector<SyncEntry> out;
        for (const ControllerKey& key : kControllerKeys) {
            out.push_back({key.name, &key, key.name == kLastFrameKey ? &MyVar::field(F::lastFrame) : nullptr,
                           sinceOf(key.name)});
        }
        for (const MyVar::Field* field : recordKeys()) out.push_back({field->name, nullptr, field, sinceOf(field->name)});
        return out;
    }();
    return table;
}

// A full save in which every key but `lastFrame` is present and holds a good value.
bool soundApartFromLastFrame(const LocalStore& store) {
    const Reader in(store, nullptr);
    MyVar scratchWorld;
    RunValues scratch;
    const RunValues initial{};
    const int version = SavedGame::savedVersion(store);
    for (const SyncEntry& entry : syncTable()) {
        if (entry.name == kLastFrameKey || entry.since > version) continue;
        if (!store.has(entry.name)) return false;
        entry.read(in, scratchWorld, scratch, initial);
    }
    return in.problems() == 0;
}

// Every item is in exactly one place after a load: in the house, in the bar, or used up.
// A save cut short or a damaged row can leave an item taken but neither used nor in the
// bar, or used but back in the house; each is repaired and logged.
void putEveryItemSomewhere(MyVar& world, RunValues& run, const LogSink& log) {
    auto say = [&](const std::string& line) {
        if (log) log("saved game: " + line);
    };
    // An item in the bar has been taken, whatever a damaged flag says: read as not taken
    // it would lie in the house again, and taking it twice would put it in the bar twice.
    for (const int id : run.array) {
        const inventory::ItemUse* use = inventory::itemUse(id);
        if (!use || world.isSet(use->taken)) continue;
        MyVar::field(use->taken).set(world, 1);
        say("item " + std::to_string(id) + " is in the bar but '" + std::string(use->taken.name()) +
            "' is not set; counting it as taken");
    }
    // Used means taken. One item's taken flag may record another's use (the tape is used
    // on the tape roll it then gives), so this goes on until nothing changes.
    for (bool changed = true; changed;) {
        changed = false;
        for (const inventory::ItemUse& use : inventory::itemUses()) {
            if (use.onlyIfHeld || !use.used(world) || world.isSet(use.taken)) continue;
            MyVar::field(use.taken).set(world, 1);
            changed = true;
            say("item " + std::to_string(use.item) + " has been used but '" + std::string(use.taken.name()) +
                "' is not set; counting it as taken");
        }
    }
    for (const inventory::ItemUse& use : inventory::itemUses()) {
        if (use.onlyIfHeld) continue;
        const auto inBar = std::find(run.array.begin(), run.array.end(), use.item);
        const std::string item = "item " + std::to_string(use.item);
        if (use.used(world) && inBar != run.array.end()) {
            run.array.erase(inBar);
            say(item + " has been used but is in the bar; taking it out");
        } else if (!use.used(world) && world.isSet(use.taken) && inBar == run.array.end()) {
            // Taken and not used: it can only be in the bar. Back at its end, the oldest place.
            run.array.push_back(use.item);
            say(item + " was taken and not used, but is not in the bar; putting it back");
        }
    }
}

}  // namespace

std::span<const std::string_view> SavedGame::savedKeyOrder() {
    static const auto order = [] {
        std::vector<std::string_view> names;
        for (const SyncEntry& entry : syncTable()) names.push_back(entry.name);
        return names;
    }();
    return order;
}

void SavedGame::writeAll(LocalStore& store, const MyVar& world, const RunValues& run,
                         state::FieldRef counterInHand) {
    for (const SyncEntry& entry : syncTable()) entry.write(store, world, run, counterInHand);
}

void SavedGame::readProgress(const MyVar& world, const RunValues& run, state::FieldRef counterInHand,
                             std::vector<int>& out) {
    // Where the player stands is no progress: turning and looking closer save nothing.
    constexpr state::FieldRef kWhereThePlayerStands[] = {F::TopCount, F::HitClip, F::cframe};
    out.clear();
    for (const MyVar::Field* field : recordKeys()) {
        const bool standing = std::any_of(std::begin(kWhereThePlayerStands), std::end(kWhereThePlayerStands),
                                          [&](state::FieldRef ref) { return &MyVar::field(ref) == field; });
        if (standing) continue;
        const int held = counterInHand && &MyVar::field(counterInHand) == field ? 1 : 0;
        out.push_back(field->get(world) + held);
    }
    // The list's length first, so that two lists never read as one longer record.
    out.push_back(static_cast<int>(run.array.size()));
    out.insert(out.end(), run.array.begin(), run.array.end());
}

void SavedGame::readAll(const LocalStore& store, MyVar& world, RunValues& run, const LogSink& log) {
    const Reader in(store, &log);
    const RunValues initial{};
    const int initialLastFrame = MyVar::field(F::lastFrame).initial;
    const int version = savedVersion(store);
    if (version > kVersion && log) {
        log("saved game: written by a newer game (version " + std::to_string(version) + ", this one reads " +
            std::to_string(kVersion) + "); reading the keys this game knows");
    }
    // A key newer than the save is not in it: its field starts from its initial value.
    for (const SyncEntry& entry : syncTable()) {
        if (entry.since <= version) entry.read(in, world, run, initial);
    }
    run.once = in.flag("once").value_or(initial.once);

    putEveryItemSomewhere(world, run, log);

    if (world.lastFrame == initialLastFrame) {
        if (const int frame = savedLastFrame(store); frame != 0) {
            world.lastFrame = frame;
            if (log) log("saved game: the rest of the saved game is sound; continuing in the first view");
        }
    }
}

int SavedGame::savedVersion(const LocalStore& store) {
    const auto stamped = platform::StoreSideTable(store).read(kVersionKey);
    // Saves from before the stamp are the first version.
    if (!stamped || *stamped < 1) return 1;
    return *stamped > 1'000'000 ? 1'000'000 : static_cast<int>(*stamped);
}

bool SavedGame::stampVersion(LocalStore& store) {
    platform::StoreSideTable side(store);
    if (side.read(kVersionKey) == kVersion) return true;
    return side.write(kVersionKey, kVersion);
}

int SavedGame::savedLastFrame(const LocalStore& store) {
    if (auto frame = Reader(store, nullptr).wholeInt("lastFrame", kFirstView, kLastView)) return *frame;
    // The one exception to "a bad value is treated as missing": one damaged key must not
    // lose a run that is otherwise whole.
    // A full save always writes `lastFrame`, so one without it is damaged the same way.
    return soundApartFromLastFrame(store) ? kFirstView : 0;
}

bool SavedGame::continueOffered(const LocalStore& store) {
    return store.size() > 0 && savedLastFrame(store) != 0;
}

std::string SavedGame::repairMessage(const LocalStore& store, const platform::Texts& texts) {
    using Outcome = platform::StoreRepair::Outcome;
    using platform::fillIn;
    using platform::N_;
    const platform::StoreRepair repair = store.repair();
    switch (repair.outcome) {
        case Outcome::None: return {};
        case Outcome::StartedAfresh:
            return std::string(texts.tr(
                N_("Your saved game was damaged and nothing in it could be read;\nit is kept aside, and a new game begins.")));
        case Outcome::Rebuilt:
        case Outcome::RebuiltInPart: break;
    }
    // Two named, the rest counted: the second line stays within the notice in every language.
    constexpr std::size_t kMostNamed = 2;
    std::size_t lostKeys = 0;
    std::vector<std::string_view> lost;  // what the player would miss, in their words, once each
    for (std::string_view key : savedKeyOrder()) {
        if (store.has(key)) continue;
        ++lostKeys;
        const std::string_view words = savedKeyWords(key).value_or(std::string_view{});
        if (!words.empty() && std::find(lost.begin(), lost.end(), words) == lost.end()) lost.push_back(words);
    }
    const std::size_t all = savedKeyOrder().size();
    // Two lines on screen (the notice's width), one line in the log.
    constexpr std::string_view kNothingLost = N_("Your saved game was damaged and has been repaired;\nnothing was lost.");
    if (lostKeys == 0) return std::string(texts.tr(kNothingLost));
    // A store holding only a take's few keys was never a full save: what it lacks it never had.
    if (lostKeys + store.size() < all || store.size() <= 2) {
        return fillIn(texts.tr(N_("Your saved game was damaged and has been repaired from the\n{1} values that could still be read.")),
                      {std::to_string(store.size())});
    }
    // Only keys that hold nothing the player made (a timer's handle) went.
    if (lost.empty()) return std::string(texts.tr(kNothingLost));
    const std::size_t named = std::min(lost.size(), kMostNamed);
    std::string names(texts.tr(lost[0]));
    for (std::size_t i = 1; i < named; ++i) {
        if (i + 1 < named || lost.size() > kMostNamed) {
            names += ", " + std::string(texts.tr(lost[i]));
        } else {
            names = fillIn(texts.tr(N_("{1} and {2}")), {names, std::string(texts.tr(lost[i]))});
        }
    }
    if (lost.size() > kMostNamed)
        names = fillIn(texts.tr(N_("{1} and {2} more")), {names, std::to_string(lost.size() - kMostNamed)});
    return fillIn(texts.tr(N_("Your saved game was damaged and has been repaired;\n{1} could not be read.")), {names});
}

void SavedGame::writeLastFrame(LocalStore& store, int lastFrame) {
    setNumber(store, "lastFrame", lastFrame);
}

}  // namespace escape::shell
