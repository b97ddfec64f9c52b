// The art library as data: every symbol's frames, labels, drawing and children.
// The on-disk form (JSON under assets/) is described in assets/FORMAT.md; the loader
// in art_loader.cpp turns it into these structures and checks them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace escape::platform {

struct Color {
    std::uint8_t r = 0, g = 0, b = 0, a = 255;
};

struct Point {
    float x = 0, y = 0;
};

struct Rect {
    float x = 0, y = 0, w = 0, h = 0;
    bool empty() const { return w <= 0 || h <= 0; }
    bool contains(float px, float py) const { return px >= x && py >= y && px < x + w && py < y + h; }
    bool intersects(const Rect& o) const {
        return !empty() && !o.empty() && x < o.x + o.w && o.x < x + w && y < o.y + o.h && o.y < y + h;
    }
    Rect united(const Rect& o) const;
    Rect intersected(const Rect& o) const;
};

// An inclusive span of frames, numbered from 1.
struct FrameSpan {
    int first = 1;
    int last = 1;
    bool holds(int frame) const { return frame >= first && frame <= last; }
};

enum class ShapeKind { Rect, RoundRect, Ellipse, Polygon, Line, Text, Picture };
enum class TextAlign { Left, Center, Right };

// A picture file of the art folder (PNG or JPEG). The loader reads only its header; a
// front end decodes the pixels, once, and draws them stretched over the shape's box.
struct Picture {
    std::string file;           // as the art names it, relative to the art folder ("images/hall_painting.png")
    std::string path;           // where a front end opens it: the art folder joined with `file`
    int width = 0, height = 0;  // natural size in pixels, from the file's header
    std::string symbol;         // the symbol that draws it, and
    std::string source;         // the file that placed it, so a front end's message names both
};

// One placeholder drawing primitive in the symbol's own coordinates.
struct Shape {
    ShapeKind kind = ShapeKind::Rect;
    FrameSpan span;
    Rect box;                     // Rect, RoundRect, Ellipse, Text: the box it fills
    float radius = 0;             // RoundRect corner radius
    std::vector<Point> points;    // Polygon corners or Line points
    std::optional<Color> fill;    // no fill when absent
    std::optional<Color> stroke;  // no outline when absent
    float strokeWidth = 1;
    std::string text;             // Text only: in English, as the art writes it
    int textIndex = -1;           // Text only: its number in the library, for the language in use
    float fontSize = 16;          // Text only, in stage pixels
    TextAlign align = TextAlign::Left;
    bool bold = false;
    bool grows = false;           // Text only: the player's text size may enlarge it within its box
    bool hitOnly = false;  // invisible, but counts for hit tests and bounds (drop and click areas)
    std::shared_ptr<const Picture> picture;  // Picture only; shared by copies of the shape
    float alpha = 1;                         // Picture only: its own opacity, 0 to 1
};

// A property keyframe of a child: between two keyframes the child moves in a straight
// line, so animations visibly move without code.
struct ChildKey {
    int frame = 1;
    float x = 0, y = 0, scaleX = 1, scaleY = 1, alpha = 1;
};

// A dynamic text field placed as a named child.
struct TextFieldStyle {
    std::string initial;
    float width = 100, height = 24;
    float fontSize = 18;
    Color color{255, 255, 255, 255};
    TextAlign align = TextAlign::Left;
    bool bold = false;
    bool grows = false;  // the player's text size may enlarge it within its box
};

// A child instance placed by the art on a span of its parent's frames.
struct ChildPlacement {
    std::string name;    // instance name; may be empty for decoration
    std::string symbol;  // symbol to instantiate; empty when this is a text field
    FrameSpan span;
    std::vector<ChildKey> keys;  // at least one; keys[0] gives the placement
    bool visible = true;
    std::optional<TextFieldStyle> textField;
    // Only what falls inside this box (in the parent's coordinates) of the child is
    // drawn or reacts to the pointer: a scrolling strip seen through a window.
    std::optional<Rect> mask;
    std::string source = {};  // the file that placed it (an extension may place it in another file's symbol)
};

struct Symbol {
    std::string name;
    int frames = 1;
    std::map<std::string, int> labels;  // label -> frame
    std::vector<int> stops;             // frames on which the timeline itself stops
    bool autoplay = true;               // a multi-frame clip plays from frame 1 unless it stops
    std::vector<Shape> shapes;          // drawn below the children
    std::vector<ChildPlacement> children;    // in drawing order, bottom first
    std::string source = {};                 // the file that defines it, for messages
    // What a player who cannot see it learns from it, in a sentence (a clue's says its
    // code); spoken when the keyboard focus comes to it. Empty: the game names it.
    // `describe` holds on every frame that no entry of `describeOn` covers.
    std::string describe = {};
    struct FrameDescription {
        FrameSpan span;
        std::string text;
    };
    std::vector<FrameDescription> describeOn = {};  // frames apart: a zone in its view and as its close-up

    // The description that holds on `frame`; empty when there is none.
    const std::string& describeAt(int frame) const;

    bool stopsOn(int frame) const;
    std::optional<int> frameOf(const std::string& label) const;
    // The label of the frame, or of the closest labelled frame before it; empty if none.
    std::string labelAt(int frame) const;
};

class ArtLibrary {
public:
    const Symbol* find(const std::string& name) const;
    // Adds (or replaces) a symbol; its text shapes are numbered on from the library's.
    void add(Symbol symbol);
    const std::map<std::string, Symbol>& symbols() const { return symbols_; }
    // How many text shapes have been numbered: every Shape::textIndex is below it.
    int textShapeCount() const { return textShapes_; }

private:
    std::map<std::string, Symbol> symbols_;
    int textShapes_ = 0;
};

// Limits on what one library may ask of the program, so that damaged art is refused by
// name at start instead of exhausting the stack or the memory while clips are made.
inline constexpr int kMaxSymbolNesting = 32;       // symbols inside symbols, the outermost counted
inline constexpr long kMaxClipsPerSymbol = 20000;  // clips one symbol makes over all its frames
inline constexpr std::size_t kMaxQuotedLength = 48;  // bytes of a name quoted in a message

// A clip the code reaches by a dot path from a symbol: every step must be placed. The
// first step must be there on `frame` (0: on some frame); later steps on some frame of
// their own symbol. A clip that `reacts` (clicked, dragged or dropped on) must also show
// something to point at, and no placement on its way may start hidden or have a scale of
// zero or below.
struct PathExpectation {
    std::string path;
    int frame = 0;
    bool reacts = false;
    bool shownByCode = false;  // a reacting clip the code shows when it is wanted may start hidden
};

// A picture a symbol must draw: a child of `symbol`, placed by it or by any clip inside
// it, on `frame` of the symbol (0: on some frame).
struct ShownSymbol {
    std::string symbol;
    int frame = 0;
};

// What the code expects of a symbol; the loader checks these and names what is missing.
struct SymbolExpectation {
    std::string symbol;
    int minFrames = 1;
    std::vector<std::string> labels;
    std::vector<std::string> children;  // named children that must exist on some span
    std::vector<PathExpectation> paths = {};
    std::vector<ShownSymbol> shows = {};  // pictures it must draw (a code's, a dial's)
};

struct LoadResult {
    bool ok = false;
    std::string error;  // names the file, symbol, frame, label or child at fault
};

// Loads every *.json file of the folder into the library and checks its internal
// consistency (children refer to known symbols, spans and labels lie inside the frames,
// pictures are readable files of the folder with a sound header of a size it allows).
LoadResult loadArtLibrary(const std::string& folder, ArtLibrary& out);
// Loads one JSON document (the text of a file); `source` names it in messages. Its
// pictures are files of `pictureFolder`; without one a document may hold no picture.
LoadResult loadArtDocument(const std::string& jsonText, const std::string& source, ArtLibrary& out,
                           const std::string& pictureFolder = {});
// Checks the expectations of the code against a loaded library.
LoadResult checkExpectations(const ArtLibrary& library, const std::vector<SymbolExpectation>& expectations);

bool parseColor(const std::string& text, Color& out);

// For messages: at most `limit` bytes of `s`, cut on a character boundary, with "..."
// when cut, since a damaged file may hold a name of megabytes; and a name so cut in quotes.
std::string shortenedText(std::string_view s, std::size_t limit = kMaxQuotedLength);
std::string quotedName(std::string_view name);

}  // namespace escape::platform
