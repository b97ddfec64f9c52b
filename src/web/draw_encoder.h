// The draw list as the page's canvas code reads it straight out of the wasm memory: a
// fixed row of floats per command, the list's points as they are, and texts and pictures
// by number from tables that only grow (the page decodes each text and picture once).
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/draw_list.h"

namespace escape::web {

// Read by page.js: keep the two in step.
struct FrameHeader {
    std::int32_t commands = 0;      // address of the command rows
    std::int32_t commandCount = 0;
    std::int32_t points = 0;        // address of the points, x and y floats
    std::int32_t pointCount = 0;
    std::int32_t textCount = 0;     // texts numbered below this exist
    std::int32_t textEpoch = 0;     // changes when the numbering starts again
    std::int32_t handCursor = 0;
    std::int32_t pointerVisible = 1;
    std::int32_t finished = 0;
    std::int32_t changed = 1;       // the picture differs from the one encoded before it
};

// The floats of one command row, in this order.
enum CommandField : int {
    kKind, kX, kY, kW, kH, kRadius, kFirstPoint, kPointCount, kFlags,
    kFillR, kFillG, kFillB, kFillA, kStrokeR, kStrokeG, kStrokeB, kStrokeA,
    kStrokeWidth, kFontSize, kAlign, kText, kClipX, kClipY, kClipW, kClipH,
    kAlpha,    // a picture's opacity, 0 to 1
    kPicture,  // a picture's number, -1 for other commands
    kTextGrowth,  // how far the player's text size lets a text grow, 1 for one that keeps its size
    kCommandFloats
};
enum CommandFlag : int { kHasFill = 1, kHasStroke = 2, kBold = 4, kClipped = 8 };

class DrawEncoder {
public:
    // Texts that change as the game runs (the clock, the score) would grow the table
    // without end; past this many the numbering starts again.
    static constexpr std::size_t kMostTexts = 4096;

    // Encodes `list`, which must stay untouched until the page has drawn it. The header's
    // `changed` says whether it draws another picture than the list encoded before it.
    const FrameHeader& encode(const platform::DrawList& list);
    // The canvas lost its picture (resized): the next encoding counts as changed.
    void forget() { shownValid_ = false; }
    FrameHeader& header() { return header_; }
    // The text of number `id`, or null.
    const std::string* text(int id) const;
    // The picture of number `id`, or null. It points into the art of the game that drew it,
    // so the page asks for it while that game stands, as it draws the frame.
    const platform::Picture* picture(int id) const;

private:
    int textId(const std::string& text);
    int pictureId(const platform::Picture& picture);

    FrameHeader header_;
    std::vector<float> rows_;  // reused: a steady frame allocates nothing
    // What the encoding before this one drew: a still view is told apart by comparing
    // numbers, since equal texts get equal numbers until the numbering starts again.
    std::vector<float> shownRows_;
    std::vector<platform::Point> shownPoints_;
    bool shownValid_ = false;
    std::map<std::string, int, std::less<>> ids_;
    std::vector<const std::string*> texts_;  // by number, pointing at the keys of ids_
    // A handful, one for each picture shape of the art drawn so far: never renumbered.
    std::map<const platform::Picture*, int> pictureIds_;
    std::vector<const platform::Picture*> pictures_;  // by number
};

}  // namespace escape::web
