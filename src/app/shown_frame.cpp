/*
 * Tells whether a new draw list would paint the picture already on screen, by exact comparison of
 * commands, texts and points. remember() copies the list but moves the texts into texts_, and
 * differs() finds them again by counting Text commands in the same order. The two loops must
 * therefore keep counting alike.
 */
#include "app/shown_frame.h"

#include <algorithm>

namespace escape::app {

using platform::DrawCommand;

namespace {

bool same(platform::Color a, platform::Color b) {
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}
bool same(const platform::Rect& a, const platform::Rect& b) {
    return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}

// Everything but the text, which the caller compares by content.
bool sameShape(const DrawCommand& a, const DrawCommand& b) {
    return a.kind == b.kind && same(a.box, b.box) && a.radius == b.radius &&
           a.firstPoint == b.firstPoint && a.pointCount == b.pointCount &&
           a.hasFill == b.hasFill && a.hasStroke == b.hasStroke && same(a.fill, b.fill) &&
           same(a.stroke, b.stroke) && a.strokeWidth == b.strokeWidth &&
           a.fontSize == b.fontSize && a.align == b.align && a.bold == b.bold &&
           a.clipped == b.clipped && (!a.clipped || same(a.clip, b.clip));
}

}  // namespace

bool ShownFrame::differs(const platform::DrawList& list) const {
    // Equal sizes are checked first because the indexing below and the three-iterator std::equal
    // do no bounds checks on shown_.
    if (!valid_ || list.commands.size() != shown_.commands.size() ||
        list.points.size() != shown_.points.size())
        return true;
    std::size_t text = 0;
    for (std::size_t i = 0; i < list.commands.size(); ++i) {
        const DrawCommand& now = list.commands[i];
        if (!sameShape(now, shown_.commands[i])) return true;
        if (now.kind == platform::ShapeKind::Text) {
            std::string_view content = now.text ? std::string_view(*now.text) : std::string_view();
            // The kinds matched up to here, so the count stays within what remember() stored: for
            // box, text, box, text it reads entries 0 and 1. A null text equals an empty one.
            if (content != texts_[text++]) return true;
        }
    }
    return !std::equal(list.points.begin(), list.points.end(), shown_.points.begin(),
                       [](const platform::Point& a, const platform::Point& b) {
                           return a.x == b.x && a.y == b.y;
                       });
}

void ShownFrame::remember(const platform::DrawList& list) {
    shown_.commands.assign(list.commands.begin(), list.commands.end());
    shown_.points.assign(list.points.begin(), list.points.end());
    std::size_t text = 0;
    for (DrawCommand& cmd : shown_.commands) {
        if (cmd.kind != platform::ShapeKind::Text) continue;
        // texts_ grows but never shrinks; after five texts, a list with three leaves entries 3 and
        // 4 stale but unread.
        if (text == texts_.size()) texts_.emplace_back();
        if (cmd.text)
            texts_[text].assign(*cmd.text);
        else
            texts_[text].clear();
        ++text;
        cmd.text = nullptr;
    }
    valid_ = true;
}

}  // namespace escape::app
