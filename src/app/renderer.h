// Draws a DrawList with an SDL_Renderer: the 800 x 480 stage stretched to the output
// on each axis separately, anchored top-left, never letterboxed.
//
// Every filled or outlined shape goes through one scanline rasteriser (non-zero
// winding) that emits horizontal spans, so concave polygons fill correctly, outlines
// and thick lines never blend a pixel twice, and the software renderer (headless runs,
// tests) needs no temporary surfaces. Text goes through SDL_ttf into cached textures;
// pictures are decoded with SDL_image into textures made once per file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include <SDL.h>
#include <SDL_ttf.h>

#include "platform/art.h"
#include "platform/draw_list.h"

namespace escape::app {

using LogFunction = std::function<void(std::string_view)>;

struct FontFiles {
    std::string regular;  // TrueType file for plain text
    std::string bold;     // TrueType file for bold text; the regular one made bold if it fails
};

// The fonts that ship in `assetDir`/fonts.
FontFiles fontFilesIn(const std::string& assetDir);
// The fonts of the art folder this program finds by itself (app/asset_paths.h).
FontFiles defaultFontFiles();

class Renderer {
  public:
    // Draws into `target`, which the caller owns and keeps alive longer than this.
    Renderer(SDL_Renderer* target, FontFiles fonts, LogFunction log = {});
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Clears the output to `background` and draws the list, bottom first.
    void draw(const platform::DrawList& list, platform::Color background = {0, 0, 0, 255});
    // Writes what has been drawn so far (call before presenting) as an RGB PNG.
    // Writes the picture on screen as a PNG file; false (with the reason in `why`, if
    // given, and in the log) when it could not be written whole: a full disk included,
    // which only shows when the file is closed.
    bool savePng(const std::string& path, std::string* why = nullptr) const;

    // Cached text textures; a steady frame neither adds nor creates any.
    std::size_t textCacheSize() const { return textCache_.size(); }
    // Text textures made since construction (a cache miss each).
    std::uint64_t textTexturesCreated() const { return texturesCreated_; }
    std::size_t openFonts() const { return fonts_.size(); }
    // Picture files met so far, decoded or not: the art names a fixed set, so they are kept.
    std::size_t pictureCacheSize() const { return pictures_.size(); }
    // Picture textures made since construction; each file is decoded once.
    std::uint64_t pictureTexturesCreated() const { return pictureTexturesCreated_; }

    // Where a text command's glyphs land on the stage (the box of the set line or lines
    // as the font measures them, placed as drawText places them); empty when it cannot
    // be set. Lets callers check that a text fits its box with the shipped font.
    platform::Rect textBounds(const platform::DrawCommand& cmd);
    // How many lines the text is set in: its own, or more where it wraps to its box.
    int textLines(const platform::DrawCommand& cmd);
    // The size the text is set at, in stage pixels: its own, or larger where the player's
    // text size lets it grow and its lines still fit the box; 0 when it cannot be set.
    float shownFontSize(const platform::DrawCommand& cmd);

  private:
    struct TextKey {
        std::string text;
        int pixelSize = 0;  // font size in output pixels
        bool bold = false;
        platform::TextAlign align = platform::TextAlign::Left;  // matters for multi-line text
        std::uint32_t rgb = 0;  // the glyphs' colour, 0xRRGGBB
        int wrapWidth = 0;      // output pixels a line too long wraps at; 0: the box holds one line
        // A text that may grow: the largest size it may take and the box its lines must fit,
        // in output pixels; all 0 for a text that keeps its size.
        int grownPixelSize = 0;
        int fitWidth = 0, fitHeight = 0;
    };
    struct TextKeyView {
        std::string_view text;
        int pixelSize = 0;
        bool bold = false;
        platform::TextAlign align = platform::TextAlign::Left;
        std::uint32_t rgb = 0;
        int wrapWidth = 0;
        int grownPixelSize = 0;
        int fitWidth = 0, fitHeight = 0;
    };
    struct TextKeyLess {
        using is_transparent = void;
        template <class A, class B>
        bool operator()(const A& a, const B& b) const;
    };
    struct TextEntry {
        // Glyphs in their colour: a colour applied per draw would send every software
        // blit through SDL's slowest path. Alpha is applied per draw.
        SDL_Texture* texture = nullptr;
        int width = 0, height = 0;       // texture size in output pixels
        std::uint64_t lastUsed = 0;      // frame number of its last draw
        int lines = 1;                   // lines it is set in
        int pixelSize = 0;               // the size it is set at, in output pixels
    };
    struct PictureEntry {
        SDL_Texture* texture = nullptr;  // null: the file could not be decoded; a placeholder shows
        bool opaque = false;             // no alpha channel: drawn at full alpha without blending
    };
    struct FontKey {
        int pixelSize = 0;
        bool bold = false;
        bool operator<(const FontKey& o) const {
            return pixelSize != o.pixelSize ? pixelSize < o.pixelSize : bold < o.bold;
        }
    };
    // A crossing of a scanline with an outline edge.
    struct Crossing {
        float x = 0;
        int winding = 0;  // +1 edge going down, -1 going up
    };
    struct Edge {
        float x0, y0, x1, y1;  // output pixels, y0 < y1
        int winding;
    };

    void setColor(platform::Color c);
    void fillRect(float x0, float y0, float x1, float y1);
    void drawRect(const platform::DrawCommand& cmd);
    void drawRoundRect(const platform::DrawCommand& cmd);
    void drawEllipse(const platform::DrawCommand& cmd);
    void drawPolygon(const platform::DrawCommand& cmd, const platform::DrawList& list);
    void drawLine(const platform::DrawCommand& cmd, const platform::DrawList& list);
    void drawText(const platform::DrawCommand& cmd);
    void drawPicture(const platform::DrawCommand& cmd);
    // A crossed grey box where a picture that cannot be decoded belongs, so the gap shows.
    void drawPicturePlaceholder(const platform::DrawCommand& cmd, std::uint8_t alpha);
    // The picture's texture, decoded on first use; a failure is logged once.
    const PictureEntry& pictureEntry(const platform::Picture& picture);
    // The cached texture of the command's text, made on first use; null when it cannot be set.
    const TextEntry* textEntry(const platform::DrawCommand& cmd);
    // The command's text set at `pixelSize` in its colour, with its line count; null when
    // it cannot be set.
    SDL_Surface* setText(const platform::DrawCommand& cmd, const TextKeyView& key, int pixelSize, int& lines);
    // Whether the text's lines, set at `pixelSize` as setText sets them, would fit the
    // key's box: measured without drawing, so only the sizes that fit are set.
    bool linesFit(const platform::DrawCommand& cmd, const TextKeyView& key, int pixelSize);
    void refreshScale();
    SDL_FRect textDestination(const platform::DrawCommand& cmd, const TextEntry& entry) const;
    // Limits drawing to the command's window, or lifts the limit.
    void applyClip(const platform::DrawCommand& cmd);

    // Outline building, in output pixels. Each contour is closed implicitly.
    void beginPath();
    void addContourPoint(float x, float y);
    void closeContour();
    void addRoundRectContour(float x0, float y0, float x1, float y1, float rx, float ry,
                             bool reverse);
    void addEllipseContour(float cx, float cy, float rx, float ry, bool reverse);
    void addThickSegment(float ax, float ay, float bx, float by, float halfWidth);
    // Fills everything added since beginPath() with the current colour.
    void fillPath();
    // Fills an ellipse (output pixels) with the current colour, without an outline path.
    void fillEllipse(float cx, float cy, float rx, float ry);

    TTF_Font* font(int pixelSize, bool bold);
    void evictText();

    SDL_Renderer* target_;
    FontFiles fontFiles_;
    LogFunction log_;
    float scaleX_ = 1, scaleY_ = 1;  // output pixels per stage pixel
    int outWidth_ = 0, outHeight_ = 0;
    std::uint64_t frame_ = 0;
    std::uint64_t texturesCreated_ = 0;
    std::uint64_t pictureTexturesCreated_ = 0;
    bool fontFailureLogged_ = false;
    int blendMode_ = -1;  // the target's current draw blend mode, -1 before the first set

    std::map<FontKey, TTF_Font*> fonts_;
    std::map<TextKey, TextEntry, TextKeyLess> textCache_;
    std::map<std::string, PictureEntry, std::less<>> pictures_;  // by the file's path

    // Scratch buffers kept between frames so a steady frame allocates nothing.
    std::vector<Edge> edges_;
    std::vector<Crossing> crossings_;
    std::vector<int> active_;      // indices into edges_ crossing the current scanline
    std::vector<SDL_Rect> spans_;  // one-pixel-high runs handed to SDL_RenderFillRects
    std::vector<platform::Point> contour_;
    std::vector<platform::Point> linePoints_;
};

}  // namespace escape::app
