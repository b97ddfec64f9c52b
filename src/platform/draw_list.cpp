/*
 * Walks the clip tree depth first and turns each visible shape and non-empty text field into a
 * draw command. Transform, opacity and clip window are passed down the recursion, so a command
 * carries final stage values and needs no look back at the tree. Texts and pictures are referred
 * to by pointer, so the list must be used before their owners change or go away.
 */
#include "platform/draw_list.h"

#include <algorithm>
#include <cmath>

#include "platform/clip.h"
#include "platform/stage.h"

namespace escape::platform {

namespace {
Color fade(Color c, float alpha) {
    // Opacity multiplies down the tree: two nested clips at 0.5 give 0.25, and a fill alpha of 255
    // becomes 63.75, rounded to 64.
    c.a = static_cast<std::uint8_t>(std::lround(std::clamp(alpha, 0.0f, 1.0f) * c.a));
    return c;
}

void collect(const Clip& clip, const Transform& parent, float parentAlpha, const Rect* clipRect, DrawList& out) {
    if (!clip.visible()) return;
    float alpha = parentAlpha * clip.alpha();
    // A fully transparent clip ends the walk here, its children included.
    if (alpha <= 0.0f) return;
    Transform t = parent.then(clip.localTransform());
    Rect masked;
    if (const Rect* mask = clip.mask()) {
        // The mask is in the parent's coordinates, so the clip's own transform must not be applied
        // to it. Nested masks narrow each other by intersection.
        masked = parent.apply(*mask);
        if (clipRect) masked = masked.intersected(*clipRect);
        if (masked.empty()) return;
        clipRect = &masked;
    }
    auto finish = [clipRect](DrawCommand& cmd) {
        if (clipRect) {
            cmd.clipped = true;
            cmd.clip = *clipRect;
        }
    };
    if (const Symbol* sym = clip.symbol()) {
        for (const Shape& s : sym->shapes) {
            if (s.hitOnly || !s.span.holds(clip.currentFrame())) continue;
            DrawCommand cmd;
            cmd.kind = s.kind;
            cmd.box = t.apply(s.box);
            cmd.radius = s.radius * std::min(std::abs(t.sx), std::abs(t.sy));
            cmd.hasFill = s.fill.has_value();
            cmd.hasStroke = s.stroke.has_value();
            if (s.fill) cmd.fill = fade(*s.fill, alpha);
            if (s.stroke) cmd.stroke = fade(*s.stroke, alpha);
            cmd.strokeWidth = s.strokeWidth * std::min(std::abs(t.sx), std::abs(t.sy));
            if (!s.points.empty()) {
                // An index rather than a pointer, because the shared array may move as it grows.
                cmd.firstPoint = static_cast<int>(out.points.size());
                cmd.pointCount = static_cast<int>(s.points.size());
                for (const Point& p : s.points) out.points.push_back(t.apply(p));
            }
            if (s.kind == ShapeKind::Text) {
                cmd.text = &clip.stage().shownText(s);
                cmd.fontSize = s.fontSize * std::abs(t.sy);
                cmd.align = s.align;
                cmd.bold = s.bold;
                if (s.grows) cmd.textGrowth = clip.stage().textScale();
                // Text without a fill of its own is drawn white, still faded by the clip's
                // opacity.
                if (!s.fill) {
                    cmd.hasFill = true;
                    cmd.fill = fade(Color{255, 255, 255, 255}, alpha);
                }
            }
            if (s.kind == ShapeKind::Picture) {
                cmd.picture = s.picture.get();
                cmd.alpha = std::clamp(s.alpha * alpha, 0.0f, 1.0f);
            }
            finish(cmd);
            out.commands.push_back(cmd);
        }
    }
    if (const TextFieldStyle* tf = clip.textStyle(); tf && !clip.text().empty()) {
        DrawCommand cmd;
        cmd.kind = ShapeKind::Text;
        cmd.box = t.apply(Rect{0, 0, tf->width, tf->height});
        cmd.text = &clip.shownText();
        cmd.fontSize = tf->fontSize * std::abs(t.sy);
        cmd.align = tf->align;
        cmd.bold = tf->bold;
        if (tf->grows) cmd.textGrowth = clip.stage().textScale();
        cmd.hasFill = true;
        cmd.fill = fade(tf->color, alpha);
        finish(cmd);
        out.commands.push_back(cmd);
    }
    // Children come after the clip's own drawing and so lie on top of it.
    for (const auto& c : clip.children()) collect(*c, t, alpha, clipRect, out);
}
}  // namespace

void collectDrawList(const Clip& root, DrawList& out) { collect(root, Transform{}, 1.0f, nullptr, out); }

}  // namespace escape::platform
