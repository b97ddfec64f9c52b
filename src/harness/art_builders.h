// Small builders for hand-made art in tests and benchmarks: a symbol's child placed on
// a span, a filled or invisible box, a file read whole.
#pragma once

#include <fstream>
#include <sstream>
#include <string>

#include "platform/art.h"

namespace escape::harness {

inline platform::ChildPlacement placed(std::string name, std::string symbol, platform::FrameSpan span, float x = 0,
                                  float y = 0, bool visible = true) {
    platform::ChildPlacement c;
    c.name = std::move(name);
    c.symbol = std::move(symbol);
    c.span = span;
    c.visible = visible;
    c.keys.push_back({span.first, x, y, 1, 1, 1});
    return c;
}

// A red box, or an invisible one that still takes the pointer (a click or drop area).
inline platform::Shape box(float x, float y, float w, float h, platform::FrameSpan span = {1, 1000},
                           bool hitOnly = false) {
    platform::Shape s;
    s.kind = platform::ShapeKind::Rect;
    s.box = {x, y, w, h};
    s.span = span;
    s.hitOnly = hitOnly;
    if (!hitOnly) s.fill = platform::Color{200, 0, 0, 255};
    return s;
}

inline std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace escape::harness
