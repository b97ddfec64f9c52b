/*
 * Builds a software-rendered canvas in stages: SDL_ttf, the surface, the SDL renderer over it,
 * then the Renderer. The first stage that fails ends the constructor and leaves its reason in
 * error_, so a null renderer_ is the one sign of failure, and render and savePng test it first.
 * Drawing goes through the Renderer into surface_, whose memory pixel() reads directly.
 */
#include "app/offscreen.h"

#include <cstring>

namespace escape::app {

OffscreenCanvas::OffscreenCanvas(FontFiles fonts, int width, int height, LogFunction log)
    : width_(width), height_(height) {
    // TTF_Init counts its callers, so a window and a canvas may both hold it.
    if (TTF_Init() != 0) {
        error_ = std::string("SDL_ttf could not start: ") + TTF_GetError();
        return;
    }
    ttfStarted_ = true;
    if (width <= 0 || height <= 0) {
        error_ = "canvas size must be positive, got " + std::to_string(width) + "x" +
                 std::to_string(height);
        return;
    }
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface_) {
        error_ = std::string("canvas surface: ") + SDL_GetError();
        return;
    }
    sdlRenderer_ = SDL_CreateSoftwareRenderer(surface_);
    if (!sdlRenderer_) {
        error_ = std::string("software renderer: ") + SDL_GetError();
        return;
    }
    renderer_ = std::make_unique<Renderer>(sdlRenderer_, std::move(fonts), std::move(log));
}

OffscreenCanvas::~OffscreenCanvas() {
    // The Renderer frees textures made from sdlRenderer_ and closes SDL_ttf fonts, so it has to go
    // before both.
    renderer_.reset();
    if (sdlRenderer_) SDL_DestroyRenderer(sdlRenderer_);
    if (surface_) SDL_FreeSurface(surface_);
    if (ttfStarted_) TTF_Quit();
}

bool OffscreenCanvas::render(const platform::DrawList& list, platform::Color background) {
    if (!renderer_) return false;
    renderer_->draw(list, background);
    // SDL may queue draw commands; without the flush pixel() could read the surface before they
    // reach it.
    SDL_RenderFlush(sdlRenderer_);
    return true;
}

bool OffscreenCanvas::savePng(const std::string& path, std::string* why) const {
    if (!renderer_) {
        if (why) *why = "no canvas";
        return false;
    }
    return renderer_->savePng(path, why);
}

platform::Color OffscreenCanvas::pixel(int x, int y) const {
    if (!surface_ || x < 0 || y < 0 || x >= width_ || y >= height_)
        return platform::Color{0, 0, 0, 0};
    if (SDL_MUSTLOCK(surface_)) SDL_LockSurface(surface_);
    // Rows are stepped by pitch, their length in bytes, which may be more than width * 4.
    const auto* row = static_cast<const std::uint8_t*>(surface_->pixels) +
                      static_cast<std::ptrdiff_t>(y) * surface_->pitch;
    std::uint32_t value = 0;
    std::memcpy(&value, row + static_cast<std::ptrdiff_t>(x) * 4, sizeof value);
    if (SDL_MUSTLOCK(surface_)) SDL_UnlockSurface(surface_);
    platform::Color c;
    SDL_GetRGBA(value, surface_->format, &c.r, &c.g, &c.b, &c.a);
    return c;
}

}  // namespace escape::app
