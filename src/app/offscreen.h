// A canvas in memory for the headless runner and the tests: SDL's software renderer on
// a surface. It needs no video driver and no display, only SDL_ttf for text.
#pragma once

#include <memory>
#include <string>

#include "app/renderer.h"
#include "platform/art.h"
#include "platform/draw_list.h"

namespace escape::app {

class OffscreenCanvas {
  public:
    // `width` x `height` output pixels; the 800 x 480 stage is stretched onto them.
    explicit OffscreenCanvas(FontFiles fonts = defaultFontFiles(), int width = 800,
                             int height = 480, LogFunction log = {});
    ~OffscreenCanvas();
    OffscreenCanvas(const OffscreenCanvas&) = delete;
    OffscreenCanvas& operator=(const OffscreenCanvas&) = delete;

    // False when the surface or renderer could not be made; error() says why.
    bool ok() const { return renderer_ != nullptr; }
    const std::string& error() const { return error_; }

    // Draws the list over a cleared canvas; false when the canvas is not ok().
    bool render(const platform::DrawList& list, platform::Color background = {0, 0, 0, 255});
    bool savePng(const std::string& path, std::string* why = nullptr) const;
    // The colour at output pixel (x, y); transparent black outside the canvas.
    platform::Color pixel(int x, int y) const;

    int width() const { return width_; }
    int height() const { return height_; }
    // Null when the canvas is not ok().
    Renderer* renderer() { return renderer_.get(); }

  private:
    int width_, height_;
    bool ttfStarted_ = false;
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* sdlRenderer_ = nullptr;
    std::unique_ptr<Renderer> renderer_;
    std::string error_;
};

}  // namespace escape::app
