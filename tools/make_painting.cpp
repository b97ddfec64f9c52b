// Paints the picture that hangs in the Entrance hall, assets/images/hall_painting.png: a
// little red house under a hill, a tree, clouds and a low sun, laid out as the room's
// drawing of the painting was so that the view and its close-up still agree. It is
// painted from soft gradients and blended edges, what shapes of the art format cannot
// give, and sampled nine times a pixel so that every edge is smooth.
//
//     make_painting OUT.png
//
// The picture is committed; run this again only to change it.
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>

namespace {

constexpr int kWidth = 384, kHeight = 270;  // the close-up's canvas is 268.5 x 188.8 stage pixels
constexpr int kSamples = 3;                 // per axis, per pixel

struct Rgb {
    float r, g, b;
};

Rgb mix(Rgb a, Rgb b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

float smooth(float edge0, float edge1, float x) {
    float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

// A repeatable pseudo-random value in [0, 1) for a lattice point, for the brush texture.
float hash(int x, int y) {
    std::uint32_t h =
        static_cast<std::uint32_t>(x) * 374761393u + static_cast<std::uint32_t>(y) * 668265263u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return static_cast<float>((h ^ (h >> 16)) & 0xFFFF) / 65536.0f;
}

// Smooth noise over a lattice of `cell` pixels: the unevenness of paint laid by a brush.
float valueNoise(float x, float y, float cell) {
    float gx = x / cell, gy = y / cell;
    int ix = static_cast<int>(std::floor(gx)), iy = static_cast<int>(std::floor(gy));
    float fx = smooth(0, 1, gx - static_cast<float>(ix)),
          fy = smooth(0, 1, gy - static_cast<float>(iy));
    float top = hash(ix, iy) + (hash(ix + 1, iy) - hash(ix, iy)) * fx;
    float bottom = hash(ix, iy + 1) + (hash(ix + 1, iy + 1) - hash(ix, iy + 1)) * fx;
    return top + (bottom - top) * fy;
}

// The near hill's ridge, through the corners of the room's drawing of it: high on the
// left, a dip, rising again to the right edge. Heights are shares of the picture's height.
float ridge(float u) {
    constexpr std::array<std::array<float, 2>, 5> kRidge = {
        {{-0.1f, 0.70f}, {0.32f, 0.38f}, {0.62f, 0.69f}, {1.0f, 0.50f}, {1.2f, 0.48f}}};
    for (std::size_t i = 0; i + 1 < kRidge.size(); ++i) {
        if (u <= kRidge[i + 1][0]) {
            float t = (u - kRidge[i][0]) / (kRidge[i + 1][0] - kRidge[i][0]);
            return kRidge[i][1] + (kRidge[i + 1][1] - kRidge[i][1]) * smooth(0, 1, t);
        }
    }
    return kRidge.back()[1];
}

float farRidge(float u) {
    return 0.50f + 0.04f * std::sin(u * 9.0f + 1.0f) + 0.025f * std::sin(u * 23.0f);
}

bool insideTriangle(float x, float y, float ax, float ay, float bx, float by, float cx, float cy) {
    auto side = [](float px, float py, float qx, float qy, float rx, float ry) {
        return (qx - px) * (ry - py) - (qy - py) * (rx - px);
    };
    float d1 = side(ax, ay, bx, by, x, y), d2 = side(bx, by, cx, cy, x, y),
          d3 = side(cx, cy, ax, ay, x, y);
    bool negative = d1 < 0 || d2 < 0 || d3<0, positive = d1> 0 || d2 > 0 || d3 > 0;
    return !(negative && positive);
}

bool inBox(float x, float y, float x0, float y0, float x1, float y1) {
    return x >= x0 && x < x1 && y >= y0 && y < y1;
}

float circle(float x, float y, float cx, float cy, float r) {
    return std::hypot(x - cx, y - cy) - r;
}

// The painting at one point, in pixels of the picture (y down).
Rgb paint(float x, float y) {
    const float w = kWidth, h = kHeight;
    float u = x / w, v = y / h;

    // Sky: deep blue at the top, pale and warm towards the horizon and the sun.
    const float sunX = 0.69f * w, sunY = 0.25f * h, sunR = 0.085f * w;
    Rgb c = mix(Rgb{62, 118, 196}, Rgb{196, 222, 240}, smooth(0.0f, 0.6f, v));
    float sunDistance = std::hypot(x - sunX, y - sunY);
    c = mix(c, Rgb{255, 236, 180}, 0.55f * std::exp(-sunDistance / (1.6f * sunR)));
    c = mix(c, Rgb{255, 214, 92}, 1.0f - smooth(-0.8f, 0.8f, sunDistance - sunR));

    // Clouds: clusters of soft round puffs, lit from above.
    struct Puff {
        float cx, cy, r;
    };
    constexpr std::array<Puff, 9> kPuffs = {{{0.12f, 0.17f, 0.045f},
                                             {0.17f, 0.14f, 0.06f},
                                             {0.23f, 0.17f, 0.045f},
                                             {0.45f, 0.10f, 0.035f},
                                             {0.50f, 0.08f, 0.05f},
                                             {0.55f, 0.10f, 0.04f},
                                             {0.86f, 0.36f, 0.03f},
                                             {0.91f, 0.33f, 0.045f},
                                             {0.96f, 0.36f, 0.03f}}};
    for (const Puff& p : kPuffs) {
        float d = circle(x, y, p.cx * w, p.cy * h, p.r * w);
        float cover = 1.0f - smooth(-2.0f, 2.0f, d);
        if (cover <= 0) continue;
        float lit = smooth(p.cy * h + p.r * w, p.cy * h - p.r * w, y);
        c = mix(c, mix(Rgb{214, 224, 236}, Rgb{255, 255, 255}, lit), 0.92f * cover);
    }

    // The far hills, blue with distance, then the near hill, lighter where the sun falls.
    if (v > farRidge(u)) c = mix(Rgb{120, 168, 150}, Rgb{96, 146, 118}, smooth(0.45f, 0.7f, v));
    float ground = ridge(u);
    if (v > ground) {
        Rgb grass = mix(Rgb{124, 196, 84}, Rgb{48, 122, 46}, smooth(ground, 1.0f, v));
        grass = mix(grass, Rgb{168, 212, 96},
                    0.35f * (1.0f - smooth(0, 0.04f, v - ground)) * smooth(0.2f, 0.8f, u));
        c = grass;
        // A path from the door winding down to the foot of the picture.
        float pathCentre = 0.25f * w + 0.10f * w * std::sin((v - 0.95f) * 6.0f);
        float pathHalf = (0.012f + 0.09f * smooth(0.94f, 1.15f, v)) * w;
        if (v > 0.94f && std::abs(x - pathCentre) < pathHalf)
            c = mix(Rgb{222, 196, 140}, Rgb{196, 164, 110}, v);
    }

    // A tree on the hill to the right: a trunk and a round crown lit from the sun's side.
    const float treeX = 0.80f * w, treeBase = ridge(0.80f) * h + 4;
    if (inBox(x, y, treeX - 3.5f, treeBase - 34, treeX + 3.5f, treeBase)) c = Rgb{110, 72, 44};
    for (const Puff& p : std::array<Puff, 3>{{{-11, -40, 15}, {10, -42, 14}, {0, -56, 16}}}) {
        float d = circle(x, y, treeX + p.cx, treeBase + p.cy, p.r);
        if (d < 0)
            c = mix(Rgb{38, 112, 52}, Rgb{92, 170, 72},
                    smooth(20, -20, (x - treeX) * -0.6f + (y - treeBase - p.cy)));
    }

    // The little house: red walls, a dark roof, a chimney, a lit window and a door.
    const float left = 0.15f * w, right = 0.37f * w, eaves = 0.76f * h, floorY = 0.955f * h;
    const float peakX = 0.26f * w, peakY = 0.615f * h;
    if (inBox(x, y, 0.305f * w, 0.62f * h, 0.335f * w, 0.72f * h)) c = Rgb{128, 60, 48};  // chimney
    if (inBox(x, y, 0.300f * w, 0.612f * h, 0.340f * w, 0.628f * h)) c = Rgb{90, 44, 36};
    if (inBox(x, y, left, eaves, right, floorY)) {
        c = mix(Rgb{206, 70, 52}, Rgb{160, 44, 34}, smooth(left, right, x));
        if (static_cast<int>((y - eaves) / 6.0f) % 2 == 0 && std::fmod(y - eaves, 6.0f) < 0.8f)
            c = mix(c, Rgb{120, 30, 24}, 0.5f);
    }
    if (insideTriangle(x, y, left - 0.025f * w, eaves + 1, right + 0.025f * w, eaves + 1, peakX,
                       peakY)) {
        c = mix(Rgb{96, 52, 44}, Rgb{64, 34, 30}, smooth(peakY, eaves, y));
    }
    if (inBox(x, y, 0.175f * w, 0.80f * h, 0.235f * w, 0.88f * h)) {  // window, lit from inside
        bool bar = std::abs(x - 0.205f * w) < 1.0f || std::abs(y - 0.84f * h) < 1.0f;
        c = bar ? Rgb{246, 240, 226}
                : mix(Rgb{255, 226, 120}, Rgb{250, 180, 70}, smooth(0.80f * h, 0.88f * h, y));
    }
    if (inBox(x, y, 0.265f * w, 0.82f * h, 0.325f * w, floorY)) c = Rgb{104, 62, 36};  // door
    if (circle(x, y, 0.315f * w, 0.89f * h, 1.8f) < 0) c = Rgb{240, 200, 90};

    // Smoke from the chimney, drifting away from the sun.
    for (int i = 0; i < 4; ++i) {
        float t = static_cast<float>(i);
        float d = circle(x, y, (0.33f + 0.035f * t) * w, (0.58f - 0.05f * t) * h,
                         (0.016f + 0.006f * t) * w);
        c = mix(c, Rgb{236, 236, 240}, (0.55f - 0.11f * t) * (1.0f - smooth(-1.5f, 1.5f, d)));
    }

    // The paint: uneven in long strokes, as a brush leaves it, and darker towards the frame.
    float grain = valueNoise(x * 0.35f, y * 1.4f, 6.0f) - 0.5f;
    float edge = std::min({u, 1 - u, v, 1 - v});
    float shade = (1.0f + 0.06f * grain) * (0.86f + 0.14f * smooth(0.0f, 0.12f, edge));
    return {c.r * shade, c.g * shade, c.b * shade};
}

std::uint8_t channel(float value) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(value, 0.0f, 255.0f)));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_painting OUT.png\n");
        return 1;
    }
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 24, SDL_PIXELFORMAT_RGB24);
    if (!surface) {
        std::fprintf(stderr, "make_painting: no surface: %s\n", SDL_GetError());
        return 1;
    }
    for (int py = 0; py < kHeight; ++py) {
        auto* row = static_cast<std::uint8_t*>(surface->pixels) +
                    static_cast<std::ptrdiff_t>(py) * surface->pitch;
        for (int px = 0; px < kWidth; ++px) {
            Rgb sum{0, 0, 0};
            for (int sy = 0; sy < kSamples; ++sy) {
                for (int sx = 0; sx < kSamples; ++sx) {
                    Rgb s =
                        paint(static_cast<float>(px) + (static_cast<float>(sx) + 0.5f) / kSamples,
                              static_cast<float>(py) + (static_cast<float>(sy) + 0.5f) / kSamples);
                    sum = {sum.r + s.r, sum.g + s.g, sum.b + s.b};
                }
            }
            constexpr float kPerPixel = kSamples * kSamples;
            row[px * 3 + 0] = channel(sum.r / kPerPixel);
            row[px * 3 + 1] = channel(sum.g / kPerPixel);
            row[px * 3 + 2] = channel(sum.b / kPerPixel);
        }
    }
    bool ok = IMG_SavePNG(surface, argv[1]) == 0;
    if (!ok) std::fprintf(stderr, "make_painting: cannot write %s: %s\n", argv[1], IMG_GetError());
    SDL_FreeSurface(surface);
    return ok ? 0 : 1;
}
