// Plans over the step table: which steps can be taken in a state of the world record,
// and a shortest sequence of steps from there to a goal (by default the end screen).
//
// Steps only ever set fields, and every field a step needs is set by exactly one step,
// so the steps any plan must contain are the goal's dependency closure: no shorter plan
// exists, and any order that respects the needs is one. Among those orders the planner
// picks, each time, a doable step in the room the player stands in before one elsewhere,
// then the table's order, which is the order the walkthrough page tells.
#pragma once

#include <bitset>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "guide/steps.h"

namespace escape::guide {

// The world record as the planner sees it: which of MyVar's fields are set (nonzero),
// by their index in MyVar::fields().
using WorldBits = std::bitset<256>;

// What of `record` is set.
WorldBits worldBitsOf(const state::MyVar& record);

bool isDone(const Step& step, const WorldBits& world);
bool isDoable(const Step& step, const WorldBits& world);  // needs hold and not yet done

struct Plan {
    std::vector<const Step*> steps;  // in the order to take them; empty when the goal holds
    // Empty when a plan was found; otherwise which field no step can bring (a dead end).
    std::string impossible;
    bool ok() const { return impossible.empty(); }
};

class Planner {
  public:
    Planner();

    // A shortest plan from `world` to the goal steps (the front door when none is given).
    // `room` is the root label the player is in, used only to order ties.
    Plan plan(const WorldBits& world, std::string_view room = {},
              std::span<const Step* const> goal = {}) const;
    // Every step doable now, in table order.
    std::vector<const Step*> doable(const WorldBits& world) const;
    // Every step of the table, as a goal: the whole house.
    std::span<const Step* const> everyStep() const { return all_; }
    // The step that sets `field`, or null.
    const Step* producer(int field) const;
    // The first of `step`'s needs that is not set, as a field index, or -1.
    int firstMissingNeed(const Step& step, const WorldBits& world) const;
    // The steps not yet done that the goal steps depend on, the goal steps among them, by
    // step index (`wanted[i]` for steps()[i]). False with the field no step brings in
    // `impossible` when the goal cannot be reached.
    bool dependencies(const WorldBits& world, std::span<const Step* const> goal,
                      std::vector<bool>& wanted, std::string* impossible = nullptr) const;
    // The place of `step` in steps().
    static std::size_t indexOf(const Step& step);

  private:
    struct Compiled {
        WorldBits needs;
        WorldBits sets;
    };
    const Compiled& compiled(const Step& step) const;

    std::vector<Compiled> compiled_;  // by step index
    std::vector<int> producer_;       // step index by field index, -1 for none
    std::vector<const Step*> all_;
};

// The planner over the shipped table, built on first use.
const Planner& planner();

}  // namespace escape::guide
