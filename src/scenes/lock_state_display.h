// A lock-state display: the small picture of a container that stands in its view and
// tells, without opening the close-up, whether the container is open and which of its
// rewards are still inside. It reads the world record each time it is shown and takes
// no pointer input, so the zone under it still gets the player's clicks. Leaving a
// close-up refreshes it, so the view shows what was just opened, taken or switched.
#pragma once

#include "platform/clip.h"
#include "scenes/lock_table.h"

namespace escape::scenes {

class LockStateDisplay : public platform::Behaviour {
public:
    explicit LockStateDisplay(const DisplayRow& row) : row_(row) {}
    void onFrame(int frame) override;
    const DisplayRow& row() const { return row_; }
    // Shows the state the world record holds now; runs nothing else of the view.
    void refresh();

private:
    void hideTaken(platform::Clip& holder) const;

    const DisplayRow& row_;
};

}  // namespace escape::scenes
