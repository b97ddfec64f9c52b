#include "inventory/counted_pickups.h"

#include <array>
#include <string>

#include "inventory/counted.h"
#include "inventory/inventory.h"
#include "platform/stage.h"
#include "shell/ads.h"
#include "state/my_var.h"

namespace escape::inventory {

using platform::Clip;
using platform::ClipRef;
using platform::PointerEvent;
using state::MyVar;

namespace {

constexpr int kNailItem = 48;
constexpr int kStickItem = 21;
constexpr const char* kPieceKey = "pieceFun";

void lockInput(Clip& c) {
    if (shell::Ads* ads = shell::controllerOf(c)) ads->DisabledFunc();
}

void unlockInput(Clip& c) {
    if (shell::Ads* ads = shell::controllerOf(c)) ads->EnabledFunc();
}

void disarm(Clip& piece) {
    piece.removeListener(PointerEvent::Press, kPieceKey);
    piece.setButtonMode(false);
}

}  // namespace

int* pieceFlag(int item, int k) {
    const Stack* stack = stackFor(item);
    if (!stack || k < 1 || k > 3) return nullptr;
    return stack->pieces[static_cast<std::size_t>(k - 1)];
}

// ---- the counted animation

void startCountedAnimation(shell::Ads& ads, int item) {
    platform::Stage& stage = ads.clip().stage();
    InventoryBar& bar = ads.inventory().bar();
    const Stack* stack = stackFor(item);
    ads.DisabledFunc();
    Clip* token = bar.token();
    // The last step: the token leaves, the icon shows the count, input comes back.
    auto finish = [&ads, &bar, stack, token = token ? token->ref() : ClipRef{}] {
        if (Clip* t = token.get()) t->setX(CountedAnimationLayout::kTokenOffX);
        if (stack) writeText(*stack, bar);
        ads.EnabledFunc();
    };
    if (!token) {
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
    stage.tweens().moveTo(ref, L::kZoom.x, L::kZoom.y, L::kGrowMs, platform::Ease::QuadOut, [&stage, ref, finish] {
        stage.tweens().scaleTo(ref, 1, 1, L::kShrinkMs, platform::Ease::QuadOut, finish);
    });
}

// ---- a piece is taken

void takePiece(shell::Ads& ads, Clip& piece, int item, int k, const std::function<void()>& then) {
    int* flag = pieceFlag(item, k);
    const Stack* stack = stackFor(item);
    if (!flag || !stack) return;
    *flag = 1;
    // The sheet has given all it holds: it goes before the nail is counted.
    if (item == kNailItem && MyVar::nail1 == 1 && MyVar::nail2 == 1 && MyVar::nail3 == 1) ads.consume(state::Consume::sheetfun);
    const bool firstInBar = *stack->counter <= 0;
    *stack->counter += 1;
    piece.setVisible(false);
    disarm(piece);
    if (firstInBar) {
        writeText(*stack, ads.inventory().bar());
        ads.subtakeInv(item);
    } else {
        startCountedAnimation(ads, item);
    }
    if (then) then();
}

void armPiece(Clip* piece, int item, int k, std::function<void()> then) {
    if (!piece) return;
    const int* flag = pieceFlag(item, k);
    if (flag && *flag == 1) {
        piece->setVisible(false);
        return;
    }
    ClipRef ref = piece->ref();
    piece->setButtonMode(true);
    piece->addListener(PointerEvent::Press, kPieceKey, [ref, item, k, then = std::move(then)] {
        Clip* c = ref.get();
        shell::Ads* ads = c ? shell::controllerOf(*c) : nullptr;
        if (ads) takePiece(*ads, *c, item, k, then);
    });
}

// ---- the sheet

void NailPickup::onFrame(int frame) {
    Clip& c = clip();
    if (frame == 1) {
        c.stop();
        if (MyVar::knife3_hit) c.gotoAndStop("a3");
    } else if (frame == 2) {
        lockInput(c);
    } else if (frame == kCutEndFrame) {
        unlockInput(c);
        if (shell::Ads* ads = shell::controllerOf(c)) ads->consume(state::Consume::knifefun);
    } else if (frame == kRestFrame) {
        c.stop();
        for (int k : {1, 3, 2}) armPiece(c.child("nail_" + std::to_string(k)), kNailItem, k);
    }
}

// ---- the bowl

void StickPickup::stickStage(int k, const char* next) {
    Clip& c = clip();
    c.stop();
    Clip* stick = c.child("stick_" + std::to_string(k));
    if (*pieceFlag(kStickItem, k) == 1) {
        if (stick) stick->setVisible(false);
        c.gotoAndStop(next);
        return;
    }
    ClipRef self = c.ref();
    armPiece(stick, kStickItem, k, [self, next] {
        if (Clip* s = self.get()) s->gotoAndStop(next);
    });
}

void StickPickup::onFrame(int frame) {
    Clip& c = clip();
    switch (frame) {
        case 1:
            c.stop();
            if (MyVar::bottle1_hit) c.gotoAndStop("a3");
            break;
        case 2:
        case 32:
        case 57:
        case 82: lockInput(c); break;
        case 30:
        case 54:
        case 79:
        case 104: unlockInput(c); break;
        case 31:
            c.stop();
            if (MyVar::sheet1_hit) c.gotoAndStop("a5");
            break;
        case 55: stickStage(1, "a6"); break;
        case 56:
            c.stop();
            if (MyVar::sheet2_hit) c.gotoAndStop("a8");
            break;
        case 80: stickStage(2, "a9"); break;
        case 81:
            c.stop();
            if (MyVar::sheet3_hit) c.gotoAndStop("a11");
            break;
        case 105: stickStage(3, "a12"); break;
        case 106:
            c.stop();
            if (shell::Ads* ads = shell::controllerOf(c)) ads->consume(state::Consume::bowlfun);
            break;
        default: break;
    }
}

}  // namespace escape::inventory
