// A dial lock: a closed container in a close-up that shows a row of dials once clicked
// and opens when the dials show its code and its preconditions are met. Every lock of
// the house is this one behaviour over one row of the lock table.
//
// Frames: 1 closed (click area `cc`), 2 the dials `d1` .. `dN`, 3 .. U the opening
// animation (input locked), R = U + 1 labelled "a3" the open lock with its rewards and
// counted pieces.
// Nothing but the world record survives a showing: a solved lock goes straight to "a3".
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/clip.h"
#include "scenes/lock_table.h"

namespace escape::scenes {

class DialLock : public platform::Behaviour {
public:
    explicit DialLock(const LockRow& row) : row_(row) {}

    void onFrame(int frame) override;

    // Arms the click area of the closed lock.
    void clickfun1();
    // Click on `cc`: shows the dials.
    void cc_fun1();
    // Arms every dial.
    void NumberFun();
    // Click on dial `d<index>`: steps it on and tests the code.
    void FunCall(int index);
    // The code test, and the opening when it holds.
    void NumberFunDone();
    // Click on a reward child (`boxFun`, `tapeFun` ...): takes it into the bar.
    void rewardFun(const LockReward& reward);

    // Every dial on its target frame and every precondition flag set.
    bool codeHolds() const;
    bool dialsShowCode() const;
    bool preconditionsMet() const;
    bool solved() const;
    platform::Clip* dial(int index) const;
    const LockRow& row() const { return row_; }

    // The dial clicked last.
    platform::ClipRef Fclip;

private:
    void armRewards();
    void armPieces();
    void disarmDials();

    const LockRow& row_;
};

// Hears every consume operation a lock runs, just before the controller runs it, with
// the operation's name. The inventory's own effects are the controller's business; this
// lets a caller see which operations a lock asked for and in what order.
using ConsumeObserver = std::function<void(state::Consume operation)>;
// Replaces the observer; an empty function removes it.
void observeLockConsumes(ConsumeObserver observer);

// Listener key of a reward child's handler: "boxFun" for `box`.
std::string rewardHandlerName(std::string_view child);

}  // namespace escape::scenes
