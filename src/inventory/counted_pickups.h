// Picking up the pieces of the four stacks (rounds, symbols, sticks, nails), the
// counted animation that greets a piece added to a stack already in the bar, and the
// two close-ups of the examine panel that hand out nails and sticks.
#pragma once

#include <functional>

#include "platform/clip.h"

namespace escape::shell {
class Ads;
}

namespace escape::inventory {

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
int* pieceFlag(int item, int k);

// RoundStartFun1 and its siblings: the token flies from the pointer to the middle of
// the screen growing threefold (RoundStartTween1), shrinks back (RoundStartTween2),
// then leaves and the icon text shows the new count. Input stays locked meanwhile.
void startCountedAnimation(shell::Ads& ads, int item);

// The press handler of piece k of the stack of `item`, lying in a close-up as `piece`.
// `then` runs last (the stick close-up moves on to its next stage there).
void takePiece(shell::Ads& ads, platform::Clip& piece, int item, int k, const std::function<void()>& then = {});

// Arms a piece of a close-up: hidden when its flag is already set, otherwise a press on
// it takes it. A missing piece is skipped.
void armPiece(platform::Clip* piece, int item, int k, std::function<void()> then = {});

// The close-up of the sheet (examine view of item 40): the knife cuts it open, then the
// three nails lie ready.
class NailPickup : public platform::Behaviour {
public:
    static constexpr int kCutEndFrame = 170;
    static constexpr int kRestFrame = 171;  // "a3"
    void onFrame(int frame) override;
};

// The close-up of the bowl (examine view of item 42): the bottle is poured in, and each
// nail dropped in raises one stick to take. Made afresh at every showing, it replays
// its jumps from the flags to the stage reached.
class StickPickup : public platform::Behaviour {
public:
    void onFrame(int frame) override;

private:
    // Frame "a5", "a8" or "a11": stick k waits, or was taken and the bowl moves on.
    void stickStage(int k, const char* next);
};

}  // namespace escape::inventory
