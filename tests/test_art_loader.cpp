/*
 * Feeds art documents to the loader, as text or as a folder of files, and checks what it builds or
 * the message it refuses them with. Broken documents are mostly one sound text with a single
 * fragment swapped by replaced(), or texts grown to size by small generators. The case tables look
 * for parts of a message, so its wording may change around them. Libraries that load can then go
 * through checkExpectations, which compares them with what a game asks for. Some tests load into
 * one library several times on purpose, so the order of steps there matters.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/art.h"
#include "shell/art_expectations.h"

using namespace escape::platform;

namespace {

// A small library that loads; each broken case below changes one thing in it.
const char* kGood = R"({"symbols": [
  {"name": "Dot", "shapes": [{"type": "ellipse", "x": 0, "y": 0, "w": 4, "h": 4, "fill": "#ffffff"}]},
  {"name": "Holder", "frames": 10, "labels": {"start": 1, "end": 10}, "stops": [1, 10],
   "describe": [{"span": [2, 4], "text": "a square"}, {"span": 10, "text": "the end"}],
   "shapes": [{"type": "rect", "span": [2, 5], "x": 0, "y": 0, "w": 10, "h": 10, "fill": "#102030"}],
   "children": [
     {"name": "dot", "symbol": "Dot", "span": [1, 10], "keys": [{"frame": 1, "x": 0}, {"frame": 10, "x": 90, "alpha": 0}]},
     {"name": "txt", "text": {"initial": "00:00", "w": 80, "h": 20, "color": "#ff0000", "align": "center"}, "x": 5}
   ]}
]})";

// Changes the first match and no other, so `from` must be long enough to hit the intended place:
// "\"w\": 10, " lands in Holder's rectangle because Dot's width is 4. The text comes in by value,
// which leaves the fixture as it was for the next case.
std::string replaced(std::string text, const std::string& from, const std::string& to) {
    auto at = text.find(from);
    // A fixture edited without its cases fails here, and the text then goes back unchanged. ASSERT
    // is not possible in a function that returns a value.
    EXPECT_NE(at, std::string::npos) << "fixture lacks " << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

}  // namespace

// Runs on the real asset folder, so it can fail through a change in the art alone. The load is
// asserted because the later checks would otherwise report on a library that is not there.
TEST(ArtLoader, ShippedLibraryMeetsTheGamesExpectations) {
    ArtLibrary lib;
    LoadResult loaded = loadArtLibrary(ESCAPE_ASSET_DIR, lib);
    ASSERT_TRUE(loaded.ok) << loaded.error;
    LoadResult checked = checkExpectations(lib, escape::shell::gameArtExpectations());
    EXPECT_TRUE(checked.ok) << checked.error;

    // Zones are clicked by their bounds, so a zone's view drawing must not fill the screen
    // and must keep to the room, clear of the strip below it where the banner shows.
    for (const auto& [name, sym] : lib.symbols()) {
        // Searching backwards from position 0 can match only at the very start, so this is a
        // prefix test: "ZoneA" gives 0 and goes on, while "MyZone" gives npos and is skipped.
        if (name.rfind("Zone", 0) != 0) continue;
        Rect r;
        for (const Shape& s : sym.shapes) {
            // Only the symbol's own shapes present on frame 1 are measured; its children do not
            // add to the rectangle.
            if (!s.span.holds(1)) continue;
            Rect b = s.box;
            if (!s.points.empty()) {
                // The bounds start from the first point and not from zero, which would pull the
                // origin into every drawing.
                float x0 = s.points[0].x, y0 = s.points[0].y, x1 = x0, y1 = y0;
                for (const Point& p : s.points) {
                    x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
                }
                // A level or upright line has no height or width of its own, so each side counts
                // as at least 1. Points (10, 20) and (60, 20) give the box 10, 20, 50, 1.
                b = {x0, y0, std::max(x1 - x0, 1.0f), std::max(y1 - y0, 1.0f)};
            }
            r = r.united(b);
        }
        EXPECT_FALSE(r.empty()) << name << " draws nothing on frame 1";
        // The limit is a quarter of an 800 by 400 view, 80000, and must not be reached: 200 by 400
        // fails, 200 by 399 passes. It applies to the rectangle around all the shapes, so two
        // small shapes in opposite corners count as if everything between them were drawn.
        EXPECT_LT(r.w * r.h, 800.0f * 400 / 4) << name << " covers too much of the view on frame 1";
        // The lower edge may touch 400 but not pass it: y 380 with height 20 is still accepted.
        EXPECT_LE(r.y + r.h, 400.0f) << name << " reaches below the room";
    }
}

// Reads kGood back field by field. Pointers and list sizes are asserted before they are used,
// because going on after a mismatch would read past the end of a list or through null.
TEST(ArtLoader, ReadsSymbolsChildrenAndKeys) {
    ArtLibrary lib;
    LoadResult r = loadArtDocument(kGood, "good.json", lib);
    ASSERT_TRUE(r.ok) << r.error;
    const Symbol* h = lib.find("Holder");
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(h->frames, 10);
    EXPECT_TRUE(h->stopsOn(10));
    EXPECT_FALSE(h->stopsOn(5));
    EXPECT_EQ(h->frameOf("end"), 10);
    EXPECT_EQ(h->frameOf("nope"), std::nullopt);
    // A label holds from its own frame until the next one starts. With "start" on 1 and "end" on
    // 10, frame 9 still answers "start", whereas frameOf gives just the frame a label is set on.
    EXPECT_EQ(h->labelAt(1), "start");
    EXPECT_EQ(h->labelAt(9), "start");
    EXPECT_EQ(h->labelAt(10), "end");
    ASSERT_EQ(h->shapes.size(), 1u);
    EXPECT_EQ(h->shapes[0].span.first, 2);
    EXPECT_EQ(h->shapes[0].span.last, 5);
    ASSERT_EQ(h->children.size(), 2u);
    const ChildPlacement& dot = h->children[0];
    ASSERT_EQ(dot.keys.size(), 2u);
    EXPECT_FLOAT_EQ(dot.keys[1].x, 90);
    EXPECT_FLOAT_EQ(dot.keys[1].alpha, 0);
    const ChildPlacement& txt = h->children[1];
    ASSERT_TRUE(txt.textField.has_value());
    // A child shows either a symbol or a text field, so one with text has an empty symbol name.
    // Code walking the children has to allow for that before looking the symbol up.
    EXPECT_TRUE(txt.symbol.empty());
    EXPECT_EQ(txt.textField->initial, "00:00");
    EXPECT_EQ(txt.textField->align, TextAlign::Center);
    EXPECT_EQ(txt.textField->color.r, 255);
    EXPECT_EQ(txt.span.first, 1);  // no span: every frame
    EXPECT_EQ(txt.span.last, 10);
    // A child written without "keys" still gets one, made from the placement fields on the child
    // itself, here x 5. Readers of keys[0] depend on this.
    ASSERT_EQ(txt.keys.size(), 1u);
    EXPECT_FLOAT_EQ(txt.keys[0].x, 5);

    // With no labels at all the answer is an empty string, the same as describeAt gives for a
    // frame without a description.
    Symbol unlabelled;
    EXPECT_EQ(unlabelled.labelAt(1), "");

    // A description per span of frames; frames between them have none.
    EXPECT_EQ(h->describeAt(1), "");
    EXPECT_EQ(h->describeAt(2), "a square");
    // Both ends of a span belong to it, so [2, 4] still covers frame 4 and ends before 5.
    EXPECT_EQ(h->describeAt(4), "a square");
    EXPECT_EQ(h->describeAt(5), "");
    // A span given as a plain number stands for that single frame.
    EXPECT_EQ(h->describeAt(10), "the end");
}

TEST(ArtLoader, RefusesBrokenDocumentsNamingTheCulprit) {
    struct Case {
        const char* what;
        std::string doc;
        // Each of these must occur somewhere in the error; their order is not checked.
        std::vector<std::string> mentions;
    };
    const std::string g = kGood;
    // Each case breaks one rule and leaves the rest of kGood sound, so the refusal can have one
    // cause. Several sit right on an edge: moving "end" from 10 to 1 puts it on the frame of
    // "start"; a second key on frame 1 shows that equal frames count as out of order; [4, 10]
    // shares just frame 4 with [2, 4]; and cutting a child's span to [1, 5] leaves its key on
    // frame 10 outside.
    const Case cases[] = {
        {"not JSON", "{\"symbols\": [", {"bad.json", "not valid JSON"}},
        {"unknown child symbol", replaced(g, "\"symbol\": \"Dot\"", "\"symbol\": \"Dott\""),
         {"bad.json", "Holder", "dot", "Dott"}},
        {"span outside the frames", replaced(g, "\"span\": [1, 10]", "\"span\": [1, 11]"), {"Holder", "dot", "11"}},
        {"shape span outside", replaced(g, "\"span\": [2, 5]", "\"span\": [0, 5]"), {"Holder", "shape #1"}},
        {"label outside the frames", replaced(g, "\"end\": 10", "\"end\": 12"), {"Holder", "end", "12"}},
        {"two labels on a frame", replaced(g, "\"end\": 10", "\"end\": 1"), {"Holder", "end"}},
        {"stop outside the frames", replaced(g, "\"stops\": [1, 10]", "\"stops\": [1, 14]"), {"Holder", "14"}},
        {"unknown shape type", replaced(g, "\"type\": \"rect\"", "\"type\": \"star\""), {"Holder", "star"}},
        {"bad colour", replaced(g, "#102030", "#10203"), {"Holder", "#10203"}},
        {"bad text field colour", replaced(g, "#ff0000", "red"), {"Holder", "txt", "red"}},
        {"missing symbol name", replaced(g, "\"name\": \"Dot\", ", ""), {"symbol #1", "name"}},
        {"missing shape size", replaced(g, "\"w\": 10, ", ""), {"Holder", "\"w\""}},
        {"missing text field size", replaced(g, "\"w\": 80, ", ""), {"Holder", "txt", "\"w\""}},
        {"duplicate symbol", replaced(g, "\"name\": \"Holder\"", "\"name\": \"Dot\""), {"Dot", "twice"}},
        {"keys out of order", replaced(g, "{\"frame\": 10, \"x\": 90", "{\"frame\": 1, \"x\": 90"),
         {"Holder", "dot", "order"}},
        {"key outside the span", replaced(g, "\"span\": [1, 10], \"keys\"", "\"span\": [1, 5], \"keys\""),
         {"Holder", "dot", "frame 10"}},
        {"unknown field", replaced(g, "\"stops\"", "\"stop\": [], \"stops\""), {"Holder", "stop"}},
        {"shape that draws nothing", replaced(g, ", \"fill\": \"#102030\"", ""), {"Holder", "shape #1"}},
        {"child with symbol and text", replaced(g, "\"text\": {", "\"symbol\": \"Dot\", \"text\": {"),
         {"Holder", "txt"}},
        {"two children with one name", replaced(g, "\"name\": \"txt\"", "\"name\": \"dot\""), {"Holder", "dot"}},
        {"describe span outside the frames", replaced(g, "\"span\": 10, \"text\"", "\"span\": 11, \"text\""),
         {"Holder", "describe #2", "11"}},
        {"describe spans that overlap", replaced(g, "\"span\": 10, \"text\"", "\"span\": [4, 10], \"text\""),
         {"Holder", "describe #2", "overlaps"}},
        {"describe entry without a span", replaced(g, "\"span\": 10, \"text\"", "\"text\""),
         {"Holder", "describe #2", "span"}},
        {"describe entry with an empty text", replaced(g, "\"the end\"", "\"\""), {"Holder", "describe #2"}},
        {"describe that is a number", replaced(g, "[{\"span\": [2, 4], \"text\": \"a square\"}, {\"span\": 10, \"text\": \"the end\"}]", "3"),
         {"Holder", "describe"}},
        {"symbol inside itself", replaced(g, "\"symbol\": \"Dot\"", "\"symbol\": \"Holder\""),
         {"Holder", "contains itself"}},
    };
    for (const Case& c : cases) {
        // A new library for each case, so that the check for emptiness below speaks of this
        // document alone.
        ArtLibrary lib;
        LoadResult r = loadArtDocument(c.doc, "bad.json", lib);
        EXPECT_FALSE(r.ok) << c.what;
        for (const std::string& m : c.mentions) {
            EXPECT_NE(r.error.find(m), std::string::npos) << c.what << ": \"" << r.error << "\" lacks " << m;
        }
        // Loading is all or nothing. Most cases fail in Holder, after a perfectly good Dot, and
        // Dot must not stay behind either.
        EXPECT_TRUE(lib.symbols().empty()) << c.what << ": a refused document must add nothing";
    }
}

// Walks one folder through four states: absent, without art, with a clash between two files, and
// sound. Each step builds on the files the one before left there.
TEST(ArtLoader, FolderErrorsNameTheFiles) {
    namespace fs = std::filesystem;
    fs::path dir = fs::temp_directory_path() / "escape_art_loader_test";
    // The folder name is fixed, so files left by an interrupted run have to go first; an old
    // a.json would spoil the step that expects no art.
    fs::remove_all(dir);
    ArtLibrary lib;

    LoadResult missing = loadArtLibrary((dir / "nowhere").string(), lib);
    EXPECT_FALSE(missing.ok);
    EXPECT_NE(missing.error.find("nowhere"), std::string::npos) << missing.error;

    fs::create_directories(dir);
    // The stream is a temporary, closed at the end of the statement, so the text is on disk before
    // the loader reads the folder. The same holds for the files written below.
    std::ofstream(dir / "readme.txt") << "not art";
    LoadResult empty = loadArtLibrary(dir.string(), lib);
    EXPECT_FALSE(empty.ok);
    EXPECT_NE(empty.error.find("no .json"), std::string::npos) << empty.error;

    // Each of the two files would load alone. The fault lies between them, which is why the
    // message has to name both.
    std::ofstream(dir / "a.json") << R"({"symbols": [{"name": "Twice", "shapes": [{"type": "rect", "x": 0, "y": 0, "w": 1, "h": 1, "fill": "#000000"}]}]})";
    std::ofstream(dir / "b.json") << R"({"symbols": [{"name": "Twice", "shapes": [{"type": "rect", "x": 0, "y": 0, "w": 1, "h": 1, "fill": "#000000"}]}]})";
    LoadResult twice = loadArtLibrary(dir.string(), lib);
    EXPECT_FALSE(twice.ok);
    for (const char* m : {"Twice", "a.json", "b.json"}) {
        EXPECT_NE(twice.error.find(m), std::string::npos) << twice.error << " lacks " << m;
    }

    // A child may use a symbol of another file.
    std::ofstream(dir / "b.json") << R"({"symbols": [{"name": "User", "children": [{"name": "t", "symbol": "Twice"}]}]})";
    // Opening b.json again replaced its old text, which removes the clash. The library is the one
    // handed to the three refused loads, so this also shows that it can still be filled after
    // them.
    LoadResult split = loadArtLibrary(dir.string(), lib);
    EXPECT_TRUE(split.ok) << split.error;
    EXPECT_NE(lib.find("User"), nullptr);
    // Reached even when a check above has failed, since EXPECT does not leave the test.
    fs::remove_all(dir);
}

TEST(ArtLoader, ExpectationsNameWhatIsMissing) {
    ArtLibrary lib;
    ASSERT_TRUE(loadArtDocument(kGood, "good.json", lib).ok);
    struct Case {
        SymbolExpectation expect;
        const char* message;  // empty: met
    };
    // The frame count is a minimum: Holder's 10 frames meet a need of 10, fall short of 274, and
    // are more than enough for the cases that ask for 1 and are refused over a label or a child.
    const Case cases[] = {
        {{"Holder", 10, {"start", "end"}, {"dot", "txt"}}, ""},
        {{"Holder", 274, {}, {}}, "symbol \"Holder\" has 10 frames, the game needs 274"},
        {{"Holder", 1, {"middle"}, {}}, "symbol \"Holder\" has no label \"middle\""},
        {{"Holder", 1, {}, {"m6"}}, "symbol \"Holder\" has no child \"m6\""},
        {{"Splash", 1, {}, {}}, "the art library has no symbol \"Splash\""},
    };
    for (const Case& c : cases) {
        LoadResult r = checkExpectations(lib, {c.expect});
        // An empty message marks a case that must pass, so the result has to agree with its
        // emptiness.
        EXPECT_EQ(r.ok, std::string(c.message).empty()) << c.message;
        // Searching for an empty string succeeds at position 0, so for the cases that must pass
        // this line adds nothing and the one above decides.
        EXPECT_NE(r.error.find(c.message), std::string::npos) << "got: " << r.error;
    }
}

TEST(ArtLoader, ExpectedPathsMustBePlacedAndClickableOnesMustShowAtAScaleAboveZero) {
    // Each child of Box carries one trait that matters for clicking, so a path through it tests
    // one rule. The document itself must load: a scale of 0, a hidden child and an empty symbol
    // are faults only when an expectation asks to click them.
    const std::string doc = R"({"symbols": [
      {"name": "Area", "shapes": [{"type": "rect", "x": 0, "y": 0, "w": 10, "h": 10, "hitOnly": true}]},
      {"name": "Empty"},
      {"name": "Box", "frames": 3, "children": [
        {"name": "hit", "symbol": "Area", "span": 2, "scale": 2},
        {"name": "flat", "symbol": "Area", "scaleY": 0},
        {"name": "mirrored", "symbol": "Area", "scale": -1},
        {"name": "shrinks", "symbol": "Area", "keys": [{"frame": 1, "scale": 1}, {"frame": 3, "scale": 0}]},
        {"name": "blank", "symbol": "Empty"},
        {"name": "later", "symbol": "Area", "visible": false},
        {"name": "label", "text": {"w": 20, "h": 10}}
      ]},
      {"name": "Panel", "frames": 4, "children": [{"name": "box", "symbol": "Box", "span": [2, 3]}]}
    ]})";
    ArtLibrary lib;
    LoadResult loaded = loadArtDocument(doc, "panel.json", lib);
    ASSERT_TRUE(loaded.ok) << loaded.error;
    struct Case {
        PathExpectation path;
        const char* message;  // empty: met
    };
    // A path runs through child names from Panel down, followed by a frame of Panel and whether
    // the target is clicked. Panel's box lies on frames 2 to 3, so 4 is refused, while 0 asks for
    // no particular frame. An area that is "hitOnly" is enough to click, and so is a text field.
    // "shrinks" is refused for its key on frame 3 although frame 2 was asked for, so every key
    // counts. "blank" and "later" pass when they need only be placed and fail when they are
    // clicked.
    const Case cases[] = {
        {{"box.hit", 2, true}, ""},
        {{"box.hit", 0, true}, ""},
        {{"box.label", 3, true}, ""},
        {{"box.blank", 0, false}, ""},
        {{"box", 4, false}, "panel.json: symbol \"Panel\" has no child \"box\" on frame 4"},
        {{"box.lid", 2, false}, "symbol \"Panel\" has no child \"box.lid\""},
        {{"box.label.x", 2, false}, "\"box.label\" is a text field"},
        {{"box.flat", 2, true}, "panel.json: symbol \"Box\": child \"flat\" has a scale of 0"},
        {{"box.mirrored", 2, true}, "child \"mirrored\" has a scale of -1"},
        {{"box.shrinks", 2, true}, "child \"shrinks\" has a scale of 0 on frame 3"},
        {{"box.blank", 2, true}, "child \"blank\" (\"Empty\") shows nothing to point at"},
        {{"box.later", 2, true}, "child \"later\" starts hidden, but it shows \"Panel.box.later\", which is clicked"},
        {{"box.later", 2, false}, ""},
    };
    for (const Case& c : cases) {
        // The expectation asks for one frame and no labels or direct children, so nothing but the
        // path can fail.
        LoadResult r = checkExpectations(lib, {{"Panel", 1, {}, {}, {c.path}}});
        EXPECT_EQ(r.ok, std::string(c.message).empty()) << c.path.path << ": " << r.error;
        EXPECT_NE(r.error.find(c.message), std::string::npos) << c.path.path << " got: " << r.error;
    }

    // Whatever holds a clicked clip, however far up, starts visible at a scale above zero.
    ASSERT_TRUE(loadArtDocument(R"({"symbols": [{"name": "Outer", "children": [
        {"name": "shut", "symbol": "Panel", "visible": false}, {"name": "flat", "symbol": "Box", "scaleX": 0}]}]})",
                                "outer.json", lib).ok);
    // The library still holds panel.json, and outer.json has just been added to it using Panel and
    // Box. The expectation is the one met above; what breaks it now is a symbol in another file
    // that holds them.
    LoadResult held = checkExpectations(lib, {{"Panel", 1, {}, {}, {{"box.hit", 2, true}}}});
    // Both faults must be in the one message, so the check does not stop at the first. "shut"
    // holds Panel, while "flat" holds Box directly, which shows that the holders of each clip
    // along the path are looked at, not just those of its root.
    for (const char* m : {"outer.json: symbol \"Outer\": child \"shut\" starts hidden, but it shows \"Panel.box.hit\"",
                          "child \"flat\" has a scale of 0 on frame 1, but it shows \"Panel.box.hit\""}) {
        EXPECT_NE(held.error.find(m), std::string::npos) << held.error << " lacks " << m;
    }
}

namespace {

// A library of `count` symbols, each holding the next: S0 holds S1 ... holds S<count-1>.
std::string chainOfSymbols(int count) {
    std::string doc = R"({"symbols": [)";
    for (int i = 0; i < count; ++i) {
        std::string name = "\"S" + std::to_string(i) + "\"";
        // Each symbol but the last names one that is defined after it, so a chain loads only if
        // the loader resolves names once it has read the whole list. The last has a shape and no
        // child, which ends the chain.
        if (i + 1 < count) {
            doc += "{\"name\": " + name + ", \"children\": [{\"symbol\": \"S" + std::to_string(i + 1) + "\"}]},";
        } else {
            doc += "{\"name\": " + name + R"(, "shapes": [{"type": "rect", "x": 0, "y": 0, "w": 1, "h": 1, "fill": "#000000"}]}]})";
        }
    }
    return doc;
}

// Symbols L0 .. L<levels> where each holds `width` of the next: width^levels clips.
std::string fanOfSymbols(int levels, int width) {
    // The raw string ends at the first parenthesis followed by a quote, so the first piece stops
    // right after the letter L. The number is joined on, and the next piece begins with the quote
    // that closes the name.
    std::string doc = R"({"symbols": [{"name": "L)" + std::to_string(levels) +
                      R"(", "shapes": [{"type": "rect", "x": 0, "y": 0, "w": 1, "h": 1, "fill": "#000000"}]})";
    // Written from the level above the leaf up to L0. With 8 levels of 10, L4 stands over 10 + 100
    // + 1000 + 10000 = 11110 clips and L3 over 111110, so L3 is the lowest symbol past the limit
    // of 20000 and the one the refusal names.
    for (int i = levels - 1; i >= 0; --i) {
        doc += ", {\"name\": \"L" + std::to_string(i) + "\", \"children\": [";
        for (int k = 0; k < width; ++k) doc += std::string(k ? ", " : "") + "{\"symbol\": \"L" + std::to_string(i + 1) + "\"}";
        doc += "]}";
    }
    return doc + "]}";
}

// One symbol of `count` children named c0, c1, ...; the last one named as the first.
std::string manyChildren(int count) {
    std::string doc = R"({"symbols": [{"name": "Dot", "shapes": [{"type": "rect", "x": 0, "y": 0, "w": 1, "h": 1, "fill": "#000000"}]},
                                      {"name": "Crowd", "children": [)";
    for (int i = 0; i < count; ++i) {
        // A count of 3 gives c0, c1, c0. The two equal names are as far apart as they can be; with
        // 30,000 children, comparing every pair would take about 450 million steps.
        int n = i + 1 == count ? 0 : i;
        doc += std::string(i ? ", " : "") + "{\"name\": \"c" + std::to_string(n) + "\", \"symbol\": \"Dot\"}";
    }
    return doc + "]}]}";
}

}  // namespace

// Libraries built to exhaust the loader or the program: each is refused by name, with a
// message of a readable size, instead of a crash, an abort or an endless wait.
TEST(ArtLoader, RefusesLibrariesThatWouldExhaustTheProgram) {
    // 1 << 20 is 1,048,576 characters.
    const std::string hugeName(1 << 20, 'x');
    struct Case {
        const char* what;
        std::string doc;
        std::vector<std::string> mentions;
    };
    // The "Side" case guards the count of depth. Side comes first and holds S20, so S20 to S39 are
    // reached from there, a harmless 21 symbols with Side. If a later walk from S0 stopped
    // counting at S20 because it had been seen, it would miss the 20 symbols below and let a chain
    // of 40 through.
    const Case cases[] = {
        {"a chain 100,000 symbols deep", chainOfSymbols(100000),
         {"big.json: symbol \"S0\"", "nests more than 32 symbols deep", "\"S0\" -> \"S1\"", "-> ..."}},
        {"a chain one past the limit", chainOfSymbols(kMaxSymbolNesting + 1), {"symbol \"S0\"", "nests more than 32"}},
        {"a chain deeper than the limit below a symbol seen before",
         replaced(chainOfSymbols(40), R"({"symbols": [)",
                  R"({"symbols": [{"name": "Side", "children": [{"symbol": "S20"}]}, )"),
         {"nests more than 32"}},
        {"10^8 clips nested ten wide", fanOfSymbols(8, 10), {"big.json: symbol \"L3\"", "more than 20000 clips"}},
        {"30,000 named children, two sharing a name", manyChildren(30000),
         {"symbol \"Crowd\": child \"c0\"", "two children have this name on frame 1"}},
        {"a child of a megabyte-long unknown symbol",
         replaced(kGood, "\"symbol\": \"Dot\"", "\"symbol\": \"" + hugeName + "\""), {"Holder", "uses unknown symbol \"xxx"}},
        {"a megabyte-long unknown field", replaced(kGood, "\"stops\"", "\"" + hugeName + "\": 1, \"stops\""),
         {"Holder", "unknown field \"xxx"}},
        {"an unterminated megabyte-long text", "{\"symbols\": [{\"name\": \"" + hugeName, {"big.json", "not valid JSON"}},
    };
    for (const Case& c : cases) {
        ArtLibrary lib;
        LoadResult r = loadArtDocument(c.doc, "big.json", lib);
        EXPECT_FALSE(r.ok) << c.what;
        // The names in some cases are a megabyte long, so a message may quote just their
        // beginning; the cases therefore look for "xxx" and not for the whole name.
        EXPECT_LT(r.error.size(), 400u) << c.what << ": the message quotes too much";
        for (const std::string& m : c.mentions) {
            // Cut to 400 characters so that a message that is too long does not flood the test
            // output as well.
            EXPECT_NE(r.error.find(m), std::string::npos) << c.what << ": \"" << r.error.substr(0, 400) << "\" lacks " << m;
        }
        EXPECT_TRUE(lib.symbols().empty()) << c.what;
    }

    ArtLibrary atTheLimit;
    // The limit counts symbols, the first and last included, and is itself allowed: this many
    // load, while one more is refused in the table above.
    LoadResult deepest = loadArtDocument(chainOfSymbols(kMaxSymbolNesting), "deep.json", atTheLimit);
    EXPECT_TRUE(deepest.ok) << "a chain as deep as the limit loads: " << deepest.error;
}

TEST(ArtLoader, ParsesColours) {
    struct Case {
        const char* text;
        bool ok;
        Color want;
    };
    // Six digits give an opaque colour and eight carry alpha in the last pair; either case of
    // letter will do. In #ff8000 the pairs ff, 80 and 00 become 255, 128 and 0. Five or seven
    // digits, a missing # and even a trailing space are refused, so the whole text has to match.
    const Case cases[] = {
        {"#000000", true, {0, 0, 0, 255}},       {"#ff8000", true, {255, 128, 0, 255}},
        {"#FF8000", true, {255, 128, 0, 255}},   {"#11223344", true, {0x11, 0x22, 0x33, 0x44}},
        {"ff8000", false, {}},                   {"#ff800", false, {}},
        {"#ff80000", false, {}},                 {"#gg0000", false, {}},
        {"", false, {}},                         {"#ff8000 ", false, {}},
    };
    for (const Case& c : cases) {
        // Starts with values that no case expects in any channel, so a parser that returns true
        // without writing the colour is caught.
        Color got{1, 2, 3, 4};
        EXPECT_EQ(parseColor(c.text, got), c.ok) << c.text;
        // For a refused text nothing is said about what is left in the colour, so callers should
        // not count on its content.
        if (c.ok) {
            EXPECT_EQ(got.r, c.want.r) << c.text;
            EXPECT_EQ(got.g, c.want.g) << c.text;
            EXPECT_EQ(got.b, c.want.b) << c.text;
            EXPECT_EQ(got.a, c.want.a) << c.text;
        }
    }
}

namespace {

// The extension's children are appended after those the symbol already has, so "first" keeps index
// 0 and "box" gets index 1.
TEST(ArtLoaderExtensions, AnExtensionAddsChildrenAboveTheSymbolsOwn) {
    escape::platform::ArtLibrary lib;
    auto r = escape::platform::loadArtDocument(R"({
      "symbols": [
        {"name": "Dot", "shapes": [{"type": "rect", "x": 0, "y": 0, "w": 4, "h": 4, "fill": "#ff0000"}]},
        {"name": "Zone", "frames": 2, "children": [{"name": "first", "symbol": "Dot"}]}
      ],
      "extends": [{"symbol": "Zone", "children": [{"name": "box", "symbol": "Dot", "span": 2}]}]
    })", "ext.json", lib);
    ASSERT_TRUE(r.ok) << r.error;
    const auto* zone = lib.find("Zone");
    ASSERT_EQ(zone->children.size(), 2u);
    EXPECT_EQ(zone->children[1].name, "box");
    // The span is measured against the extended symbol's own frames; frame 2 is the last that Zone
    // has.
    EXPECT_EQ(zone->children[1].span.first, 2);
}

TEST(ArtLoaderExtensions, BrokenExtensionsAreRefusedByName) {
    struct Case {
        const char* doc;
        const char* mentions;
    };
    // Children added by an extension face the same rules as a symbol's own: their symbol must
    // exist, and their span must fit the symbol they join, so [1, 5] is too long for the two
    // frames of Z. The extended symbol must exist as well, even when the extension adds no
    // children.
    const Case cases[] = {
        {R"({"symbols": [], "extends": [{"symbol": "Nowhere", "children": []}]})", "Nowhere"},
        {R"({"symbols": [{"name": "Z", "frames": 2}], "extends": [{"symbol": "Z", "children": [{"name": "c", "symbol": "Missing"}]}]})",
         "Missing"},
        {R"({"symbols": [{"name": "D", "shapes": [{"type": "rect", "x": 0, "y": 0, "w": 4, "h": 4, "fill": "#ff0000"}]},
                         {"name": "Z", "frames": 2}],
             "extends": [{"symbol": "Z", "children": [{"name": "c", "symbol": "D", "span": [1, 5]}]}]})",
         "outside"},
    };
    for (const Case& c : cases) {
        escape::platform::ArtLibrary lib;
        auto r = escape::platform::loadArtDocument(c.doc, "bad.json", lib);
        EXPECT_FALSE(r.ok) << c.doc;
        EXPECT_NE(r.error.find(c.mentions), std::string::npos) << r.error;
    }
}

}  // namespace
