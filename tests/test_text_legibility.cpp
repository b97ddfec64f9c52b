// Every text of the shipped art, on every frame that shows it, read as a player sees
// it, in each language the game speaks and at the smallest and the largest text size:
// set with the shipped font it fits its box, nothing drawn later covers it, and its
// colour stands out from what is drawn behind it by a contrast ratio of at least 4.5:1
// (relative luminance as accessibility guidelines define it). At the largest size a text
// that may grow is set larger wherever its box has the room.
//
// Each symbol is drawn inside the symbols that place it, up to the screen that holds
// it, so a caption is judged against the close-up, view or panel it really stands on.
// Pixels come from the offscreen canvas; every draw is limited to the text's own box,
// which keeps the whole library to a few seconds. With ESCAPE_TEXT_SHOTS=DIR set, the
// screen of every fault is written to DIR as a PNG.
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cmath>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/offscreen.h"
#include "guide/hints.h"
#include "guide/steps.h"
#include "inventory/answers.h"
#include "scenes/puzzles.h"
#include "shell/keyboard_play.h"
#include "platform/art.h"
#include "platform/draw_list.h"
#include "platform/log.h"
#include "platform/stage.h"
#include "platform/text_catalogue.h"
#include "state/house_views.h"

namespace escape::app {
namespace {

using platform::ArtLibrary;
using platform::ChildPlacement;
using platform::Clip;
using platform::Color;
using platform::DrawCommand;
using platform::DrawList;
using platform::Rect;
using platform::ShapeKind;
using platform::Symbol;

constexpr double kMinContrast = 4.5;
// Share of a text's glyph pixels that may fall short (anti-aliased rims, a stroke
// crossing a descender) before the text counts as unreadable or covered.
constexpr double kSlack = 0.10;

// Texts that this test cannot judge from the art alone, each with the reason.
struct Excused {
    const char* symbol;
    const char* text;  // the text as the art has it (a field's initial value)
    const char* reason;
};
const Excused kExcused[] = {
    {"FinalDoor", "OUTSIDE", "the word is painted on the world behind the door and shows as the door swings open"},
};

bool excused(const std::string& symbol, const std::string& text) {
    return std::any_of(std::begin(kExcused), std::end(kExcused),
                       [&](const Excused& e) { return symbol == e.symbol && text == e.text; });
}

// Root children that the code moves on stage or fades away, where they stand in play.
struct Shown {
    const char* name;
    float x, y;
};
const Shown kShownAt[] = {{"panel", 440, 230}, {"called", 400, 240}};
// Where art parked inside its holder is judged: in the holder's first slot (the bar's
// icons), or else near the holder's top-left corner.
constexpr const char* kFirstSlot = "nn0";
constexpr platform::Point kParkedShownAt{48, 8};

double channel(std::uint8_t v) {
    double c = v / 255.0;
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}
double luminance(Color c) { return 0.2126 * channel(c.r) + 0.7152 * channel(c.g) + 0.0722 * channel(c.b); }
double contrast(Color a, Color b) {
    double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}
Color over(Color top, Color under) {
    auto mix = [&](std::uint8_t t, std::uint8_t u) {
        return static_cast<std::uint8_t>(std::lround((t * top.a + u * (255 - top.a)) / 255.0));
    };
    return {mix(top.r, under.r), mix(top.g, under.g), mix(top.b, under.b), 255};
}
bool differs(Color a, Color b, int tolerance = 12) {
    return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > tolerance;
}
std::string hex(Color c) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "#%02x%02x%02x", c.r, c.g, c.b);
    return buf;
}

// A language and the player's text size.
struct Reading {
    std::string language;
    float textScale = 1;
};
std::string readingName(const Reading& r) { return r.language + "_" + std::to_string(std::lround(r.textScale * 100)); }
void PrintTo(const Reading& r, std::ostream* out) { *out << readingName(r); }

// Where a symbol is placed: the placing symbol and the index of the placement.
struct Placing {
    const Symbol* parent;
    std::size_t index;
};

class TextLegibility : public ::testing::TestWithParam<Reading> {
  protected:
    void SetUp() override {
        platform::LoadResult loaded = platform::loadArtLibrary(ESCAPE_ASSET_DIR, library);
        ASSERT_TRUE(loaded.ok) << loaded.error;
        if (language() != "en") {
            std::string error;
            auto catalogue = platform::readCatalogue(ESCAPE_ASSET_DIR, language(), error);
            ASSERT_TRUE(catalogue) << error;
            stage.setTexts(platform::Texts(language(), catalogue));
        }
        stage.setTextScale(GetParam().textScale);
        ASSERT_TRUE(canvas.ok()) << canvas.error();
        for (const auto& [name, symbol] : library.symbols()) {
            for (std::size_t i = 0; i < symbol.children.size(); ++i) {
                const ChildPlacement& p = symbol.children[i];
                if (!p.symbol.empty()) placings[p.symbol].push_back({&symbol, i});
            }
        }
    }

    // The chain of placements from a screen (a root child, or a symbol the code places)
    // down to `symbol`, entered through `first`.
    std::vector<Placing> chainUp(const Placing* first) const {
        std::vector<Placing> chain;
        std::set<std::string> seen;
        for (const Placing* step = first; step;) {
            chain.push_back(*step);
            const std::string& parent = step->parent->name;
            if (parent == "Root" || !seen.insert(parent).second) break;
            auto it = placings.find(parent);
            step = it == placings.end() ? nullptr : &it->second.front();
        }
        std::reverse(chain.begin(), chain.end());
        return chain;
    }

    static Clip* childFor(Clip& parent, std::size_t index) {
        const Symbol& s = *parent.symbol();
        const ChildPlacement& placement = s.children[index];
        int frame = parent.currentFrame();
        if (!placement.span.holds(frame)) {
            parent.gotoAndStop(placement.span.first);
            frame = placement.span.first;
        }
        std::size_t at = 0;
        for (std::size_t j = 0; j < index; ++j) at += s.children[j].span.holds(frame) ? 1 : 0;
        if (at >= parent.children().size()) return nullptr;
        Clip* c = parent.children()[at].get();
        c->setVisible(true);
        // A zone opens its close-up above the rest of its view.
        if (placement.name.size() == 2 && placement.name[0] == 'm') parent.bringToFront(*c);
        // Art the code parks off stage (the icons before the bar lays them out) is
        // judged in its holder's first slot, or near the holder's top-left corner.
        const auto& key = placement.keys.front();
        if (key.x >= 800 || key.x <= -300 || key.y >= 480 || key.y <= -300) {
            if (Clip* slot = parent.child(kFirstSlot)) {
                c->setPosition(slot->x(), slot->y());
            } else {
                Rect r = c->localBounds();
                c->setPosition(kParkedShownAt.x - r.x, kParkedShownAt.y - r.y);
            }
        }
        return c;
    }

    // Builds the screen that shows `symbol` and returns its clip (owned by `top`).
    Clip* build(const Symbol& symbol, const std::vector<Placing>& chain, std::unique_ptr<Clip>& top) {
        if (chain.empty()) {
            top = stage.create(&symbol, symbol.name);
            return top.get();
        }
        const Placing& screen = chain.front();
        Clip* at = nullptr;
        if (screen.parent->name == "Root") {
            // A screen stands over what the root draws below it on that frame; the
            // root's controls above it come and go with play and are left out.
            top = stage.create(screen.parent, "root");
            at = childFor(*top, screen.index);
            if (!at) return nullptr;
            bool above = false;
            for (const auto& c : top->children()) {
                if (above) c->setVisible(false);
                if (c.get() == at) above = true;
            }
            for (const Shown& s : kShownAt) {
                if (at->name() == s.name) at->setPosition(s.x, s.y);
            }
        } else {
            top = stage.create(screen.parent, screen.parent->name);
            at = top.get();
        }
        for (std::size_t i = screen.parent->name == "Root" ? 1 : 0; i < chain.size() && at; ++i) {
            at = childFor(*at, chain[i].index);
        }
        return at;
    }

    struct Pixels {
        std::vector<Color> behind, behindOnWhite, withText, everything;
    };

    // Draws `list` limited to `area`, first `count` commands only, over `background`.
    // Commands that cannot touch the area are left out, which keeps each draw small.
    void renderPart(const DrawList& list, std::size_t count, Rect area, Color background,
                    std::vector<Color>& out, int x0, int y0, int x1, int y1) {
        scratch.points = list.points;
        scratch.commands.clear();
        for (std::size_t i = 0; i < count; ++i) {
            DrawCommand c = list.commands[i];
            if (!reach(list, c).intersects(area)) continue;
            c.clip = c.clipped ? c.clip.intersected(area) : area;
            c.clipped = true;
            scratch.commands.push_back(c);
        }
        canvas.render(scratch, background);
        out.clear();
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) out.push_back(canvas.pixel(x, y));
    }

    // Everything a command may paint, outlines and overflowing glyphs included.
    static Rect reach(const DrawList& list, const DrawCommand& c) {
        Rect r = c.box;
        if (c.kind == ShapeKind::Polygon || c.kind == ShapeKind::Line) {
            float minX = 1e9f, minY = 1e9f, maxX = -1e9f, maxY = -1e9f;
            for (int k = 0; k < c.pointCount; ++k) {
                const platform::Point& p = list.points[static_cast<std::size_t>(c.firstPoint + k)];
                minX = std::min(minX, p.x), minY = std::min(minY, p.y);
                maxX = std::max(maxX, p.x), maxY = std::max(maxY, p.y);
            }
            r = {minX, minY, maxX - minX, maxY - minY};
        }
        float pad = c.strokeWidth + 2 + (c.kind == ShapeKind::Text ? c.fontSize * 40 : 0);
        return {r.x - pad, r.y - pad, r.w + 2 * pad + 1, r.h + 2 * pad + 1};
    }

    const std::string& language() const { return GetParam().language; }
    std::string testName() const { return readingName(GetParam()); }

    // A growing text's lines, set at its own size, would still fit its box made smaller by
    // the player's text size (with a pixel or two to spare for the font's rounding): then
    // the box has the room for the text at the full size, and it must be set larger.
    bool roomToGrow(const DrawCommand& cmd) {
        if (cmd.textGrowth <= 1) return false;
        DrawCommand own = cmd;
        own.textGrowth = 1;
        Rect ink = canvas.renderer()->textBounds(own);
        int lines = canvas.renderer()->textLines(own);
        return !ink.empty() && ink.w * cmd.textGrowth + 2 <= cmd.box.w &&
               lines * std::ceil(cmd.fontSize * cmd.textGrowth) <= cmd.box.h;
    }

    // Judges the text command `i` of `list`; returns what is wrong, or "".
    std::string judge(const DrawList& list, std::size_t i) {
        const DrawCommand& cmd = list.commands[i];
        Rect ink = canvas.renderer()->textBounds(cmd);
        if (ink.empty()) return "cannot be set with the shipped font";
        if (cmd.fill.a == 0) return "";
        int lines = canvas.renderer()->textLines(cmd);
        const float size = canvas.renderer()->shownFontSize(cmd);
        if (ink.w > cmd.box.w + 1 || lines * size > cmd.box.h + 1) {
            return "does not fit its box: set " + std::to_string(int(std::ceil(ink.w))) + " x " +
                   std::to_string(int(lines * size)) + " in " + std::to_string(int(cmd.box.w)) +
                   " x " + std::to_string(int(cmd.box.h));
        }
        if (size < cmd.fontSize - 0.5f) return "is set smaller than its own size";
        if (roomToGrow(cmd) && size < cmd.fontSize * cmd.textGrowth - 1) {
            char buf[120];
            std::snprintf(buf, sizeof buf, "stays at %.0f px where its box has room for %.0f px", size,
                          cmd.fontSize * cmd.textGrowth);
            return buf;
        }
        if (ink.x < 0 || ink.y < 0 || ink.x + ink.w > 800 || ink.y + ink.h > 480)
            return "runs off the screen";
        int x0 = std::max(0, int(std::floor(ink.x))), y0 = std::max(0, int(std::floor(ink.y)));
        int x1 = std::min(800, int(std::ceil(ink.x + ink.w))), y1 = std::min(480, int(std::ceil(ink.y + ink.h)));
        Rect area{float(x0), float(y0), float(x1 - x0), float(y1 - y0)};
        Pixels px;
        renderPart(list, i, area, {0, 0, 0, 255}, px.behind, x0, y0, x1, y1);
        renderPart(list, i, area, {255, 255, 255, 255}, px.behindOnWhite, x0, y0, x1, y1);
        renderPart(list, i + 1, area, {0, 0, 0, 255}, px.withText, x0, y0, x1, y1);
        renderPart(list, list.commands.size(), area, {0, 0, 0, 255}, px.everything, x0, y0, x1, y1);

        std::size_t glyphs = 0, unpainted = 0, covered = 0;
        std::vector<double> ratios;
        std::vector<Color> grounds;
        Color ink0{cmd.fill.r, cmd.fill.g, cmd.fill.b, 255};
        for (std::size_t p = 0; p < px.behind.size(); ++p) {
            // A glyph pixel is one the text itself changes, over either ground.
            if (!differs(px.withText[p], px.behind[p], 24)) continue;
            ++glyphs;
            if (differs(px.behind[p], px.behindOnWhite[p])) ++unpainted;
            if (differs(px.everything[p], px.withText[p])) ++covered;
            ratios.push_back(contrast(over(cmd.fill, px.behind[p]), px.behind[p]));
            grounds.push_back(px.behind[p]);
        }
        if (glyphs == 0) {
            Color ground = px.behind[px.behind.size() / 2];
            return "cannot be seen: " + hex(ink0) + " on " + hex(ground);
        }
        if (unpainted > glyphs * kSlack) return "stands over nothing: its screen draws no ground behind it";
        if (covered > glyphs * kSlack) return "is covered by something drawn later";
        std::vector<double> sorted = ratios;
        std::nth_element(sorted.begin(), sorted.begin() + static_cast<long>(sorted.size() * kSlack), sorted.end());
        double low = sorted[static_cast<std::size_t>(sorted.size() * kSlack)];
        if (low < kMinContrast) {
            std::map<std::uint32_t, std::size_t> counts;
            for (Color g : grounds) ++counts[(std::uint32_t{g.r} << 16) | (std::uint32_t{g.g} << 8) | g.b];
            auto most = std::max_element(counts.begin(), counts.end(),
                                         [](const auto& a, const auto& b) { return a.second < b.second; });
            Color ground{static_cast<std::uint8_t>(most->first >> 16), static_cast<std::uint8_t>(most->first >> 8),
                         static_cast<std::uint8_t>(most->first), 255};
            char buf[160];
            std::snprintf(buf, sizeof buf, "contrast %.1f:1 (under %.1f): %s%s on %s", low, kMinContrast,
                          hex(ink0).c_str(), cmd.fill.a < 255 ? " (translucent)" : "",
                          hex(ground).c_str());
            return buf;
        }
        return "";
    }

    // The texts `clip` itself draws: its text shapes and its text-field children.
    struct OwnText {
        const std::string* text;  // what the draw command points at
        std::string label;        // the text as the art has it, or the field's name
        Rect box;                 // where this clip draws it on the stage
    };
    static std::vector<OwnText> ownTexts(const Clip& clip) {
        std::vector<OwnText> out;
        platform::Transform t = clip.globalTransform();
        for (const auto& s : clip.symbol()->shapes) {
            if (s.kind == ShapeKind::Text && !s.hitOnly && s.span.holds(clip.currentFrame()))
                out.push_back({&clip.stage().shownText(s), s.text, t.apply(s.box)});
        }
        for (const auto& c : clip.children()) {
            if (c->isTextField())
                out.push_back({&c->shownText(), c->name(), c->globalTransform().apply({0, 0, c->textStyle()->width, c->textStyle()->height})});
        }
        return out;
    }
    // The same picture drawn elsewhere on the screen (an icon's picture in the bar)
    // shares the text; only this clip's own drawing of it is judged.
    static bool sameBox(const Rect& a, const Rect& b) {
        return std::abs(a.x - b.x) < 0.5f && std::abs(a.y - b.y) < 0.5f && std::abs(a.w - b.w) < 0.5f;
    }

    // A drop shadow: the same words drawn again just above it, a few pixels off.
    static bool isShadow(const DrawList& list, std::size_t i) {
        const DrawCommand& under = list.commands[i];
        for (std::size_t j = i + 1; j < list.commands.size(); ++j) {
            const DrawCommand& c = list.commands[j];
            if (c.kind == ShapeKind::Text && c.text && *c.text == *under.text &&
                std::abs(c.box.x - under.box.x) <= 4 && std::abs(c.box.y - under.box.y) <= 4)
                return true;
        }
        return false;
    }

    static bool hasText(const Symbol& s) {
        return std::any_of(s.shapes.begin(), s.shapes.end(), [](const auto& sh) { return sh.kind == ShapeKind::Text; }) ||
               std::any_of(s.children.begin(), s.children.end(), [](const auto& c) { return c.textField.has_value(); });
    }

    ArtLibrary library;
    platform::DebugLog log;
    platform::Stage stage{library, log};
    OffscreenCanvas canvas;
    std::map<std::string, std::vector<Placing>> placings;
    DrawList scratch;
};

TEST_P(TextLegibility, EveryTextOfTheArtFitsIsUncoveredAndStandsOutFromItsGround) {
    std::vector<std::string> faults;
    std::size_t judged = 0;
    DrawList list;
    for (const auto& [name, symbol] : library.symbols()) {
        if (!hasText(symbol)) continue;
        std::vector<const Placing*> contexts;
        auto it = placings.find(name);
        if (it == placings.end()) {
            contexts.push_back(nullptr);
        } else {
            std::set<std::string> parents;
            for (const Placing& p : it->second) {
                if (parents.insert(p.parent->name).second) contexts.push_back(&p);
            }
        }
        for (const Placing* context : contexts) {
            std::vector<Placing> chain = chainUp(context);
            std::string where = context ? " in " + context->parent->name : "";
            std::vector<DrawCommand> previous;
            for (int frame = 1; frame <= symbol.frames; ++frame) {
                std::unique_ptr<Clip> top;
                Clip* clip = build(symbol, chain, top);
                if (!clip) {
                    faults.push_back(name + where + ": cannot be reached from its screen");
                    break;
                }
                if (name == "Root") {
                    // The root's own texts stand over the screen of each frame, with the
                    // first view's fade-in over.
                    clip->gotoAndStop(frame);
                    for (const auto& c : clip->children())
                        if (c->symbolName() == "BlackTween") c->setVisible(false);
                } else {
                    clip->gotoAndStop(frame);
                }
                auto texts = ownTexts(*clip);
                if (texts.empty()) continue;
                list.clear();
                platform::collectDrawList(*top, list);
                bool same = previous.size() == list.commands.size() &&
                            std::equal(previous.begin(), previous.end(), list.commands.begin(), [](const auto& a, const auto& b) {
                                return a.kind == b.kind && a.box.x == b.box.x && a.box.y == b.box.y &&
                                       a.box.w == b.box.w && a.box.h == b.box.h && a.text == b.text &&
                                       a.fill.a == b.fill.a && a.fill.r == b.fill.r;
                            });
                previous = list.commands;
                if (same) continue;
                for (const auto& [text, label, box] : texts) {
                    for (std::size_t i = 0; i < list.commands.size(); ++i) {
                        if (list.commands[i].text != text || !sameBox(list.commands[i].box, box) || isShadow(list, i))
                            continue;
                        ++judged;
                        std::string fault = judge(list, i);
                        if (!fault.empty() && !excused(name, label) && std::getenv("ESCAPE_TEXT_SHOTS")) {
                            canvas.render(list);
                            canvas.savePng(std::string(std::getenv("ESCAPE_TEXT_SHOTS")) + "/" + testName() + "_" + name + "_" +
                                           std::to_string(frame) + ".png");
                        }
                        if (!fault.empty() && !excused(name, label))
                            faults.push_back(name + " frame " + std::to_string(frame) + where + ": \"" + *text +
                                             "\" " + fault);
                    }
                }
            }
        }
    }
    EXPECT_GT(judged, 400u) << "the walk over the library found too few texts";
    std::string all;
    for (const auto& f : faults) all += "\n  " + f;
    EXPECT_TRUE(faults.empty()) << faults.size() << " texts a player cannot read in " << testName() << ":" << all;
}

// English, and every language whose catalogue ships with the art, each at the smallest
// and at the largest text size.
std::vector<Reading> readings() {
    std::vector<Reading> out;
    for (const std::string& language : platform::languagesIn(ESCAPE_ASSET_DIR)) {
        out.push_back({language, 1.0f});
        out.push_back({language, platform::Stage::kMaxTextScale});
    }
    return out;
}

INSTANTIATE_TEST_SUITE_P(Languages, TextLegibility, ::testing::ValuesIn(readings()),
                         [](const ::testing::TestParamInfo<Reading>& r) { return readingName(r.param); });

// The shipped fonts have a glyph for every character of every catalogue, so no
// translation shows as boxes.
TEST(ShippedFonts, HaveEveryCharacterOfEveryLanguage) {
    std::map<std::string, std::shared_ptr<const platform::TextCatalogue>> catalogues;
    for (const std::string& code : platform::languagesIn(ESCAPE_ASSET_DIR)) {
        if (code == "en") continue;
        std::string error;
        auto c = platform::readCatalogue(ESCAPE_ASSET_DIR, code, error);
        ASSERT_TRUE(c) << error;
        catalogues.emplace(code, c);
    }
    ASSERT_FALSE(catalogues.empty());
    ASSERT_EQ(TTF_Init(), 0) << TTF_GetError();
    const FontFiles fonts = fontFilesIn(ESCAPE_ASSET_DIR);
    for (const std::string& file : {fonts.regular, fonts.bold}) {
        TTF_Font* font = TTF_OpenFont(file.c_str(), 16);
        ASSERT_NE(font, nullptr) << file << ": " << TTF_GetError();
        std::set<std::uint32_t> lacking;
        for (const auto& [code, c] : catalogues) {
            for (const auto& [english, shown] : c->entries()) {
                for (std::size_t i = 0; i < shown.size();) {
                    // One UTF-8 sequence; a broken one would show as a box and is a fault too.
                    auto b = static_cast<unsigned char>(shown[i]);
                    int n = b < 0x80 ? 1 : b >> 5 == 6 ? 2 : b >> 4 == 14 ? 3 : b >> 3 == 30 ? 4 : 0;
                    ASSERT_GT(n, 0) << code << ": \"" << shown << "\" is not UTF-8";
                    std::uint32_t cp = n == 1 ? b : b & (0x7F >> n);
                    for (int k = 1; k < n; ++k) cp = (cp << 6) | (static_cast<unsigned char>(shown[i + k]) & 0x3F);
                    i += static_cast<std::size_t>(n);
                    if (cp >= 0x20 && !TTF_GlyphIsProvided32(font, cp)) lacking.insert(cp);
                }
            }
        }
        TTF_CloseFont(font);
        std::string names;
        for (std::uint32_t cp : lacking) {
            char buf[16];
            std::snprintf(buf, sizeof buf, " U+%04X", cp);
            names += buf;
        }
        EXPECT_TRUE(lacking.empty()) << file << " lacks" << names;
    }
    TTF_Quit();
}

// The lines play writes into the art's text fields, each judged on the screen that shows
// it: every answer over its plate in a view, every hint over its plate, every room name on
// each arrow, the end screen's count of the locks opened.
TEST_P(TextLegibility, TheLinesPlayWritesAreReadableWhereTheyShow) {
    // Each line in English, and as the language in use shows it.
    using Lines = std::vector<std::pair<std::string, std::string>>;
    const platform::Texts& texts = stage.texts();
    auto looked = [&](std::string_view english) {
        return std::pair{std::string(english), std::string(texts.tr(english))};
    };
    Lines answers = {looked(inventory::kNoUseHere), looked(inventory::kLookCloserFirst),
                     looked(inventory::kLockStillHeld)};
    for (const inventory::RefusalReason& r : inventory::refusalReasons()) answers.push_back(looked(r.line));
    answers.push_back(looked(shell::kHeldWithView));
    answers.push_back(looked(shell::kHeldPlain));
    // The longest the game writes: the sideboard takes the three balls.
    const int balls[] = {24, 25, 23};
    answers.emplace_back(inventory::usedUpLine(balls), inventory::usedUpLine(balls, texts));
    // Every tier of every step's hint, folded as the hint button folds it.
    Lines hints;
    std::set<std::string> seen;
    for (const guide::Step& s : guide::steps()) {
        const auto english = guide::tiersFor(s), shown = guide::tiersFor(s, texts);
        for (std::size_t k = 0; k < english.size(); ++k) {
            if (seen.insert(shown[k]).second) hints.emplace_back(guide::foldLines(english[k]), guide::foldLines(shown[k]));
        }
    }
    Lines rooms;
    for (const state::HouseView& v : state::kHouseViews) rooms.push_back(looked(guide::roomName(v.label)));

    // The marble run's caption with every choice of balls in their holes.
    Lines captions;
    for (int placed = 0; placed < 8; ++placed) {
        const std::array<bool, 3> in = {(placed & 1) != 0, (placed & 2) != 0, (placed & 4) != 0};
        captions.emplace_back(scenes::marbleRunCaption(in), scenes::marbleRunCaption(in, texts));
    }

    struct Field {
        int frame;             // the root's frame that shows it
        std::string path;      // the text field, from the root
        std::string plate;     // what is drawn under it and shows with it; may be empty
        const Lines* lines;
        bool grows = false;    // enlarged by the player's text size
        std::vector<std::pair<std::string, int>> open = {};  // clips sent to a frame first, in order
    };
    Lines counts;
    for (const char* opened : {"0", "16"}) {
        counts.emplace_back(platform::fillIn("Locks opened: {1} of {2}", {opened, "16"}),
                            platform::fillIn(texts.tr("Locks opened: {1} of {2}"), {opened, "16"}));
    }
    const Field fields[] = {
        {4, "answerText", "answerPlate", &answers, true},
        {4, "hintText", "hintPlate", &hints, true},
        {4, "Right_btn.label", "Right_btn.labelPlate", &rooms},
        {4, "Left_btn.label", "Left_btn.labelPlate", &rooms},
        {4, "Up_btn.label", "Up_btn.labelPlate", &rooms},
        {10, "locksOpened", "", &counts},
        {5, "dor2.dor.m4.box.holes.caption", "", &captions, false, {{"dor2.dor.m4", 2}, {"dor2.dor.m4.box", 15}}},
    };
    std::vector<std::string> faults;
    DrawList list;
    for (const Field& f : fields) {
        for (const auto& [english, text] : *f.lines) {
            std::unique_ptr<Clip> root = stage.create(library.find("Root"), "root");
            root->gotoAndStop(f.frame);
            for (const auto& c : root->children())
                if (c->symbolName() == "BlackTween") c->setVisible(false);
            for (const auto& [path, frame] : f.open) {
                Clip* c = root->find(path);
                ASSERT_NE(c, nullptr) << path;
                c->gotoAndStop(frame);
                if (Clip* parent = c->parent()) parent->bringToFront(*c);
            }
            Clip* field = root->find(f.path);
            ASSERT_NE(field, nullptr) << f.path;
            field->setText(english, text);
            field->setVisible(true);
            if (Clip* plate = f.plate.empty() ? nullptr : root->find(f.plate)) plate->setVisible(true);
            list.clear();
            platform::collectDrawList(*root, list);
            bool drawn = false;
            for (std::size_t i = 0; i < list.commands.size(); ++i) {
                if (list.commands[i].text != &field->shownText()) continue;
                drawn = true;
                if (std::string fault = judge(list, i); !fault.empty())
                    faults.push_back(f.path + ": \"" + text + "\" " + fault);
                // The hint and the answer have the room to grow for every
                // line play writes into them: one that stays at its own size is a fault
                // of the box or of the choice of size.
                const DrawCommand& cmd = list.commands[i];
                if (f.grows && GetParam().textScale > 1 && canvas.renderer()->shownFontSize(cmd) < cmd.fontSize + 0.5f)
                    faults.push_back(f.path + ": \"" + text + "\" keeps its own size at the largest text size");
            }
            if (!drawn) faults.push_back(f.path + ": \"" + text + "\" is not drawn");
        }
    }
    std::string all;
    for (const auto& f : faults) all += "\n  " + f;
    EXPECT_TRUE(faults.empty()) << faults.size() << " lines a player cannot read in " << testName() << ":" << all;
    std::string missing;
    for (const std::string& m : texts.missing()) missing += "\n  " + m;
    EXPECT_TRUE(texts.missing().empty()) << "lines without a translation in " << testName() << ":" << missing;
}

}  // namespace
}  // namespace escape::app
