#include "harness/dead_end_cause.h"

#include <algorithm>
#include <map>

#include "guide/planner.h"
#include "guide/route.h"
#include "harness/game_harness.h"
#include "inventory/catalogue.h"
#include "inventory/counted.h"
#include "scenes/lock_table.h"
#include "state/my_var.h"

namespace escape::harness {

namespace {

using state::MyVar;

std::string quoted(std::string_view s) { return "`" + std::string(s) + "`"; }

// What the player still has of an item, or can still come by.
class Holdings {
  public:
    explicit Holdings(GameHarness& h) : record_(h.record()), bar_(h.ads().values().array) {}

    const MyVar& record() const { return record_; }

    bool inBar(int item) const { return std::find(bar_.begin(), bar_.end(), item) != bar_.end(); }

    // Not in the bar, but still in the house: its pickup has not handed it out yet.
    bool stillToCome(int item) const {
        const inventory::ItemInfo* info = inventory::item(item);
        if (!info || info->name.empty()) return true;
        const MyVar::Field* taken = MyVar::find(std::string(info->name) + "_taken");
        // An item no flag tracks (the tool the sticks make) cannot be told lost.
        return !taken || taken->get(record_) == 0;
    }

    bool obtainable(int item) const { return inBar(item) || stillToCome(item); }

  private:
    const MyVar& record_;
    const std::vector<int>& bar_;
};

// An item a step still needs that the player neither has nor can come by, told as the
// cause; empty when there is none.
std::string missingItem(const guide::Step& step, const Holdings& held) {
    if (!step.examine.empty() &&
        std::none_of(step.examine.begin(), step.examine.end(),
                     [&](int item) { return held.obtainable(item); })) {
        return quoted(guide::itemName(step.examine.front())) +
               " is neither in the bar, nor lying anywhere, nor obtainable, yet step " +
               quoted(step.id) + " is done in its view";
    }
    std::map<int, int> drops;  // item -> drops still to make
    for (const guide::Action& a : step.actions) {
        if (a.kind == guide::ActionKind::Drop && !held.record().isSet(a.skipIf)) ++drops[a.item];
    }
    for (const auto& [item, needed] : drops) {
        if (const inventory::Stack* stack = inventory::stackFor(item)) {
            const MyVar& rec = held.record();
            int lying = static_cast<int>(std::count_if(stack->pieces.begin(), stack->pieces.end(),
                                                       [&](state::NumberRef p) { return !rec.isSet(p); }));
            int count = rec.at(stack->counter);
            int have = held.inBar(item) ? count : 0;
            if (have + lying < needed) {
                return "the " + quoted(guide::itemName(item)) + " stack holds " +
                       std::to_string(have) + " and " + std::to_string(lying) +
                       " more lie in the house, yet step " + quoted(step.id) + " still needs " +
                       std::to_string(needed) + " (" + quoted(stack->counter.name()) + " is " +
                       std::to_string(count) + ")";
            }
        } else if (!held.obtainable(item)) {
            return quoted(guide::itemName(item)) +
                   " is neither in the bar, nor lying anywhere, nor obtainable, yet step " +
                   quoted(step.id) + " needs it";
        }
    }
    return {};
}

// "`a` stays clear", "`a`, `b` stay clear": the flags a step sets that are still clear.
std::string clearFlags(const guide::Step& step, const MyVar& record) {
    std::string out;
    int clear = 0;
    for (state::FieldRef f : step.sets) {
        if (record.isSet(f)) continue;
        out += (out.empty() ? "" : ", ") + quoted(f.name());
        ++clear;
    }
    return out + (clear > 1 ? " stay clear" : " stays clear");
}

// "`a` is set", "`a`, `b` are set": what a step needs, all of it set.
std::string neededFlags(const guide::Step& step) {
    std::string out;
    for (state::FieldRef f : step.needs) out += (out.empty() ? "" : ", ") + quoted(f.name());
    if (out.empty()) return "it needs nothing";
    return out + (step.needs.size() > 1 ? " are set" : " is set");
}

bool onWayOut(const guide::Step& step) {
    const auto& way = guide::route().wayOut;
    return std::find(way.begin(), way.end(), &step) != way.end();
}

}  // namespace

DeadEndCause findCause(GameHarness& h, const guide::Step* stuckAt, const std::string& failure) {
    DeadEndCause cause;
    Holdings held(h);
    guide::WorldBits world = guide::worldBitsOf(held.record());
    // An item gone for good: the first step of the table that still needs it.
    for (const guide::Step& s : guide::steps()) {
        if (guide::isDone(s, world)) continue;
        std::string text = missingItem(s, held);
        if (!text.empty()) {
            cause.step = &s;
            cause.text = std::move(text);
            cause.onWayOut = onWayOut(s);
            return cause;
        }
    }
    // Otherwise the step the autoplayer could not play, followed back through what it
    // waits for to the step that changes nothing when played.
    const guide::Planner& p = guide::planner();
    const guide::Step* step = stuckAt;
    for (int hops = 0; step && hops < 200; ++hops) {
        const guide::Step* waited = p.producer(p.firstMissingNeed(*step, world));
        if (!waited || guide::isDone(*waited, world)) break;
        step = waited;
    }
    if (!step) {
        cause.text = failure;
        return cause;
    }
    cause.step = step;
    cause.onWayOut = onWayOut(*step);
    if (p.firstMissingNeed(*step, world) >= 0) {
        cause.text = "step " + quoted(step->id) + " waits for " +
                     quoted(MyVar::fields()[static_cast<std::size_t>(p.firstMissingNeed(*step, world))].name) +
                     ", which no step can set any more";
    } else if (!step->lock.empty()) {
        cause.text = "the " + std::string(guide::zoneName(step->view, step->zone)) +
                     "'s dials show its code and everything step " + quoted(step->id) +
                     " needs holds (" + neededFlags(*step) + "), yet " + clearFlags(*step, held.record());
    } else {
        cause.text = "step " + quoted(step->id) + " changes nothing when played although " +
                     neededFlags(*step) + ": " + clearFlags(*step, held.record());
    }
    if (step == stuckAt && !failure.empty()) cause.text += " (" + failure + ")";
    return cause;
}

}  // namespace escape::harness
