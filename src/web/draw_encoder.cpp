/*
 * Flattens a draw list into float rows and fills a header with the addresses and counts through
 * which the rows and points are read. Each text or picture is swapped for a number on the way,
 * handed out by the two id methods at first sight and resolved again by the lookups at the end.
 * The finished rows and points are then compared with the copy kept from the last differing frame,
 * which decides whether the header reports a change.
 */
#include "web/draw_encoder.h"

#include <algorithm>

namespace escape::web {

namespace {

std::int32_t address(const void* p) { return static_cast<std::int32_t>(reinterpret_cast<std::uintptr_t>(p)); }

}  // namespace

const FrameHeader& DrawEncoder::encode(const platform::DrawList& list) {
    // Checked only between frames, so one frame never mixes two numberings: 4090 texts plus 20 new
    // ones finish at 4110, and the next call restarts from 0. Both tables go together because
    // `texts_` points at keys of `ids_`. The kept frame is dropped too, since an equal number may
    // now mean another text.
    if (texts_.size() > kMostTexts) {
        ids_.clear();
        texts_.clear();
        ++header_.textEpoch;
        shownValid_ = false;
    }
    // Sized in full before `row` is taken; growing inside the loop could move the buffer and leave
    // `row` dangling.
    rows_.resize(list.commands.size() * kCommandFloats);
    float* row = rows_.data();
    for (const platform::DrawCommand& cmd : list.commands) {
        row[kKind] = static_cast<float>(cmd.kind);
        row[kX] = cmd.box.x;
        row[kY] = cmd.box.y;
        row[kW] = cmd.box.w;
        row[kH] = cmd.box.h;
        row[kRadius] = cmd.radius;
        row[kFirstPoint] = static_cast<float>(cmd.firstPoint);
        row[kPointCount] = static_cast<float>(cmd.pointCount);
        // A filled, bold text that is not clipped gives 1 | 4 = 5.
        row[kFlags] = static_cast<float>((cmd.hasFill ? kHasFill : 0) | (cmd.hasStroke ? kHasStroke : 0) |
                                         (cmd.bold ? kBold : 0) | (cmd.clipped ? kClipped : 0));
        const platform::Color colours[] = {cmd.fill, cmd.stroke};
        for (int c = 0; c < 2; ++c) {
            float* out = row + (c == 0 ? kFillR : kStrokeR);
            out[0] = colours[c].r;
            out[1] = colours[c].g;
            out[2] = colours[c].b;
            out[3] = colours[c].a;
        }
        row[kStrokeWidth] = cmd.strokeWidth;
        row[kFontSize] = cmd.fontSize;
        row[kAlign] = static_cast<float>(cmd.align);
        row[kText] = cmd.text ? static_cast<float>(textId(*cmd.text)) : -1.0f;
        row[kClipX] = cmd.clip.x;
        row[kClipY] = cmd.clip.y;
        row[kClipW] = cmd.clip.w;
        row[kClipH] = cmd.clip.h;
        row[kAlpha] = cmd.alpha;
        row[kPicture] = cmd.picture ? static_cast<float>(pictureId(*cmd.picture)) : -1.0f;
        row[kTextGrowth] = cmd.textGrowth;
        row += kCommandFloats;
    }
    header_.commands = address(rows_.data());
    header_.commandCount = static_cast<std::int32_t>(list.commands.size());
    header_.points = address(list.points.data());
    header_.pointCount = static_cast<std::int32_t>(list.points.size());
    header_.textCount = static_cast<std::int32_t>(texts_.size());
    // Row equality covers texts and pictures through their numbers; points need their own
    // comparison, because a row holds only their first index and count.
    const bool same = shownValid_ && rows_ == shownRows_ &&
                      std::equal(list.points.begin(), list.points.end(), shownPoints_.begin(), shownPoints_.end(),
                                 [](const platform::Point& a, const platform::Point& b) {
                                     return a.x == b.x && a.y == b.y;
                                 });
    header_.changed = same ? 0 : 1;
    if (!same) {
        shownRows_.assign(rows_.begin(), rows_.end());
        shownPoints_.assign(list.points.begin(), list.points.end());
        shownValid_ = true;
    }
    return header_;
}

int DrawEncoder::textId(const std::string& text) {
    auto it = ids_.find(text);
    if (it == ids_.end()) {
        // The table size is the next free number, so the first text gets 0. Map nodes stay put on
        // insertion, which keeps the stored key pointers valid.
        it = ids_.emplace(text, static_cast<int>(texts_.size())).first;
        texts_.push_back(&it->first);
    }
    return it->second;
}

int DrawEncoder::pictureId(const platform::Picture& picture) {
    // Looked up by address, not content: two equal pictures at different addresses get two
    // numbers.
    auto it = pictureIds_.find(&picture);
    if (it == pictureIds_.end()) {
        it = pictureIds_.emplace(&picture, static_cast<int>(pictures_.size())).first;
        pictures_.push_back(&picture);
    }
    return it->second;
}

const platform::Picture* DrawEncoder::picture(int id) const {
    if (id < 0 || static_cast<std::size_t>(id) >= pictures_.size()) return nullptr;
    return pictures_[static_cast<std::size_t>(id)];
}

const std::string* DrawEncoder::text(int id) const {
    if (id < 0 || static_cast<std::size_t>(id) >= texts_.size()) return nullptr;
    return texts_[static_cast<std::size_t>(id)];
}

}  // namespace escape::web
