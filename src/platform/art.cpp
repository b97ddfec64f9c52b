/*
 * Works out where rectangles overlap and join, answers which label, stop or description holds on a
 * frame, and stores symbols under their names. Symbols enter through ArtLibrary::add, which
 * numbers their text shapes on one counter for the whole library, and are then read through find.
 * Two text helpers shorten names for messages.
 */
#include "platform/art.h"

#include <algorithm>

namespace escape::platform {

Rect Rect::intersected(const Rect& o) const {
    float x0 = std::max(x, o.x), y0 = std::max(y, o.y);
    float x1 = std::min(x + w, o.x + o.w), y1 = std::min(y + h, o.y + o.h);
    // Boxes that merely touch share no area and give the zero Rect: x 0 to 10 against 10 to 20
    // leaves x0 = x1 = 10.
    if (x1 <= x0 || y1 <= y0) return {};
    return {x0, y0, x1 - x0, y1 - y0};
}

Rect Rect::united(const Rect& o) const {
    if (o.empty()) return *this;
    if (empty()) return o;
    float x0 = std::min(x, o.x);
    float y0 = std::min(y, o.y);
    float x1 = std::max(x + w, o.x + o.w);
    float y1 = std::max(y + h, o.y + o.h);
    return {x0, y0, x1 - x0, y1 - y0};
}

const std::string& Symbol::describeAt(int frame) const {
    for (const FrameDescription& d : describeOn) {
        if (d.span.holds(frame)) return d.text;
    }
    return describe;
}

bool Symbol::stopsOn(int frame) const { return std::find(stops.begin(), stops.end(), frame) != stops.end(); }

std::optional<int> Symbol::frameOf(const std::string& label) const {
    auto it = labels.find(label);
    if (it == labels.end()) return std::nullopt;
    return it->second;
}

std::string Symbol::labelAt(int frame) const {
    // Flash-style current label: the closest labelled frame at or before `frame`.
    const std::string* best = nullptr;
    // Frames count from 1, so starting at 0 lets a label on frame 1 win.
    int bestFrame = 0;
    for (const auto& [label, at] : labels) {
        if (at <= frame && at > bestFrame) {
            best = &label;
            bestFrame = at;
        }
    }
    return best ? *best : std::string{};
}

std::string shortenedText(std::string_view s, std::size_t limit) {
    if (s.size() <= limit) return std::string(s);
    std::size_t cut = limit;
    while (cut > 0 && (static_cast<unsigned char>(s[cut]) & 0xC0) == 0x80) --cut;  // not inside a UTF-8 sequence
    return std::string(s.substr(0, cut)) + "...";
}

std::string quotedName(std::string_view name) { return "\"" + shortenedText(name) + "\""; }

const Symbol* ArtLibrary::find(const std::string& name) const {
    auto it = symbols_.find(name);
    return it == symbols_.end() ? nullptr : &it->second;
}

void ArtLibrary::add(Symbol symbol) {
    // The key is copied first, because the symbol itself is moved from below.
    std::string key = symbol.name;
    for (Shape& s : symbol.shapes) {
        // The numbers of a replaced symbol are not given out again.
        if (s.kind == ShapeKind::Text) s.textIndex = textShapes_++;
    }
    symbols_.insert_or_assign(std::move(key), std::move(symbol));
}

}  // namespace escape::platform
