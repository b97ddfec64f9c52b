// What the front end draws: the display tree flattened into stage-space commands.
// Collecting reuses the list's storage, so a steady frame allocates nothing.
#pragma once

#include <string>
#include <vector>

#include "platform/art.h"

namespace escape::platform {

class Clip;

struct DrawCommand {
    ShapeKind kind = ShapeKind::Rect;
    Rect box;                   // stage coordinates
    float radius = 0;           // RoundRect, already scaled (uses the smaller axis scale)
    int firstPoint = 0;         // Polygon and Line: index into DrawList::points
    int pointCount = 0;
    bool hasFill = false;
    bool hasStroke = false;
    Color fill;                 // alpha already multiplied by the clip's alpha chain
    Color stroke;
    float strokeWidth = 1;
    const std::string* text = nullptr;  // Text: points into the art or a text field
    float fontSize = 16;        // already scaled by the vertical scale
    TextAlign align = TextAlign::Left;
    bool bold = false;
    // Text: how far the player's text size lets it grow, 1 for text that keeps its size.
    // The front end sets it at the largest size up to fontSize * textGrowth whose lines
    // still fit the box.
    float textGrowth = 1;
    const Picture* picture = nullptr;  // Picture: points into the art; drawn stretched over `box`
    float alpha = 1;            // Picture: its own opacity times the clip's alpha chain, 0 to 1
    bool clipped = false;       // draw only inside `clip` (stage coordinates)
    Rect clip;
};

struct DrawList {
    std::vector<DrawCommand> commands;
    std::vector<Point> points;
    void clear() {
        commands.clear();
        points.clear();
    }
};

// Appends the visible drawing of `root` and everything below it, bottom first.
void collectDrawList(const Clip& root, DrawList& out);

}  // namespace escape::platform
