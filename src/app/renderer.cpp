/*
 * Draws a list of commands given in stage coordinates through an SDL renderer, scaling each to the
 * output size. Apart from plain rectangles and filled ellipses, shapes take one route: beginPath,
 * contours each ended by closeContour, then fillPath, which turns the collected edges into
 * horizontal runs under the non-zero winding rule. Text and pictures become textures on first use
 * and are cached; text ages by the frame count that draw advances, while pictures stay until the
 * Renderer is destroyed. The edge, contour and span buffers are scratch space shared by the
 * shapes, so one path must be filled before the next begins.
 */
#include "app/renderer.h"

#include <SDL_image.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <limits>
#include <vector>
#include <algorithm>
#include <cmath>
#include <numbers>
#include <tuple>

#include "app/asset_paths.h"
#include "platform/picture_file.h"
#include "platform/stage.h"
#include "shell/art_expectations.h"

namespace escape::app {

using platform::Color;
using platform::DrawCommand;
using platform::DrawList;
using platform::ShapeKind;
using platform::TextAlign;

namespace {

// Text textures not drawn for this many drawn frames are released, and the cache never
// holds more than kMaxTextEntries, so a clock that changes its text every second, or
// text under a scale tween, cannot pile up textures. The window draws only frames that
// changed: 90 drawn frames are 3 s on the snowy title and a minute and a half in a
// still view, where only the clock's second changes.
constexpr std::uint64_t kIdleFramesBeforeEviction = 90;
constexpr std::uint64_t kEvictionSweepEvery = 30;  // drawn frames
constexpr std::size_t kMaxTextEntries = 256;
// Both the plain and the grown text size are capped here, which bounds the glyph textures however
// large the output is.
constexpr int kMaxFontPixels = 512;

// A pixel is covered when its centre lies inside: the first covered column of an edge at x.
int firstPixel(float x) {
    // A centre exactly on the edge is inside for a left edge and outside for a right one: x = 2.5
    // gives ceil(2.0) = 2, so a run starting there takes column 2 and a run ending there stops
    // after column 1. Shapes that share an edge therefore neither overlap nor leave a gap.
    return static_cast<int>(std::ceil(x - 0.5f));
}

// Enough segments that the chord never strays more than about a quarter pixel from the curve.
int curveSegments(float radius) {
    // With n segments the chord strays by about r * pi^2 / (2 * n^2), and n = pi * sqrt(2r) makes
    // that 1/4. A radius of 50 gives ceil(31.4) = 32 segments.
    int n = static_cast<int>(
        std::ceil(std::numbers::pi_v<float> * std::sqrt(2.0f * std::max(radius, 0.0f))));
    // The lower bound decides for radii up to about 7. The upper one decides from about 1297 on,
    // where the quarter pixel no longer holds.
    return std::clamp(n, 12, 160);
}

}  // namespace

FontFiles fontFilesIn(const std::string& assetDir) {
    return FontFiles{assetDir + "/" + std::string(shell::kRegularFontFile),
                     assetDir + "/" + std::string(shell::kBoldFontFile)};
}

FontFiles defaultFontFiles() {
    // Without an art folder the paths stay empty: opening them fails, the failure is
    // logged once and text is not drawn.
    std::string error;
    std::string folder = defaultAssetFolder(error);
    return folder.empty() ? FontFiles{} : fontFilesIn(folder);
}

template <class A, class B>
bool Renderer::TextKeyLess::operator()(const A& a, const B& b) const {
    // Being a template, this compares a stored TextKey with a TextKeyView, so textEntry can look a
    // text up without copying it. The string is compared only when all the other fields are equal.
    // Whatever changes the look of a texture has to be in this tuple, or two different looks would
    // share one texture.
    auto fields = [](const auto& k) {
        return std::tie(k.pixelSize, k.bold, k.align, k.rgb, k.wrapWidth, k.grownPixelSize, k.fitWidth, k.fitHeight);
    };
    return fields(a) < fields(b) || (fields(a) == fields(b) && std::string_view(a.text) < std::string_view(b.text));
}

Renderer::Renderer(SDL_Renderer* target, FontFiles fonts, LogFunction log)
    : target_(target), fontFiles_(std::move(fonts)), log_(std::move(log)) {}

// Textures have to be freed while the SDL renderer that made them still exists, and fonts before
// SDL_ttf is shut down, so the owner destroys this object first. A picture entry may hold no
// texture, because failed decodes are cached too; a text entry is stored only once its texture
// exists.
Renderer::~Renderer() {
    for (auto& [key, entry] : textCache_) SDL_DestroyTexture(entry.texture);
    for (auto& [path, entry] : pictures_) {
        if (entry.texture) SDL_DestroyTexture(entry.texture);
    }
    for (auto& [key, f] : fonts_) TTF_CloseFont(f);
}

void Renderer::draw(const DrawList& list, Color background) {
    // The count goes up once per draw and is the clock by which unused text ages.
    ++frame_;
    refreshScale();

    SDL_RenderSetClipRect(target_, nullptr);
    // -1 matches neither mode, so the first setColor sends the blend mode to SDL even if other
    // code changed it on this renderer since the last frame.
    blendMode_ = -1;
    setColor(Color{background.r, background.g, background.b, 255});
    SDL_RenderClear(target_);

    bool clipping = false;
    for (const DrawCommand& cmd : list.commands) {
        // The clip is touched only for a clipped command and for the first unclipped one after it,
        // which resets it. A clip left by the last command of a list is cleared at the start of
        // the next draw.
        if (cmd.clipped || clipping) applyClip(cmd);
        clipping = cmd.clipped;
        switch (cmd.kind) {
            case ShapeKind::Rect:
                drawRect(cmd);
                break;
            case ShapeKind::RoundRect:
                drawRoundRect(cmd);
                break;
            case ShapeKind::Ellipse:
                drawEllipse(cmd);
                break;
            case ShapeKind::Polygon:
                drawPolygon(cmd, list);
                break;
            case ShapeKind::Line:
                drawLine(cmd, list);
                break;
            case ShapeKind::Text:
                drawText(cmd);
                break;
            case ShapeKind::Picture:
                drawPicture(cmd);
                break;
        }
    }
    // Eviction waits until the last command is drawn, so no texture disappears in the middle of a
    // frame. The size test catches a burst of new texts between two regular sweeps.
    if (frame_ % kEvictionSweepEvery == 0 || textCache_.size() > kMaxTextEntries) evictText();
}

void Renderer::applyClip(const DrawCommand& cmd) {
    if (!cmd.clipped) {
        SDL_RenderSetClipRect(target_, nullptr);
        return;
    }
    SDL_Rect r{static_cast<int>(std::floor(cmd.clip.x * scaleX_)), static_cast<int>(std::floor(cmd.clip.y * scaleY_)),
               static_cast<int>(std::ceil(cmd.clip.w * scaleX_)), static_cast<int>(std::ceil(cmd.clip.h * scaleY_))};
    SDL_RenderSetClipRect(target_, &r);
}

namespace {

// An SDL stream that appends what is written to a byte buffer, so that the PNG is made
// in memory and written to its file in one go whose every error can be seen.
SDL_RWops* bufferStream(std::vector<unsigned char>& bytes) {
    SDL_RWops* rw = SDL_AllocRW();
    if (!rw) return nullptr;
    rw->type = SDL_RWOPS_UNKNOWN;
    // The stream only points at the buffer, so `bytes` must outlive the stream and still belongs
    // to the caller after the close.
    rw->hidden.unknown.data1 = &bytes;
    rw->size = [](SDL_RWops* ctx) -> Sint64 {
        return static_cast<Sint64>(static_cast<std::vector<unsigned char>*>(ctx->hidden.unknown.data1)->size());
    };
    // Appending is all this stream supports: a seek moves nothing and answers with the current
    // size, and a read answers 0.
    rw->seek = [](SDL_RWops* ctx, Sint64, int) -> Sint64 { return SDL_RWsize(ctx); };
    rw->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
    rw->write = [](SDL_RWops* ctx, const void* data, size_t size, size_t count) -> size_t {
        auto* out = static_cast<std::vector<unsigned char>*>(ctx->hidden.unknown.data1);
        const auto* from = static_cast<const unsigned char*>(data);
        // `size` is the length of one item and `count` the number of items, so the bytes are their
        // product, while the result is given in items.
        out->insert(out->end(), from, from + size * count);
        return count;
    };
    rw->close = [](SDL_RWops* ctx) -> int {
        SDL_FreeRW(ctx);
        return 0;
    };
    return rw;
}

// Writes `bytes` to `path`; false with the reason when any of it did not reach the file.
bool writeWhole(const std::string& path, const std::vector<unsigned char>& bytes, std::string& why) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        why = std::strerror(errno);
        return false;
    }
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size() && std::fflush(file) == 0;
    // fclose may overwrite errno, so the reason for a failed write is put aside before the file is
    // closed. The close runs in both cases, and its own failure counts as well.
    const int writeError = errno;
    const bool closed = std::fclose(file) == 0;
    if (written && closed) return true;
    why = std::strerror(written ? errno : writeError);
    return false;
}

}  // namespace

bool Renderer::savePng(const std::string& path, std::string* why) const {
    std::string reason;
    // Reports a failure both to the caller through `why` and to the log with the path, and returns
    // false so that an exit takes one statement.
    auto fail = [&](const std::string& what) {
        reason = what;
        if (why) *why = reason;
        if (log_) log_("screenshot " + path + " failed: " + reason);
        return false;
    };
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(target_, &w, &h) != 0 || w <= 0 || h <= 0) return fail(SDL_GetError());
    // RGB without alpha: a window's back buffer may carry no meaningful alpha channel.
    SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, w, h, 24, SDL_PIXELFORMAT_RGB24);
    if (!shot) return fail(SDL_GetError());
    std::vector<unsigned char> png;
    SDL_RWops* stream = bufferStream(png);
    const bool encoded = stream &&
                         SDL_RenderReadPixels(target_, nullptr, SDL_PIXELFORMAT_RGB24, shot->pixels, shot->pitch) == 0 &&
                         IMG_SavePNG_RW(shot, stream, 1) == 0;
    // The surface is finished with whether or not the encoding worked, so it is freed before the
    // result is looked at.
    SDL_FreeSurface(shot);
    if (!encoded) return fail(SDL_GetError());
    std::string error;
    if (!writeWhole(path, png, error)) return fail(error);
    return true;
}

void Renderer::setColor(Color c) {
    // Opaque drawing skips blending: the software renderer is much faster without it.
    int mode = c.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
    // blendMode_ remembers what SDL was last told, so a run of opaque shapes sets the mode once.
    // Setting the draw blend mode elsewhere during a frame would leave this memory stale.
    if (mode != blendMode_) {
        SDL_SetRenderDrawBlendMode(target_, static_cast<SDL_BlendMode>(mode));
        blendMode_ = mode;
    }
    SDL_SetRenderDrawColor(target_, c.r, c.g, c.b, c.a);
}

void Renderer::fillRect(float x0, float y0, float x1, float y1) {
    // Takes edges in output pixels and clips them to the output. Edges at 1.2 and 3.6 give
    // ceil(0.7) = 1 and ceil(3.1) = 4, so columns 1, 2 and 3 are filled. A rectangle that holds no
    // pixel centre draws nothing.
    int a = std::max(firstPixel(x0), 0), b = std::min(firstPixel(x1), outWidth_);
    int top = std::max(firstPixel(y0), 0), bottom = std::min(firstPixel(y1), outHeight_);
    if (b <= a || bottom <= top) return;
    SDL_Rect r{a, top, b - a, bottom - top};
    SDL_RenderFillRect(target_, &r);
}

void Renderer::drawRect(const DrawCommand& cmd) {
    float x0 = cmd.box.x * scaleX_, y0 = cmd.box.y * scaleY_;
    float x1 = (cmd.box.x + cmd.box.w) * scaleX_, y1 = (cmd.box.y + cmd.box.h) * scaleY_;
    if (cmd.hasFill && cmd.fill.a > 0) {
        setColor(cmd.fill);
        fillRect(x0, y0, x1, y1);
    }
    if (cmd.hasStroke && cmd.stroke.a > 0 && cmd.strokeWidth > 0) {
        // The outline straddles the edge; four bands that never overlap, so a translucent
        // outline has even corners.
        float hx = cmd.strokeWidth * 0.5f * scaleX_, hy = cmd.strokeWidth * 0.5f * scaleY_;
        setColor(cmd.stroke);
        // The prefix o marks the outer edge of the outline and i the inner one. For a box from 0
        // to 10 with a stroke of 2 at scale 1, they run from -1 to 11 and from 1 to 9. The top and
        // bottom bands take the full outer width, and the side bands only the height left between
        // them.
        float ox0 = x0 - hx, oy0 = y0 - hy, ox1 = x1 + hx, oy1 = y1 + hy;
        float ix0 = x0 + hx, iy0 = y0 + hy, ix1 = x1 - hx, iy1 = y1 - hy;
        // When the stroke is thick enough to meet in the middle there is no hole, and the four
        // bands would overlap; one rectangle covers it all.
        if (ix1 <= ix0 || iy1 <= iy0) {
            fillRect(ox0, oy0, ox1, oy1);
            return;
        }
        fillRect(ox0, oy0, ox1, iy0);
        fillRect(ox0, iy1, ox1, oy1);
        fillRect(ox0, iy0, ix0, iy1);
        fillRect(ix1, iy0, ox1, iy1);
    }
}

void Renderer::drawRoundRect(const DrawCommand& cmd) {
    float x0 = cmd.box.x * scaleX_, y0 = cmd.box.y * scaleY_;
    float x1 = (cmd.box.x + cmd.box.w) * scaleX_, y1 = (cmd.box.y + cmd.box.h) * scaleY_;
    // The radius is limited in stage units, before scaling, to half the shorter side. A box of 40
    // x 20 can have at most 10, which makes its short ends round.
    float r = std::clamp(cmd.radius, 0.0f, std::min(cmd.box.w, cmd.box.h) * 0.5f);
    if (cmd.hasFill && cmd.fill.a > 0) {
        setColor(cmd.fill);
        beginPath();
        addRoundRectContour(x0, y0, x1, y1, r * scaleX_, r * scaleY_, false);
        fillPath();
    }
    if (cmd.hasStroke && cmd.stroke.a > 0 && cmd.strokeWidth > 0) {
        float h = cmd.strokeWidth * 0.5f;
        float hx = h * scaleX_, hy = h * scaleY_;
        setColor(cmd.stroke);
        beginPath();
        // The outline is one path made of two contours. Growing the radius by h outside and
        // shrinking it by h inside keeps the band equally thick around the corners: r = 5 with a
        // stroke of 4 gives 7 and 3.
        addRoundRectContour(x0 - hx, y0 - hy, x1 + hx, y1 + hy, (r + h) * scaleX_,
                            (r + h) * scaleY_, false);
        // The inner contour runs the opposite way, so the windings cancel to 0 inside it and leave
        // a hole. If the stroke covers the whole box, the contour is left out and the shape is
        // filled solid.
        if (x1 - x0 > 2 * hx && y1 - y0 > 2 * hy) {
            float ri = std::max(r - h, 0.0f);
            addRoundRectContour(x0 + hx, y0 + hy, x1 - hx, y1 - hy, ri * scaleX_, ri * scaleY_,
                                true);
        }
        fillPath();
    }
}

void Renderer::drawEllipse(const DrawCommand& cmd) {
    float rx = cmd.box.w * 0.5f, ry = cmd.box.h * 0.5f;
    float cx = (cmd.box.x + rx) * scaleX_, cy = (cmd.box.y + ry) * scaleY_;
    if (cmd.hasFill && cmd.fill.a > 0) {
        setColor(cmd.fill);
        fillEllipse(cx, cy, rx * scaleX_, ry * scaleY_);
    }
    if (cmd.hasStroke && cmd.stroke.a > 0 && cmd.strokeWidth > 0) {
        float h = cmd.strokeWidth * 0.5f;
        setColor(cmd.stroke);
        beginPath();
        // The ring is built like the outline of a rounded box: an outer contour, and a reversed
        // inner one that cuts the hole as long as the stroke leaves room for it.
        addEllipseContour(cx, cy, (rx + h) * scaleX_, (ry + h) * scaleY_, false);
        if (rx > h && ry > h)
            addEllipseContour(cx, cy, (rx - h) * scaleX_, (ry - h) * scaleY_, true);
        fillPath();
    }
}

void Renderer::drawPolygon(const DrawCommand& cmd, const DrawList& list) {
    // Two points are enough for an outline, so the fill checks for its third point separately.
    if (cmd.pointCount < 2 || cmd.firstPoint < 0 ||
        static_cast<std::size_t>(cmd.firstPoint + cmd.pointCount) > list.points.size())
        return;
    const platform::Point* pts = list.points.data() + cmd.firstPoint;
    if (cmd.hasFill && cmd.fill.a > 0 && cmd.pointCount >= 3) {
        setColor(cmd.fill);
        beginPath();
        for (int i = 0; i < cmd.pointCount; ++i)
            addContourPoint(pts[i].x * scaleX_, pts[i].y * scaleY_);
        closeContour();
        fillPath();
    }
    if (cmd.hasStroke && cmd.stroke.a > 0 && cmd.strokeWidth > 0) {
        float h = cmd.strokeWidth * 0.5f;
        setColor(cmd.stroke);
        beginPath();
        // The segments and joins go into one path and are filled together, so a translucent
        // outline is blended once even where its pieces overlap. The modulo closes the outline
        // from the last point back to the first.
        for (int i = 0; i < cmd.pointCount; ++i) {
            const auto& a = pts[i];
            const auto& b = pts[(i + 1) % cmd.pointCount];
            addThickSegment(a.x, a.y, b.x, b.y, h);
            // Round joins close the notch a corner would otherwise leave in a thick outline.
            if (h * std::max(scaleX_, scaleY_) > 1.0f)
                addEllipseContour(a.x * scaleX_, a.y * scaleY_, h * scaleX_, h * scaleY_, false);
        }
        fillPath();
    }
}

void Renderer::drawLine(const DrawCommand& cmd, const DrawList& list) {
    if (cmd.pointCount < 2 || cmd.firstPoint < 0 ||
        static_cast<std::size_t>(cmd.firstPoint + cmd.pointCount) > list.points.size())
        return;
    // A line may carry its colour as a stroke or as a fill; the stroke wins when both are set.
    Color c = cmd.hasStroke ? cmd.stroke : cmd.fill;
    if ((!cmd.hasStroke && !cmd.hasFill) || c.a == 0 || cmd.strokeWidth <= 0) return;
    const platform::Point* pts = list.points.data() + cmd.firstPoint;
    float h = cmd.strokeWidth * 0.5f;
    setColor(c);
    beginPath();
    for (int i = 0; i + 1 < cmd.pointCount; ++i) {
        addThickSegment(pts[i].x, pts[i].y, pts[i + 1].x, pts[i + 1].y, h);
        // Joins are added only at inner points, so the two ends of the line stay flat. At a half
        // width of one output pixel or less the notch is too small to be worth a join.
        if (i > 0 && h * std::max(scaleX_, scaleY_) > 1.0f)
            addEllipseContour(pts[i].x * scaleX_, pts[i].y * scaleY_, h * scaleX_, h * scaleY_,
                              false);
    }
    fillPath();
}

// ---- the rasteriser

// A filled ellipse needs no outline: each row's run comes straight from the equation,
// which is exact and, for the many small ellipses of the snow, several times cheaper.
void Renderer::fillEllipse(float cx, float cy, float rx, float ry) {
    // Written as a negated test so that NaN radii are rejected too. Infinite values must not get
    // through either, as they would later be converted to int.
    if (!(rx > 0.0f && ry > 0.0f) || !std::isfinite(cx + cy + rx + ry)) return;
    int rowBegin = std::max(firstPixel(cy - ry), 0), rowEnd = std::min(firstPixel(cy + ry), outHeight_);
    spans_.clear();
    for (int row = rowBegin; row < rowEnd; ++row) {
        // Distance of the row's centre from the ellipse's centre, as a fraction of ry. With both
        // radii 4 and the centre at (10, 10), row 7 gives -2.5 / 4 = -0.625, half = 3.12 and so
        // edges at 6.88 and 13.12, which fill columns 7 to 12.
        float dy = (static_cast<float>(row) + 0.5f - cy) / ry;
        // At the tips a row centre can lie on the curve or just outside it, where the square root
        // would be 0 or undefined.
        if (dy * dy >= 1.0f) continue;
        float half = rx * std::sqrt(1.0f - dy * dy);
        int a = std::max(firstPixel(cx - half), 0), b = std::min(firstPixel(cx + half), outWidth_);
        if (b <= a) continue;
        // A row with the run of the row above grows that rectangle instead.
        if (!spans_.empty()) {
            SDL_Rect& above = spans_.back();
            if (above.x == a && above.w == b - a && above.y + above.h == row) {
                ++above.h;
                continue;
            }
        }
        spans_.push_back(SDL_Rect{a, row, b - a, 1});
    }
    if (!spans_.empty())
        SDL_RenderFillRects(target_, spans_.data(), static_cast<int>(spans_.size()));
}

void Renderer::beginPath() {
    // Clearing keeps the capacity of the buffers, so drawing many shapes does not allocate memory
    // for each of them.
    edges_.clear();
    contour_.clear();
}

void Renderer::addContourPoint(float x, float y) {
    contour_.push_back({x, y});
}

void Renderer::closeContour() {
    std::size_t n = contour_.size();
    // Fewer than three points enclose nothing and add no edge. The modulo supplies the edge from
    // the last point back to the first, so callers don't repeat the first point.
    for (std::size_t i = 0; n >= 3 && i < n; ++i) {
        const auto& a = contour_[i];
        const auto& b = contour_[(i + 1) % n];
        // Level edges are left out: they never cross from one side of a row's centre line to the
        // other, and fillPath divides by an edge's height. The others are stored from top to
        // bottom with their original direction kept in the winding, so (0, 8) to (0, 2) is stored
        // as 2 to 8 with -1.
        if (a.y == b.y || !std::isfinite(a.x + a.y + b.x + b.y)) continue;
        if (a.y < b.y)
            edges_.push_back({a.x, a.y, b.x, b.y, 1});
        else
            edges_.push_back({b.x, b.y, a.x, a.y, -1});
    }
    // The next contour must start empty, and the reversal in the contour builders relies on that,
    // since it turns round everything the buffer holds.
    contour_.clear();
}

void Renderer::addRoundRectContour(float x0, float y0, float x1, float y1, float rx, float ry,
                                   bool reverse) {
    rx = std::clamp(rx, 0.0f, (x1 - x0) * 0.5f);
    ry = std::clamp(ry, 0.0f, (y1 - y0) * 0.5f);
    if (rx <= 0.0f || ry <= 0.0f) {
        addContourPoint(x0, y0);
        addContourPoint(x1, y0);
        addContourPoint(x1, y1);
        addContourPoint(x0, y1);
    } else {
        // A quarter of the segments a full ellipse of this size would get, so corners are as
        // smooth as ellipses.
        int quarter = std::max(curveSegments(std::max(rx, ry)) / 4, 2);
        // Corner centres in the order the angle sweeps them: top-right, bottom-right,
        // bottom-left, top-left.
        const float cxs[4] = {x1 - rx, x1 - rx, x0 + rx, x0 + rx};
        const float cys[4] = {y0 + ry, y1 - ry, y1 - ry, y0 + ry};
        for (int corner = 0; corner < 4; ++corner) {
            for (int i = 0; i <= quarter; ++i) {
                // Each corner sweeps a quarter turn, the first from -90 to 0 degrees: it starts at
                // (x1 - rx, y0) on the top edge and ends at (x1, y0 + ry) on the right one. With y
                // pointing down this goes clockwise on screen. The straight sides need no points
                // of their own, as they join the end of one corner to the start of the next.
                float angle = std::numbers::pi_v<float> * 0.5f *
                              (static_cast<float>(corner) - 1.0f +
                               static_cast<float>(i) / static_cast<float>(quarter));
                addContourPoint(cxs[corner] + rx * std::cos(angle),
                                cys[corner] + ry * std::sin(angle));
            }
        }
    }
    if (reverse) std::reverse(contour_.begin(), contour_.end());
    closeContour();
}

void Renderer::addEllipseContour(float cx, float cy, float rx, float ry, bool reverse) {
    if (rx <= 0.0f || ry <= 0.0f) return;
    // The larger radius sets the segment count, so the flatter parts of a long ellipse are smooth
    // as well.
    int n = curveSegments(std::max(rx, ry));
    for (int i = 0; i < n; ++i) {
        float angle =
            2.0f * std::numbers::pi_v<float> * static_cast<float>(i) / static_cast<float>(n);
        addContourPoint(cx + rx * std::cos(angle), cy + ry * std::sin(angle));
    }
    if (reverse) std::reverse(contour_.begin(), contour_.end());
    closeContour();
}

// A segment in stage coordinates widened to a quadrilateral in output pixels, wound the
// same way as the ellipses so overlapping pieces of one outline merge under non-zero.
void Renderer::addThickSegment(float ax, float ay, float bx, float by, float halfWidth) {
    float dx = bx - ax, dy = by - ay;
    float len = std::sqrt(dx * dx + dy * dy);
    // A segment of no length has no direction, and dividing by it would give NaN corners.
    if (len <= 0.0f) return;
    // (nx, ny) is the normal, halfWidth long. From (0, 0) to (10, 0) with halfWidth 2 it is (0,
    // 2), and the corners are (0, -2), (10, -2), (10, 2) and (0, 2). Widening happens in stage
    // units and scaling afterwards, so a line is stretched like the other shapes when the two
    // scales differ.
    float nx = -dy / len * halfWidth, ny = dx / len * halfWidth;
    addContourPoint((ax - nx) * scaleX_, (ay - ny) * scaleY_);
    addContourPoint((bx - nx) * scaleX_, (by - ny) * scaleY_);
    addContourPoint((bx + nx) * scaleX_, (by + ny) * scaleY_);
    addContourPoint((ax + nx) * scaleX_, (ay + ny) * scaleY_);
    closeContour();
}

void Renderer::fillPath() {
    if (edges_.empty()) return;
    // Sorting by the upper end lets the row loop take in edges with one index that only moves
    // forward.
    std::sort(edges_.begin(), edges_.end(),
              [](const Edge& a, const Edge& b) { return a.y0 < b.y0; });
    float minY = edges_.front().y0, maxY = minY;
    for (const Edge& e : edges_) maxY = std::max(maxY, e.y1);
    // Rows outside the output are never visited. Edges that begin above it are taken in together
    // at the first visible row.
    int rowBegin = std::max(firstPixel(minY), 0), rowEnd = std::min(firstPixel(maxY), outHeight_);

    spans_.clear();
    active_.clear();
    std::size_t next = 0;
    // Rows whose runs repeat the row above grow the rectangles above instead, so the
    // straight parts of a shape cost one rectangle rather than one per row.
    std::size_t groupStart = 0, groupSize = 0;  // the previous row's runs in spans_
    for (int row = rowBegin; row < rowEnd; ++row) {
        float yc = static_cast<float>(row) + 0.5f;
        // An edge counts for a row when y0 <= yc < y1. The half-open range makes a corner count
        // once: if one edge ends at 5.5 and the next begins there, row 5 drops the first and takes
        // the second, so the winding stays balanced.
        while (next < edges_.size() && edges_[next].y0 <= yc)
            active_.push_back(static_cast<int>(next++));
        std::erase_if(active_, [&](int i) { return edges_[static_cast<std::size_t>(i)].y1 <= yc; });

        crossings_.clear();
        for (int i : active_) {
            const Edge& e = edges_[static_cast<std::size_t>(i)];
            if (e.y0 > yc) continue;
            // How far down the edge the row's centre lies, from 0 to 1, which gives the x where
            // the two cross. The division is sound because closeContour keeps no level edges.
            float t = (yc - e.y0) / (e.y1 - e.y0);
            crossings_.push_back({e.x0 + (e.x1 - e.x0) * t, e.winding});
        }
        std::sort(crossings_.begin(), crossings_.end(),
                  [](const Crossing& a, const Crossing& b) { return a.x < b.x; });

        // A run lasts while the winding is not 0. An outline from -1 to 11 with a reversed hole
        // from 1 to 9 crosses as -1, +1, -1, +1, so the sum goes -1, 0, -1, 0 and gives two runs.
        // Two overlapping pieces wound the same way go -1, -2, -1, 0 and give a single run.
        int winding = 0;
        float spanStart = 0;
        for (const Crossing& c : crossings_) {
            int before = winding;
            winding += c.winding;
            if (before == 0 && winding != 0) {
                spanStart = c.x;
            } else if (before != 0 && winding == 0) {
                // Rounding both ends by the pixel-centre rule can leave a sliver with no columns,
                // which is dropped.
                int a = std::max(firstPixel(spanStart), 0),
                    b = std::min(firstPixel(c.x), outWidth_);
                if (b > a) spans_.push_back(SDL_Rect{a, row, b - a, 1});
            }
        }
        // The previous row's runs are the last ones in spans_ before this row adds its own, so
        // this row begins where that group ends. Both branches below keep it that way.
        std::size_t rowStart = groupStart + groupSize, rowSize = spans_.size() - rowStart;
        bool repeats = rowSize == groupSize && rowSize > 0;
        for (std::size_t i = 0; repeats && i < rowSize; ++i) {
            const SDL_Rect& above = spans_[groupStart + i];
            const SDL_Rect& here = spans_[rowStart + i];
            repeats = above.x == here.x && above.w == here.w && above.y + above.h == row;
        }
        // The row's own runs are taken off again and the group above gets one row taller, staying
        // the group to compare with. A straight-sided box of 100 rows ends up as one rectangle.
        if (repeats) {
            spans_.resize(rowStart);
            for (std::size_t i = 0; i < groupSize; ++i) ++spans_[groupStart + i].h;
        } else {
            groupStart = rowStart;
            groupSize = rowSize;
        }
    }
    if (!spans_.empty())
        SDL_RenderFillRects(target_, spans_.data(), static_cast<int>(spans_.size()));
}

// ---- text

namespace {
// Lines break only at spaces, never inside a word (as the page breaks them): a text with a
// word wider than its box stays on one line, which the legibility test reports.
bool everyWordFits(TTF_Font* f, const std::string& text, int width) {
    std::string word;
    for (std::size_t start = 0; start <= text.size();) {
        // After the last space find gives npos, which min turns into the end of the text; start
        // then steps past the end and the loop stops. Consecutive spaces give empty words, which
        // need no room.
        std::size_t end = std::min(text.find(' ', start), text.size());
        word.assign(text, start, end - start);
        int w = 0;
        if (!word.empty() && (TTF_SizeUTF8(f, word.c_str(), &w, nullptr) != 0 || w > width)) return false;
        start = end + 1;
    }
    return true;
}

// A text that cannot be measured is reported as wider than any box, so it never counts as fitting.
int widthOf(TTF_Font* f, const std::string& text) {
    int w = 0;
    return TTF_SizeUTF8(f, text.c_str(), &w, nullptr) == 0 ? w : std::numeric_limits<int>::max();
}

// How many lines `text` takes when its words are laid greedily into lines of `width`,
// as the font library wraps them; 0 when a line is wider than `width` anyway.
int wrappedLineCount(TTF_Font* f, const std::string& text, int width) {
    std::string line, next;
    int lines = 1;
    for (std::size_t start = 0; start <= text.size();) {
        std::size_t end = std::min(text.find(' ', start), text.size());
        next = line;
        if (!next.empty()) next += ' ';
        next.append(text, start, end - start);
        // With words 20 wide, a space of 5 and a width of 50, "aa bb" takes 45 and stays on one
        // line; adding "cc" would make 70, so "cc" starts a second line and the result is 2. A
        // first word is placed without this test, since a break before it would gain nothing.
        if (!line.empty() && widthOf(f, next) > width) {
            ++lines;
            line.assign(text, start, end - start);
        } else {
            line.swap(next);
        }
        // Only a word too wide by itself can get here, and no wrapping would make it fit.
        if (widthOf(f, line) > width) return 0;
        start = end + 1;
    }
    return lines;
}
}  // namespace

TTF_Font* Renderer::font(int pixelSize, bool bold) {
    FontKey key{pixelSize, bold};
    // An open font is kept for its size and weight until the destructor, so the sizes tried for
    // grown text are opened once each.
    if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
    TTF_Font* f = TTF_OpenFont((bold ? fontFiles_.bold : fontFiles_.regular).c_str(), pixelSize);
    if (!f && bold) {
        // A missing bold file is replaced by the regular one with SDL_ttf's bold style. This is a
        // separate handle stored under the bold key, so regular text of the same size keeps its
        // own style.
        f = TTF_OpenFont(fontFiles_.regular.c_str(), pixelSize);
        if (f) TTF_SetFontStyle(f, TTF_STYLE_BOLD);
    }
    if (!f) {
        if (!fontFailureLogged_ && log_)
            log_(std::string("font ") + (bold ? fontFiles_.bold : fontFiles_.regular) +
                 " could not be opened: " + TTF_GetError() + "; text is not drawn");
        // Failures are not cached, so the file is tried again at the next request, but the log
        // gets one line in the life of the Renderer.
        fontFailureLogged_ = true;
        return nullptr;
    }
    fonts_.emplace(key, f);
    return f;
}

SDL_Surface* Renderer::setText(const DrawCommand& cmd, const TextKeyView& key, int pixelSize, int& lines) {
    TTF_Font* f = font(pixelSize, cmd.bold);
    if (!f) return nullptr;
    // Text is set opaque. Its alpha is applied when the texture is drawn, so a fade needs no new
    // texture.
    const SDL_Color colour{cmd.fill.r, cmd.fill.g, cmd.fill.b, 255};
    const bool multiline = cmd.text->find('\n') != std::string::npos;
    // Wrapping needs a box that allows it, a text too wide for one line, and words that each fit.
    // Otherwise the text stays on one line, even if that sticks out of its box.
    const bool wraps = key.wrapWidth > 0 && widthOf(f, *cmd.text) > key.wrapWidth &&
                       everyWordFits(f, *cmd.text, key.wrapWidth);
    SDL_Surface* surface = nullptr;
    if (multiline || wraps) {
        TTF_SetFontWrappedAlign(f, key.align == TextAlign::Center  ? TTF_WRAPPED_ALIGN_CENTER
                                   : key.align == TextAlign::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                                   : TTF_WRAPPED_ALIGN_LEFT);
        // A wrap width of 0 tells SDL_ttf to break only at newlines.
        surface = TTF_RenderUTF8_Blended_Wrapped(f, cmd.text->c_str(), colour,
                                                 wraps ? static_cast<Uint32>(key.wrapWidth) : 0);
    } else {
        surface = TTF_RenderUTF8_Blended(f, cmd.text->c_str(), colour);
    }
    if (!surface) return nullptr;
    const int skip = std::max(TTF_FontLineSkip(f), 1);
    // The count is read from the finished surface by rounding its height to whole line steps: with
    // a step of 20, a height of 45 gives (45 + 10) / 20 = 2. Rounding is needed because the height
    // need not be an exact multiple of the step.
    lines = std::max(1, (surface->h + skip / 2) / skip);
    return surface;
}

// A cheap check by measuring alone, before any glyphs are drawn. It has to choose between
// newlines, one line and wrapping as setText does, or it would rule out sizes that setText could
// use.
bool Renderer::linesFit(const DrawCommand& cmd, const TextKeyView& key, int pixelSize) {
    TTF_Font* f = font(pixelSize, cmd.bold);
    if (!f) return false;
    int lines = 0;
    if (cmd.text->find('\n') != std::string::npos) {
        std::string line;
        for (std::size_t start = 0; start <= cmd.text->size(); ++lines) {
            std::size_t end = std::min(cmd.text->find('\n', start), cmd.text->size());
            line.assign(*cmd.text, start, end - start);
            if (widthOf(f, line) > key.fitWidth) return false;
            start = end + 1;
        }
    } else if (widthOf(f, *cmd.text) <= key.fitWidth) {
        lines = 1;
    } else if (key.wrapWidth > 0) {
        lines = wrappedLineCount(f, *cmd.text, key.wrapWidth);
    }
    // lines stays 0 when a single line is too wide and may not wrap, or when a word is too wide,
    // and then the size is refused. Height is judged by font size rather than line step: two lines
    // in a fitHeight of 48 allow sizes up to 24.
    return lines > 0 && lines * pixelSize <= key.fitHeight;
}

const Renderer::TextEntry* Renderer::textEntry(const DrawCommand& cmd) {
    if (!cmd.text || cmd.text->empty()) return nullptr;
    // Glyphs are set at their final height in output pixels rather than scaled later: a size of 16
    // on an output 720 high (scale 1.5) is set at 24. A resized window therefore leads to new
    // keys, and the old textures age out.
    int pixelSize = static_cast<int>(std::lround(cmd.fontSize * scaleY_));
    if (pixelSize < 1) return nullptr;
    pixelSize = std::min(pixelSize, kMaxFontPixels);
    bool multiline = cmd.text->find('\n') != std::string::npos;
    // A line too long for a box that holds two lines or more wraps at its spaces to the
    // box's width (a translation is often longer than the English the box was drawn for).
    // The box is judged at the text's own size, so a grown text wraps where it would.
    int wrapWidth = !multiline && cmd.box.h + 1 >= 2 * cmd.fontSize
                        ? static_cast<int>(std::floor(cmd.box.w * scaleY_))
                        : 0;
    // Using Left for all single lines lets one texture serve the same words wherever they are
    // aligned.
    TextAlign align = multiline || wrapWidth > 0 ? cmd.align : TextAlign::Left;  // single lines align by placement
    // Alpha is left out of the key on purpose, as drawText applies it to the shared texture.
    std::uint32_t rgb = std::uint32_t{cmd.fill.r} << 16 | std::uint32_t{cmd.fill.g} << 8 | cmd.fill.b;
    TextKeyView view{*cmd.text, pixelSize, cmd.bold, align, rgb, wrapWidth};
    if (cmd.textGrowth > 1) {
        // Growth takes part only if it gives at least one whole pixel more. Otherwise the view
        // stays that of plain text and shares its cache entry.
        int grown = std::min(static_cast<int>(std::lround(cmd.fontSize * cmd.textGrowth * scaleY_)), kMaxFontPixels);
        if (grown > pixelSize) {
            view.grownPixelSize = grown;
            // Glyphs are set at the vertical scale, so the box is measured in that scale too.
            view.fitWidth = static_cast<int>(std::floor(cmd.box.w * scaleY_));
            // The small addition keeps a product that lands just below a whole number, such as
            // 47.9999 for 48, from losing a pixel.
            view.fitHeight = static_cast<int>(std::floor(cmd.box.h * scaleY_ + 0.001f));
        }
    }

    auto it = textCache_.find(view);
    if (it == textCache_.end()) {
        // The largest size whose lines fit, down to the text's own size, which it keeps
        // whether it fits or not. Measuring first leaves out the sizes that cannot fit;
        // the set lines decide, since only they are what shows.
        SDL_Surface* surface = nullptr;
        int shownSize = pixelSize, lines = 1;
        // With an own size of 16 and a grown size of 24, this tries 24 down to 17 and stops at the
        // first that fits; 16 is left to the fallback below. The search is costly, but the cache
        // limits it to the first use of a key.
        for (int size = view.grownPixelSize; size > pixelSize && !surface; --size) {
            if (!linesFit(cmd, view, size)) continue;
            surface = setText(cmd, view, size, lines);
            if (surface && (surface->w > view.fitWidth || lines * size > view.fitHeight)) {
                SDL_FreeSurface(surface);
                surface = nullptr;
            }
            if (surface) shownSize = size;
        }
        if (!surface) {
            shownSize = pixelSize;
            surface = setText(cmd, view, pixelSize, lines);
        }
        if (!surface) return nullptr;
        // The texture holds its own copy of the pixels. The surface can be freed as soon as the
        // entry has taken its width and height.
        SDL_Texture* texture = SDL_CreateTextureFromSurface(target_, surface);
        TextEntry entry{texture, surface->w, surface->h, frame_, lines, shownSize};
        SDL_FreeSurface(surface);
        // Nothing is cached on failure, so the next request for this text tries again.
        if (!texture) return nullptr;
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        ++texturesCreated_;
        // The key keeps the requested sizes, not the size finally shown. The next lookup is built
        // from the command alone and could not know the outcome of the search.
        it = textCache_
                 .emplace(TextKey{*cmd.text, pixelSize, cmd.bold, align, rgb, wrapWidth, view.grownPixelSize,
                                  view.fitWidth, view.fitHeight},
                          entry)
                 .first;
    }
    // Measuring refreshes the stamp as well as drawing, so a text that is only measured also stays
    // cached.
    it->second.lastUsed = frame_;
    return &it->second;
}

SDL_FRect Renderer::textDestination(const DrawCommand& cmd, const TextEntry& entry) const {
    // The glyphs are rasterised at the vertical scale; a wider or narrower window
    // stretches them like the rest of the stage.
    float w = static_cast<float>(entry.width) * scaleX_ / scaleY_;
    // The height needs no scaling, as the glyphs were set at the vertical scale. On a 1600 x 480
    // output the scales are 2 and 1, so a texture 100 wide is drawn 200 wide at its own height.
    float h = static_cast<float>(entry.height);
    float boxX = cmd.box.x * scaleX_, boxW = cmd.box.w * scaleX_;
    float x = cmd.align == TextAlign::Center  ? boxX + (boxW - w) * 0.5f
              : cmd.align == TextAlign::Right ? boxX + boxW - w
                                              : boxX;
    // The block is centred in the box's height. If it is taller than the box, it sticks out
    // equally above and below.
    float y = cmd.box.y * scaleY_ + (cmd.box.h * scaleY_ - h) * 0.5f;
    // A whole-pixel y lines the texture's rows up with the output's rows, so they are not smeared
    // over two. For x this is done only with left-aligned text; centred and right-aligned text
    // keeps its fraction.
    SDL_FRect dest{x, std::round(y), w, h};
    if (cmd.align == TextAlign::Left) dest.x = std::round(dest.x);
    return dest;
}

void Renderer::drawText(const DrawCommand& cmd) {
    if (!cmd.hasFill || cmd.fill.a == 0) return;
    const TextEntry* entry = textEntry(cmd);
    if (!entry) return;
    SDL_FRect dest = textDestination(cmd, *entry);
    // The texture is shared by texts that differ only in alpha, so the value is set before every
    // copy.
    SDL_SetTextureAlphaMod(entry->texture, cmd.fill.a);
    SDL_RenderCopyF(target_, entry->texture, nullptr, &dest);
}

void Renderer::refreshScale() {
    // The size is read afresh because the output may have been resized. On a 1600 x 720 output the
    // 800 x 480 stage gets scales of 2 and 1.5.
    SDL_GetRendererOutputSize(target_, &outWidth_, &outHeight_);
    scaleX_ = static_cast<float>(outWidth_) / platform::Stage::kWidth;
    scaleY_ = static_cast<float>(outHeight_) / platform::Stage::kHeight;
}

// The count comes from the set text, so asking for it may create the texture, which a later draw
// then reuses. The scale is refreshed first because this may be called before the first draw or
// after a resize.
int Renderer::textLines(const DrawCommand& cmd) {
    refreshScale();
    const TextEntry* entry = textEntry(cmd);
    return entry ? entry->lines : 0;
}

float Renderer::shownFontSize(const DrawCommand& cmd) {
    refreshScale();
    const TextEntry* entry = textEntry(cmd);
    // Converts back to stage units, so a text set at 24 pixels at scale 1.5 reports 16. The result
    // can differ slightly from the command's size, since glyphs are set at whole pixels.
    return entry && scaleY_ > 0 ? static_cast<float>(entry->pixelSize) / scaleY_ : 0.0f;
}

platform::Rect Renderer::textBounds(const DrawCommand& cmd) {
    refreshScale();
    const TextEntry* entry = textEntry(cmd);
    if (!entry) return {};
    // Uses the same placement as drawText, so the bounds include its rounding and match what is
    // drawn.
    SDL_FRect dest = textDestination(cmd, *entry);
    return {dest.x / scaleX_, dest.y / scaleY_, dest.w / scaleX_, dest.h / scaleY_};
}

// ---- pictures

const Renderer::PictureEntry& Renderer::pictureEntry(const platform::Picture& picture) {
    // The key is the path alone, so pictures with the same file share one texture. Failures are
    // stored too, as entries without a texture, so a broken file is decoded and logged only once.
    if (auto it = pictures_.find(picture.path); it != pictures_.end()) return it->second;
    PictureEntry entry;
    std::string why;
    SDL_Surface* surface = IMG_Load(picture.path.c_str());
    if (!surface) {
        why = IMG_GetError();
    } else if (surface->w > platform::kMaxPictureSide || surface->h > platform::kMaxPictureSide) {
        // Its header promised less: the file is not what the art library checked.
        why = "it decodes to " + std::to_string(surface->w) + " x " + std::to_string(surface->h) +
              " pixels, above the " + std::to_string(platform::kMaxPictureSide) + " allowed";
    } else if (!(entry.texture = SDL_CreateTextureFromSurface(target_, surface))) {
        why = SDL_GetError();
    }
    if (entry.texture) {
        Uint32 format = 0;
        // If the format cannot be queried the picture counts as not opaque, which costs a little
        // time but still draws correctly.
        entry.opaque = SDL_QueryTexture(entry.texture, &format, nullptr, nullptr, nullptr) == 0 &&
                       !SDL_ISPIXELFORMAT_ALPHA(format);
        SDL_SetTextureScaleMode(entry.texture, SDL_ScaleModeLinear);
        ++pictureTexturesCreated_;
    } else if (log_) {
        log_(picture.source + ": symbol \"" + picture.symbol + "\": picture \"" + picture.file +
             "\" cannot be decoded (" + (why.empty() ? "no reason given" : why) +
             "); a placeholder box is drawn in its place");
    }
    if (surface) SDL_FreeSurface(surface);
    return pictures_.emplace(picture.path, entry).first->second;
}

void Renderer::drawPicture(const DrawCommand& cmd) {
    // An empty box is skipped before the picture is looked up, and so is zero alpha below, so a
    // picture that has never been visible is not loaded.
    if (!cmd.picture || cmd.box.w == 0 || cmd.box.h == 0) return;
    // Clamping comes first because the result has to fit in a byte; an alpha of 0.5 becomes 128.
    auto alpha = static_cast<std::uint8_t>(std::lround(std::clamp(cmd.alpha, 0.0f, 1.0f) * 255));
    if (alpha == 0) return;
    const PictureEntry& entry = pictureEntry(*cmd.picture);
    if (!entry.texture) {
        drawPicturePlaceholder(cmd, alpha);
        return;
    }
    // A clip scaled by a negative factor shows its picture mirrored.
    int flip = (cmd.box.w < 0 ? SDL_FLIP_HORIZONTAL : 0) | (cmd.box.h < 0 ? SDL_FLIP_VERTICAL : 0);
    // SDL gets the left and top edges with a positive size, and the mirroring goes into the flip
    // flags. A box at x = 100 with a width of -40 is drawn from 60 to 100, flipped.
    SDL_FRect dest{std::min(cmd.box.x, cmd.box.x + cmd.box.w) * scaleX_,
                   std::min(cmd.box.y, cmd.box.y + cmd.box.h) * scaleY_, std::abs(cmd.box.w) * scaleX_,
                   std::abs(cmd.box.h) * scaleY_};
    // Blending an opaque picture drawn at full alpha would only cost time.
    SDL_SetTextureBlendMode(entry.texture, entry.opaque && alpha == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    // Like the blend mode, this is kept by the shared texture, so it is set for each copy or the
    // last picture's alpha would carry over.
    SDL_SetTextureAlphaMod(entry.texture, alpha);
    SDL_RenderCopyExF(target_, entry.texture, nullptr, &dest, 0.0, nullptr, static_cast<SDL_RendererFlip>(flip));
}

void Renderer::drawPicturePlaceholder(const DrawCommand& cmd, std::uint8_t alpha) {
    DrawCommand box = cmd;
    // A mirrored box is turned into one with positive sides first, since drawRect finds no pixels
    // in a negative one.
    box.box = {std::min(cmd.box.x, cmd.box.x + cmd.box.w), std::min(cmd.box.y, cmd.box.y + cmd.box.h),
               std::abs(cmd.box.w), std::abs(cmd.box.h)};
    box.hasFill = box.hasStroke = true;
    box.fill = Color{128, 128, 128, alpha};
    box.stroke = Color{40, 40, 40, alpha};
    box.strokeWidth = 2;
    drawRect(box);
    const platform::Rect& r = box.box;
    setColor(box.stroke);
    beginPath();
    // Both diagonals go into one path, so a translucent cross is not darker where they meet. The
    // half width of 1 matches the frame's stroke of 2.
    addThickSegment(r.x, r.y, r.x + r.w, r.y + r.h, 1);
    addThickSegment(r.x + r.w, r.y, r.x, r.y + r.h, 1);
    fillPath();
}

void Renderer::evictText() {
    for (auto it = textCache_.begin(); it != textCache_.end();) {
        // lastUsed is copied from frame_, which only grows, so the difference cannot wrap below 0.
        // A text last used in frame 10 outlives the sweep at 90 and goes at 120, when its age is
        // 110.
        if (frame_ - it->second.lastUsed > kIdleFramesBeforeEviction) {
            SDL_DestroyTexture(it->second.texture);
            it = textCache_.erase(it);
        } else {
            ++it;
        }
    }
    // If entries still in recent use exceed the limit, the least recently used go first: 258
    // entries lose two. An evicted text is simply set again when it is next needed.
    while (textCache_.size() > kMaxTextEntries) {
        auto oldest = std::min_element(
            textCache_.begin(), textCache_.end(),
            [](const auto& a, const auto& b) { return a.second.lastUsed < b.second.lastUsed; });
        SDL_DestroyTexture(oldest->second.texture);
        textCache_.erase(oldest);
    }
}

}  // namespace escape::app
