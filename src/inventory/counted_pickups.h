// Picking up the pieces of the four stacks (rounds, symbols, sticks, nails) and the
// counted animation that greets a piece added to a stack already in the bar. The
// close-ups that hand pieces out are scripted clips (scenes/pickups.cpp).
#pragma once

#include <functional>

#include "platform/clip.h"
#include "state/my_var.h"

namespace escape::platform {
class Stage;
}
namespace escape::state {
class Controller;
}

namespace escape::inventory {

class InventoryBar;

// Where the counted animation grows the token, in stage coordinates, and its timing.
struct CountedAnimationLayout {
    static constexpr platform::Point kZoom{470, 230};
    static constexpr float kZoomScale = 3;
    static constexpr int kGrowMs = 500;
    static constexpr int kShrinkMs = 200;
    static constexpr float kTokenOffX = -500;
};

// The flag of piece k (1 to 3) of the stack of `item` (`round1`, `nail3` ...); null
// when `item` is not a counted item or k is out of range.
state::NumberRef pieceFlag(int item, int k);

// RoundStartFun1 and its siblings: the token flies from the pointer to the middle of
// the screen growing threefold (RoundStartTween1), shrinks back (RoundStartTween2),
// then leaves and the icon text shows the new count. Input stays locked meanwhile.
void startCountedAnimation(platform::Stage& stage, InventoryBar& bar, state::Controller& controller, int item);

// The press handler of piece k of the stack of `item`, lying in a close-up as `piece`.
// `then` runs last (the stick close-up moves on to its next stage there).
void takePiece(state::Controller& controller, platform::Clip& piece, int item, int k, const std::function<void()>& then = {});

// Arms a piece of a close-up: hidden when its flag is already set, otherwise a press on
// it takes it. A missing piece is skipped.
void armPiece(platform::Clip* piece, int item, int k, std::function<void()> then = {});

}  // namespace escape::inventory
