/*
 * Turns the step table into bit sets and searches them for an order of steps that leads to a goal.
 * The constructor compiles every row's needs and sets and notes which step sets each field. plan()
 * then has dependencies() walk from the goal back through those producers to mark the unfinished
 * steps it rests on, and orders the marked ones by playing them forward on a copy of the world.
 * The Planner is not changed after construction, and it keeps pointers into steps(), so a Step
 * handed to it must come from that table.
 */
#include "guide/planner.h"

#include <algorithm>

#include "state/my_var.h"

namespace escape::guide {

namespace {

using state::MyVar;

int fieldIndex(state::FieldRef ref) { return ref ? static_cast<int>(ref.index()) : -1; }

}  // namespace

// The step must be an element of steps() itself: the index is the distance between addresses,
// which means nothing for a copy.
std::size_t Planner::indexOf(const Step& step) {
    return static_cast<std::size_t>(&step - steps().data());
}

WorldBits worldBitsOf(const MyVar& record) {
    WorldBits world;
    auto fields = MyVar::fields();
    for (std::size_t i = 0; i < fields.size() && i < world.size(); ++i) {
        if (fields[i].get(record) != 0) world.set(i);
    }
    return world;
}

Planner::Planner() : producer_(MyVar::fields().size(), -1) {
    for (const Step& step : steps()) {
        Compiled c;
        for (state::FieldRef n : step.needs) {
            if (int i = fieldIndex(n); i >= 0) c.needs.set(static_cast<std::size_t>(i));
        }
        for (state::FieldRef n : step.sets) {
            if (int i = fieldIndex(n); i >= 0) {
                c.sets.set(static_cast<std::size_t>(i));
                // compiled_ grows only after this loop, so its size here is still this step's own
                // index. If two steps set the same field, the later one would stand as its
                // producer.
                producer_[static_cast<std::size_t>(i)] = static_cast<int>(compiled_.size());
            }
        }
        compiled_.push_back(c);
        all_.push_back(&step);
    }
}

const Planner::Compiled& Planner::compiled(const Step& step) const {
    return compiled_[indexOf(step)];
}

const Step* Planner::producer(int field) const {
    if (field < 0 || static_cast<std::size_t>(field) >= producer_.size()) return nullptr;
    int s = producer_[static_cast<std::size_t>(field)];
    return s < 0 ? nullptr : &steps()[static_cast<std::size_t>(s)];
}

int Planner::firstMissingNeed(const Step& step, const WorldBits& world) const {
    // In the table's order of the needs, so a hint names the first thing a player lacks.
    for (state::FieldRef n : step.needs) {
        int i = fieldIndex(n);
        if (i >= 0 && !world.test(static_cast<std::size_t>(i))) return i;
    }
    return -1;
}

std::vector<const Step*> Planner::doable(const WorldBits& world) const {
    std::vector<const Step*> out;
    for (const Step* s : all_) {
        const Compiled& c = compiled(*s);
        // A half-finished step still counts: with hint6 set and hint7 clear, lift_notes has one
        // bit left in its sets and is returned.
        if ((c.needs & ~world).none() && (c.sets & ~world).any()) out.push_back(s);
    }
    return out;
}

bool Planner::dependencies(const WorldBits& world, std::span<const Step* const> goal,
                           std::vector<bool>& wanted, std::string* impossible) const {
    // Walk the needs back to their producers, skipping what is done.
    wanted.assign(all_.size(), false);
    std::vector<std::size_t> stack;
    for (const Step* g : goal) stack.push_back(indexOf(*g));
    while (!stack.empty()) {
        std::size_t s = stack.back();
        stack.pop_back();
        // A step reached twice, through two needs or a repeated goal, is expanded once, which also
        // ends the walk if needs form a circle.
        if (wanted[s] || (compiled_[s].sets & ~world).none()) continue;
        wanted[s] = true;
        WorldBits missing = compiled_[s].needs & ~world;
        for (std::size_t f = 0; f < missing.size(); ++f) {
            if (!missing.test(f)) continue;
            int p = producer_[f];
            if (p < 0) {
                if (impossible) {
                    *impossible = std::string(MyVar::fields()[f].name) + " (needed by " +
                                  std::string(all_[s]->id) + ") is set by no step";
                }
                return false;
            }
            stack.push_back(static_cast<std::size_t>(p));
        }
    }
    return true;
}

Plan Planner::plan(const WorldBits& world, std::string_view room,
                   std::span<const Step* const> goal) const {
    Plan result;
    const Step* door = &finalStep();
    if (goal.empty()) goal = std::span<const Step* const>(&door, 1);

    std::vector<bool> wanted;
    if (!dependencies(world, goal, wanted, &result.impossible)) return result;

    // Order them: a doable step in the current room first, else the first doable in the table.
    WorldBits sim = world;
    std::string_view here = room;
    std::size_t left = static_cast<std::size_t>(std::count(wanted.begin(), wanted.end(), true));
    result.steps.reserve(left);
    while (left > 0) {
        std::size_t pick = all_.size();
        for (std::size_t s = 0; s < all_.size(); ++s) {
            if (!wanted[s] || (compiled_[s].needs & ~sim).any()) continue;
            // The front door ends the game: it goes last.
            if (all_[s] == door && left > 1) continue;
            if (pick == all_.size()) pick = s;
            // A step with examine items is done on something in the bag, so it counts as being in
            // whatever room the player stands in.
            bool inRoom = all_[s]->examine.empty() ? all_[s]->view == here : true;
            if (inRoom) {
                pick = s;
                break;
            }
        }
        // Marked steps remain but none has its needs met, so another pass would find nothing
        // either and the loop must end here.
        if (pick == all_.size()) {
            result.steps.clear();
            result.impossible = "the remaining steps wait on each other";
            return result;
        }
        wanted[pick] = false;
        --left;
        sim |= compiled_[pick].sets;
        if (all_[pick]->examine.empty()) here = all_[pick]->view;
        result.steps.push_back(all_[pick]);
    }
    return result;
}

bool isDone(const Step& step, const WorldBits& world) {
    for (state::FieldRef n : step.sets) {
        int i = fieldIndex(n);
        if (i >= 0 && !world.test(static_cast<std::size_t>(i))) return false;
    }
    // A step whose sets name no field gets here at once and counts as done.
    return true;
}

bool isDoable(const Step& step, const WorldBits& world) {
    return !isDone(step, world) && planner().firstMissingNeed(step, world) < 0;
}

const Planner& planner() {
    static const Planner p;
    return p;
}

}  // namespace escape::guide
