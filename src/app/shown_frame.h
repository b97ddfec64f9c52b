// What the window shows now, so a frame that would draw the same picture again is not
// drawn: a still view costs a few comparisons per frame instead of a whole redraw.
#pragma once

#include <string>
#include <vector>

#include "platform/draw_list.h"

namespace escape::app {

class ShownFrame {
  public:
    // True when `list` would draw something other than the picture remembered last, or
    // when nothing is remembered.
    bool differs(const platform::DrawList& list) const;
    // Remembers `list` as shown. Texts are copied: a text field may change or go away
    // while its old picture is still on screen. Storage is reused from frame to frame.
    void remember(const platform::DrawList& list);
    // The window lost its picture (exposed, resized, recreated): the next frame draws.
    void forget() { valid_ = false; }

  private:
    platform::DrawList shown_;        // text pointers cleared; the texts are in texts_
    std::vector<std::string> texts_;  // the text of each text command, in order
    bool valid_ = false;
};

}  // namespace escape::app
