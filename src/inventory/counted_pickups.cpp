/*
 * Turns pieces lying in close-ups into counted stock. Arming a piece either hides it, if its mark
 * is set, or gives it a press handler; the press marks the piece, raises the counter and picks one
 * of two greetings, depending on whether any were held before. The counted animation locks input,
 * chains its tweens and writes the new number only at the end.
 */
#include "inventory/counted_pickups.h"

#include <array>
#include <string>

#include "inventory/counted.h"
#include "inventory/inventory_bar.h"
#include "platform/stage.h"
#include "state/controller.h"
#include "state/my_var.h"

namespace escape::inventory {

using platform::Clip;
using platform::ClipRef;
using platform::PointerEvent;
using state::MyVar;

namespace {

constexpr int kNailItem = 48;
constexpr const char* kPieceKey = "pieceFun";

void disarm(Clip& piece) {
    piece.removeListener(PointerEvent::Press, kPieceKey);
    piece.setButtonMode(false);
}

}  // namespace

state::NumberRef pieceFlag(int item, int k) {
    const Stack* stack = stackFor(item);
    // Pieces count from 1 but the array from 0, so k = 3 reads pieces[2]; callers test for the
    // empty reference.
    if (!stack || k < 1 || k > 3) return {};
    return stack->pieces[static_cast<std::size_t>(k - 1)];
}

// ---- the counted animation

void startCountedAnimation(platform::Stage& stage, InventoryBar& bar, state::Controller& controller, int item) {
    const Stack* stack = stackFor(item);
    stage.sound(platform::Sound::CountedPickup);
    controller.DisabledFunc();
    Clip* token = bar.token();
    // The last step: the token leaves, the icon shows the count, input comes back.
    auto finish = [&controller, &bar, stack, token = token ? token->ref() : ClipRef{}] {
        if (Clip* t = token.get()) t->setX(CountedAnimationLayout::kTokenOffX);
        if (stack) writeText(*stack, bar);
        controller.EnabledFunc();
    };
    if (!token) {
        // With no token there is no tween to call finish, and input would stay locked.
        finish();
        return;
    }
    token->setAlpha(1);
    const platform::Point p = stage.pointer();
    token->setPosition(p.x, p.y);
    token->gotoAndStop(item);
    ClipRef ref = token->ref();
    using L = CountedAnimationLayout;
    stage.tweens().scaleTo(ref, L::kZoomScale, L::kZoomScale, L::kGrowMs);
    // Growing and moving both take 500 ms, so only the move carries the callback; the 200 ms
    // shrink follows, then finish.
    stage.tweens().moveTo(ref, L::kZoom.x, L::kZoom.y, L::kGrowMs, platform::Ease::QuadOut, [&stage, ref, finish] {
        stage.tweens().scaleTo(ref, 1, 1, L::kShrinkMs, platform::Ease::QuadOut, finish);
    });
}

// ---- a piece is taken

void takePiece(state::Controller& ads, Clip& piece, int item, int k, const std::function<void()>& then) {
    const state::NumberRef flag = pieceFlag(item, k);
    const Stack* stack = stackFor(item);
    if (!flag || !stack) return;
    MyVar& world = ads.record();
    // Set before the nail test below, so whichever nail is taken last completes the three.
    world.at(flag) = 1;
    // The sheet has given all it holds: it goes before the nail is counted.
    if (item == kNailItem && world.nail1 == 1 && world.nail2 == 1 && world.nail3 == 1) {
        ads.consume(state::Consume::sheetfun);
    }
    int& held = world.at(stack->counter);
    // Read before the increment: 0 held gives true, 1 gives false. A stack used down to 0 counts
    // as first again.
    const bool firstInBar = held <= 0;
    held += 1;
    piece.setVisible(false);
    // A second press would count the same piece twice.
    disarm(piece);
    if (firstInBar) {
        ads.stackText(item);
        ads.subtakeInv(item);
    } else {
        ads.startCountedAnimation(item);
    }
    if (then) then();
}

void armPiece(Clip* piece, int item, int k, std::function<void()> then) {
    if (!piece) return;
    const state::NumberRef flag = pieceFlag(item, k);
    const MyVar* world = state::recordOf(*piece);
    if (flag && world && world->at(flag) == 1) {
        piece->setVisible(false);
        return;
    }
    ClipRef ref = piece->ref();
    piece->setButtonMode(true);
    // Captures a reference, not the pointer, so a press finds either a live clip or null.
    piece->addListener(PointerEvent::Press, kPieceKey, [ref, item, k, then = std::move(then)] {
        Clip* c = ref.get();
        state::Controller* ads = c ? state::controllerOf(*c) : nullptr;
        if (ads) takePiece(*ads, *c, item, k, then);
    });
}

}  // namespace escape::inventory
