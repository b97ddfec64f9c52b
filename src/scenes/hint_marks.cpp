#include "scenes/hint_marks.h"

namespace escape::scenes {

namespace {

// The rows name only the fields a frame uses and leave the rest to their defaults;
// GCC 12 warns about that even for designated initializers.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

// Marks set whenever frame 1 is entered.
constexpr FrameScript kCutterClue[] = {{.frame = 1, .sets = F::hint1}};
constexpr FrameScript kConeClue[] = {{.frame = 1, .sets = F::hint8}};
constexpr FrameScript kLiquidClue[] = {{.frame = 1, .sets = F::hint11}};

// Marks set on frame 2, which the clip reaches by playing on from frame 1 by itself:
// the clue comes up a moment after the close-up opens.
constexpr FrameScript kColourBallsClue[] = {{.frame = 2, .step = Step::Rest, .sets = F::hint5}};
constexpr FrameScript kLaptopClue[] = {{.frame = 2, .step = Step::Rest, .sets = F::hint9}};

constexpr ScriptedRow kClues[] = {
    {"CutterClue", 1, kCutterClue, {}},
    {"ColourBallsClue", 2, kColourBallsClue, {}},
    {"ConeClue", 1, kConeClue, {}},
    {"LiquidClue", 1, kLiquidClue, {}},
    {"LaptopClue", 2, kLaptopClue, {}},
};

#pragma GCC diagnostic pop

}  // namespace

std::span<const ScriptedRow> clueTable() { return kClues; }

}  // namespace escape::scenes
