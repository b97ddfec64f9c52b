// Pictures from files of the art folder: the loader checks each file's header and where it
// lies without decoding it, the draw list carries it, the renderer decodes it once and
// draws it at its place and alpha, or a placeholder box when it cannot be decoded; and the
// shipped painting of the Entrance hall is drawn in the room and in its close-up.
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <unistd.h>

#include "app/offscreen.h"
#include "harness/game_harness.h"
#include "platform/art.h"
#include "platform/clip.h"
#include "platform/draw_list.h"
#include "platform/log.h"
#include "platform/picture_file.h"
#include "platform/stage.h"

namespace {

namespace fs = std::filesystem;
using escape::platform::Color;
using escape::platform::DrawCommand;
using escape::platform::DrawList;
using escape::platform::Picture;
using escape::platform::ShapeKind;
using Bytes = std::vector<std::uint8_t>;

// Alpha is left out, as near() does not compare it either: the failure text shows just the
// channels that were judged.
std::string str(Color c) {
    return "(" + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + ")";
}

// Each channel is judged on its own, not the sum of the differences: with a tolerance of 3,
// (128,0,0) matches (126,3,0) but not (124,0,0). Alpha takes no part.
bool near(Color a, Color b, int tolerance) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance;
}

// The stream is a temporary, so it is flushed and closed at the end of the statement and the
// loader can read the file straight after. Opening truncates, so a second write under the same
// name replaces the first; an empty `bytes` leaves a file of length 0.
void writeBytes(const fs::path& path, const Bytes& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

// Binary mode keeps the bytes as they lie on disk. A file that cannot be opened gives an empty
// result, so a caller that cuts or indexes the bytes has to check the size first.
Bytes readBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A picture of four quadrants, red and green above, blue and white below, so a test can
// tell where each corner of it landed; the white one at `whiteAlpha`.
SDL_Surface* quadrants(int w, int h, std::uint8_t whiteAlpha = 255) {
    // RGBA32 means the bytes lie as R, G, B, A on either byte order, and four bytes a pixel is
    // what lets a row be written as Uint32 below.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) return nullptr;
    // The order is the index computed below: 0 top left, 1 top right, 2 bottom left, 3 bottom
    // right.
    const Uint32 colours[4] = {
        SDL_MapRGBA(s->format, 255, 0, 0, 255), SDL_MapRGBA(s->format, 0, 255, 0, 255),
        SDL_MapRGBA(s->format, 0, 0, 255, 255), SDL_MapRGBA(s->format, 255, 255, 255, whiteAlpha)};
    for (int y = 0; y < h; ++y) {
        // The pitch counts bytes and may be larger than four times the width, so the start of a
        // row is found in bytes before the cast to pixels.
        auto* row = reinterpret_cast<Uint32*>(static_cast<std::uint8_t*>(s->pixels) + y * s->pitch);
        // In a 40 x 40 picture the pixel at x 25, y 10 gets 0 + 1, green; the one at x 25, y 30
        // gets 2 + 1, white.
        for (int x = 0; x < w; ++x) row[x] = colours[(y >= h / 2 ? 2 : 0) + (x >= w / 2 ? 1 : 0)];
    }
    // The caller owns the surface and frees it with SDL_FreeSurface.
    return s;
}

// Writes the quadrants picture as a real PNG, making the folders on the way. A fatal assertion
// here leaves only this helper, not the test that called it; the save is a plain expectation so
// that the surface is freed even when saving fails.
void writePng(const fs::path& path, int w, int h, std::uint8_t whiteAlpha = 255) {
    fs::create_directories(path.parent_path());
    SDL_Surface* s = quadrants(w, h, whiteAlpha);
    ASSERT_NE(s, nullptr) << SDL_GetError();
    EXPECT_EQ(IMG_SavePNG(s, path.string().c_str()), 0) << IMG_GetError();
    SDL_FreeSurface(s);
}

// The start of a JPEG as far as the loader reads it: the start marker, a JFIF segment,
// fill bytes, and a frame header of `marker` giving `w` x `h`.
Bytes jpegHeader(std::uint8_t marker, int w, int h) {
    // The segment length 0x0010 counts its own two bytes and the 14 after them, from the J to the
    // last 0. A reader that hops by this length lands exactly on the fill byte appended next.
    Bytes b = {0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x10, 'J', 'F', 'I', 'F',
               0,    1,    1,    0,    0,    1,    0,   1,   0,   0};
    // Of the two 0xFF the first is fill and the second belongs to the marker, so a reader has to
    // skip fill to find the frame header. Its length 0x0011 is 17: two length bytes, the precision
    // 8, four bytes of size, the component count and three bytes for each of three components.
    b.insert(b.end(), {0xFF, 0xFF, marker, 0x00, 0x11, 8});
    // The height comes before the width, each with its high byte first: 5000 is 0x1388 and is
    // stored as 0x13, 0x88. Swapping the two pairs would turn 300 x 5000 into 5000 x 300.
    b.insert(b.end(), {static_cast<std::uint8_t>(h >> 8), static_cast<std::uint8_t>(h & 0xFF),
                       static_cast<std::uint8_t>(w >> 8), static_cast<std::uint8_t>(w & 0xFF), 3});
    // Three bytes a component: its id, its sampling factors and its quantization table. No scan
    // follows, so these bytes serve tests of the header only and cannot be decoded into a picture.
    b.insert(b.end(), {1, 0x22, 0, 2, 0x11, 1, 3, 0x11, 1});
    return b;
}

// A library of one symbol that draws `file` with the given placement fields.
std::string pictureDoc(const std::string& file, const std::string& fields = R"("x": 10, "y": 20)") {
    return R"({"symbols": [{"name": "Painting", "shapes": [{"type": "picture", "file": ")" + file +
           "\", " + fields + "}]}]}";
}

// Gives a test a scratch folder with the art folder one level inside it, so that a test can also
// put files beside the art folder, out of the loader's permitted reach.
class PictureFolder : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id keeps test processes that run at the same time apart. Tests within one
        // process share the name, so whatever is left there is removed before the folder is made
        // anew.
        root_ = fs::temp_directory_path() / ("house-escape-pictures-" + std::to_string(::getpid()));
        fs::remove_all(root_);
        art_ = root_ / "art";
        fs::create_directories(art_);
    }
    void TearDown() override {
        // The overload with an error code does not throw, so a failed clean-up does not turn into
        // a test failure.
        std::error_code ignored;
        fs::remove_all(root_, ignored);
    }
    // Loads `doc` under the source name hall.json, which the tests look for in errors and in the
    // loaded picture, with the scratch art folder as the place of its files.
    escape::platform::LoadResult load(const std::string& doc,
                                      escape::platform::ArtLibrary& lib) const {
        return escape::platform::loadArtDocument(doc, "hall.json", lib, art_.string());
    }
    fs::path root_, art_;
};

// Runs a table of documents that must be refused. A case puts its file in place, loads a document
// naming it into a new library, and checks that the error tells the reason as well as the document
// and the symbol.
TEST_F(PictureFolder, RefusesPicturesItCannotTrustNamingFileSymbolAndPicture) {
    writePng(art_ / "good.png", 8, 8);
    Bytes png = readBytes(art_ / "good.png");
    // 33 bytes are the 8 of the PNG signature plus the 25 of the header chunk: length, type, 13
    // bytes of data and checksum. The cuts at 5 and 20 and the change at 24 below rely on them
    // being there.
    ASSERT_GT(png.size(), 33u);
    Bytes damaged = png;
    // Offset 24 is 8 of signature, 8 of chunk length and type, 4 of width and 4 of height. The
    // checksum after the header is left as it was, so the two no longer agree.
    damaged[24] ^= 0x01;  // the bit depth, under the header's checksum
    // A sound picture just outside the art folder: the cases that reach for it must be refused for
    // their path, not because the file is missing or bad.
    writePng(root_ / "outside.png", 8, 8);

    // The lambdas hold `png` and `damaged` by reference and run in the loop, not while the table
    // is built. That is why several cases can use one file name, such as cut.png, with different
    // contents.
    struct Case {
        const char* what;
        std::function<void()> make;  // puts the file in place
        std::string doc;
        std::vector<std::string> mentions;
    };
    // The cuts fall on both sides of the 8-byte signature, at 5 and at 20 bytes. The two oversized
    // pictures exceed the limit of 4096 in one dimension each, one in width and one in height, so
    // a check of a single side would let one through.
    const Case cases[] = {
        {"a missing file", [] {}, pictureDoc("gone.png"), {"cannot be found"}},
        {"a folder",
         [&] { fs::create_directories(art_ / "dir.png"); },
         pictureDoc("dir.png"),
         {"a folder"}},
        {"an empty file",
         [&] { writeBytes(art_ / "empty.png", {}); },
         pictureDoc("empty.png"),
         {"empty"}},
        {"a text file",
         [&] {
             // Nine bytes, one more than a PNG signature, so the file has to be judged by its
             // content and not as one cut short.
             writeBytes(art_ / "note.png", {'h', 'e', 'l', 'l', 'o', '!', '!', '!', '!'});
         },
         pictureDoc("note.png"),
         {"neither a PNG nor a JPEG"}},
        {"a PNG cut inside its signature",
         [&] { writeBytes(art_ / "cut.png", Bytes(png.begin(), png.begin() + 5)); },
         pictureDoc("cut.png"),
         {"cut short"}},
        {"a PNG cut inside its header",
         [&] { writeBytes(art_ / "cut.png", Bytes(png.begin(), png.begin() + 20)); },
         pictureDoc("cut.png"),
         {"cut short"}},
        {"a PNG with a damaged header",
         [&] { writeBytes(art_ / "bad.png", damaged); },
         pictureDoc("bad.png"),
         {"damaged"}},
        {"a PNG 5000 pixels wide",
         [&] { writePng(art_ / "wide.png", 5000, 2); },
         pictureDoc("wide.png"),
         {"5000 x 2", "4096"}},
        {"a JPEG 300 x 5000",
         [&] { writeBytes(art_ / "tall.jpg", jpegHeader(0xC2, 300, 5000)); },
         pictureDoc("tall.jpg"),
         {"300 x 5000", "4096"}},
        {"a lossless JPEG",
         [&] { writeBytes(art_ / "lossless.jpg", jpegHeader(0xC3, 30, 20)); },
         pictureDoc("lossless.jpg"),
         {"kind of JPEG"}},
        {"a JPEG of no height",
         [&] { writeBytes(art_ / "flat.jpg", jpegHeader(0xC0, 30, 0)); },
         pictureDoc("flat.jpg"),
         {"size of 0"}},
        {"a JPEG with image data before its frame header",
         [&] {
             // After the start marker comes 0xFFDA, the start of a scan. Its length of 8 is true
             // to the bytes that follow, so the refusal is for the missing frame header and not
             // for a cut segment.
             writeBytes(art_ / "scan.jpg", {0xFF, 0xD8, 0xFF, 0xDA, 0x00, 0x08, 1, 1, 0, 0, 63, 0});
         },
         pictureDoc("scan.jpg"),
         {"no frame header"}},
        {"a JPEG cut inside a segment",
         [&] {
             // Twelve bytes keep the start marker, the segment's marker and length, and 6 of the
             // 14 bytes that the length promises.
             Bytes j = jpegHeader(0xC0, 30, 20);
             writeBytes(art_ / "cut.jpg", Bytes(j.begin(), j.begin() + 12));
         },
         pictureDoc("cut.jpg"),
         {"cut short"}},
        {"a path up out of the folder",
         [] {},
         pictureDoc("../outside.png"),
         {"leaves the art folder"}},
        {"a path that climbs out through a subfolder",
         [] {},
         pictureDoc("images/../../outside.png"),
         {"leaves the art folder"}},
        {"an absolute path",
         [] {},
         pictureDoc((root_ / "outside.png").string()),
         {"absolute path"}},
        {"a link out of the folder",
         [&] { fs::create_symlink(root_ / "outside.png", art_ / "link.png"); },
         pictureDoc("link.png"),
         {"through a link"}},
        {"an empty file name", [] {}, pictureDoc(""), {"must name a picture file"}},
        {"a file name cut by a zero", [] {}, pictureDoc("ok.png\\u0000/../../x"), {"must name a picture file"}},
        {"a width of 0",
         [&] { writePng(art_ / "ok.png", 8, 8); },
         pictureDoc("ok.png", R"("x": 0, "y": 0, "w": 0)"),
         {"\"w\""}},
        {"an alpha above 1",
         [&] { writePng(art_ / "ok.png", 8, 8); },
         pictureDoc("ok.png", R"("x": 0, "y": 0, "alpha": 1.5)"),
         {"alpha"}},
        {"a colour on a picture",
         [&] { writePng(art_ / "ok.png", 8, 8); },
         pictureDoc("ok.png", R"("x": 0, "y": 0, "fill": "#ffffff")"),
         {"unknown field", "fill"}},
    };
    for (const Case& c : cases) {
        // Has to come before the load: the loader looks at the file while it reads the document.
        c.make();
        // A new library for each case, so the check that nothing was added cannot be upset by an
        // earlier one.
        escape::platform::ArtLibrary lib;
        escape::platform::LoadResult r = load(c.doc, lib);
        EXPECT_FALSE(r.ok) << c.what;
        // Copied because the table is const; what a refusal must name in addition to its own
        // reason is added here once for the whole table.
        std::vector<std::string> mentions = c.mentions;
        mentions.insert(mentions.end(), {"hall.json", "\"Painting\""});
        for (const std::string& m : mentions) {
            EXPECT_NE(r.error.find(m), std::string::npos)
                << c.what << ": \"" << r.error << "\" lacks " << m;
        }
        EXPECT_TRUE(lib.symbols().empty()) << c.what << ": a refused document must add nothing";
    }
}

// A document may give both sides of the box, one or neither. With one side the other follows the
// file's proportions, with neither the box is the file's own size, and in each case the recorded
// picture size stays that of the file.
TEST_F(PictureFolder, ReadsTheNaturalSizeAndKeepsTheBoxInProportion) {
    writePng(art_ / "images" / "house.png", 60, 30);
    // Header bytes alone, one baseline frame (0xC0) and one progressive (0xC2). That they load at
    // all shows that the size is read without decoding.
    writeBytes(art_ / "base.jpg", jpegHeader(0xC0, 640, 480));
    writeBytes(art_ / "progressive.jpeg", jpegHeader(0xC2, 200, 100));
    // This JPEG comes from a real encoder, so the reader is also tried on segments that the
    // hand-made header does not have.
    SDL_Surface* s = quadrants(48, 24);
    ASSERT_NE(s, nullptr);
    ASSERT_EQ(IMG_SaveJPG(s, (art_ / "encoded.jpg").string().c_str(), 90), 0) << IMG_GetError();
    SDL_FreeSurface(s);

    struct Case {
        std::string file, fields;
        float w, h;         // the box the shape gets
        int width, height;  // the file's own size
    };
    // For a file of 60 x 30, a width of 120 gives a height of 120 * 30 / 60 = 60, and a height of
    // 15 gives a width of 15 * 60 / 30 = 30. With both given, 10 x 90 is taken as it is and the
    // picture is stretched.
    const Case cases[] = {
        {"images/house.png", R"("x": 10, "y": 20)", 60, 30, 60, 30},
        {"images/./house.png", R"("x": 10, "y": 20, "w": 120)", 120, 60, 60, 30},
        {"images/house.png", R"("x": 10, "y": 20, "h": 15)", 30, 15, 60, 30},
        {"images/house.png", R"("x": 10, "y": 20, "w": 10, "h": 90)", 10, 90, 60, 30},
        {"base.jpg", R"("x": 10, "y": 20)", 640, 480, 640, 480},
        {"progressive.jpeg", R"("x": 10, "y": 20)", 200, 100, 200, 100},
        {"encoded.jpg", R"("x": 10, "y": 20)", 48, 24, 48, 24},
    };
    for (const Case& c : cases) {
        escape::platform::ArtLibrary lib;
        escape::platform::LoadResult r = load(pictureDoc(c.file, c.fields), lib);
        ASSERT_TRUE(r.ok) << c.file << " " << c.fields << ": " << r.error;
        // The reference points into `lib`, so it is good only within this turn of the loop.
        const escape::platform::Shape& shape = lib.find("Painting")->shapes.at(0);
        ASSERT_NE(shape.picture, nullptr);
        EXPECT_FLOAT_EQ(shape.box.x, 10);
        EXPECT_FLOAT_EQ(shape.box.y, 20);
        EXPECT_FLOAT_EQ(shape.box.w, c.w) << c.file << " " << c.fields;
        EXPECT_FLOAT_EQ(shape.box.h, c.h) << c.file << " " << c.fields;
        EXPECT_EQ(shape.picture->width, c.width) << c.file;
        EXPECT_EQ(shape.picture->height, c.height) << c.file;
        // The stored path is normalized: images/./house.png ends up as images/house.png. Two
        // spellings of one file thus give one path.
        EXPECT_EQ(fs::path(shape.picture->path), art_ / fs::path(c.file).lexically_normal())
            << c.file;
        // The symbol and the document are kept with the picture so that the renderer can name them
        // when it fails to decode the file much later.
        EXPECT_EQ(shape.picture->symbol, "Painting");
        EXPECT_EQ(shape.picture->source, "hall.json");
    }
}

// The art folder is left out of the call here. The file does exist, so the refusal comes from the
// missing folder argument, and the error must still name the picture.
TEST_F(PictureFolder, ADocumentWithoutAnArtFolderHoldsNoPicture) {
    writePng(art_ / "ok.png", 8, 8);
    escape::platform::ArtLibrary lib;
    escape::platform::LoadResult r =
        escape::platform::loadArtDocument(pictureDoc("ok.png"), "hall.json", lib);
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.error.find("\"ok.png\""), std::string::npos) << r.error;
}

// The placement of the child applies to the picture inside it: x is 100 + 2 * 5 = 110, y is 50 + 2
// * 5 = 60, the size 40 x 20 doubles to 80 x 40, and the two alphas multiply, 0.5 * 0.5 = 0.25.
TEST_F(PictureFolder, TheDrawListCarriesThePictureAtItsPlaceScaleAndAlpha) {
    writePng(art_ / "ok.png", 40, 20);
    escape::platform::ArtLibrary lib;
    const std::string doc = R"({"symbols": [
      {"name": "Painting", "shapes": [{"type": "picture", "file": "ok.png", "x": 5, "y": 5, "alpha": 0.5}]},
      {"name": "Wall", "children": [{"name": "p", "symbol": "Painting", "x": 100, "y": 50, "scale": 2, "alpha": 0.5}]}
    ]})";
    ASSERT_TRUE(load(doc, lib).ok);
    escape::platform::DebugLog log;
    escape::platform::Stage stage(lib, log);
    escape::platform::Clip& wall = stage.start("Wall");
    DrawList list;
    escape::platform::collectDrawList(wall, list);
    // Fatal, since the next line takes the first command; the wall itself has no shape and must
    // add none.
    ASSERT_EQ(list.commands.size(), 1u);
    const DrawCommand& cmd = list.commands[0];
    EXPECT_EQ(cmd.kind, ShapeKind::Picture);
    ASSERT_NE(cmd.picture, nullptr);
    EXPECT_EQ(cmd.picture->file, "ok.png");
    EXPECT_FLOAT_EQ(cmd.box.x, 110);
    EXPECT_FLOAT_EQ(cmd.box.y, 60);
    EXPECT_FLOAT_EQ(cmd.box.w, 80);
    EXPECT_FLOAT_EQ(cmd.box.h, 40);
    EXPECT_FLOAT_EQ(cmd.alpha, 0.25f);
    // A picture counts for the clip's bounds, so a picture alone can be clicked.
    escape::platform::Rect bounds = wall.child("p")->globalBounds();
    EXPECT_FLOAT_EQ(bounds.w, 80);
    EXPECT_FLOAT_EQ(bounds.h, 40);
}

// ---- the renderer

class PictureDrawing : public PictureFolder {
  protected:
    // The base makes the folder first. The canvas is a member and already built by now, so all
    // that is left is to stop the test if it did not come up.
    void SetUp() override {
        PictureFolder::SetUp();
        ASSERT_TRUE(canvas.ok()) << canvas.error();
    }
    // The command holds only the address of `picture`, so the caller keeps the picture alive until
    // the list has been rendered; passing a temporary would leave the list pointing at nothing.
    DrawList listOf(const Picture& picture, escape::platform::Rect box, float alpha = 1) const {
        DrawList list;
        DrawCommand cmd;
        cmd.kind = ShapeKind::Picture;
        cmd.picture = &picture;
        cmd.box = box;
        cmd.alpha = alpha;
        list.commands.push_back(cmd);
        return list;
    }
    // Builds the picture by hand, past the loader, so that files the loader has not seen can be
    // drawn. The size is 40 x 40 whatever the file holds; the tests set the box themselves.
    Picture pictureAt(const fs::path& path) const {
        return Picture{path.filename().string(), path.string(), 40, 40, "Painting", "hall.json"};
    }
    // Declared before the canvas, whose callback appends to it: members are built in this order
    // and destroyed in reverse, so the vector is there for as long as the canvas may log.
    std::vector<std::string> logged;
    escape::app::OffscreenCanvas canvas{
        escape::app::defaultFontFiles(), 800, 480,
        [this](std::string_view line) { logged.emplace_back(line); }};
};

// The box runs from 100 to 300 across and from 100 to 200 down, so the quadrants of the square
// picture meet at (200,150). Each colour is probed in the middle of its quarter.
TEST_F(PictureDrawing, APictureFillsItsBoxAtItsAlpha) {
    writePng(art_ / "q.png", 40, 40);
    Picture picture = pictureAt(art_ / "q.png");
    constexpr Color kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255},
        kWhite{255, 255, 255, 255};
    constexpr Color kBlack{0, 0, 0, 255};
    struct Case {
        const char* what;
        escape::platform::Rect box;
        float alpha;
        Color topLeft, topRight, bottomLeft, bottomRight;
    };
    // Half alpha over the black canvas gives 255 * 0.5, about 128. With x 300 and width -200 the
    // box covers the same pixels, but the picture's left edge lies at 300, so left and right
    // change places while top and bottom stay.
    const Case cases[] = {
        {"opaque", {100, 100, 200, 100}, 1, kRed, kGreen, kBlue, kWhite},
        {"half faded",
         {100, 100, 200, 100},
         0.5f,
         {128, 0, 0, 255},
         {0, 128, 0, 255},
         {0, 0, 128, 255},
         {128, 128, 128, 255}},
        {"mirrored by a negative scale", {300, 100, -200, 100}, 1, kGreen, kRed, kWhite, kBlue},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(canvas.render(listOf(picture, c.box, c.alpha)));
        struct Probe {
            int x, y;
            Color expected;
        };
        // The last four probes lie 10 pixels to the left and right of the box and 5 above and
        // below it; they catch a picture drawn too large or out of place.
        const Probe probes[] = {{150, 125, c.topLeft},    {250, 125, c.topRight},
                                {150, 175, c.bottomLeft}, {250, 175, c.bottomRight},
                                {90, 150, kBlack},        {310, 150, kBlack},
                                {200, 95, kBlack},        {200, 205, kBlack}};
        for (const Probe& p : probes) {
            Color got = canvas.pixel(p.x, p.y);
            EXPECT_TRUE(near(got, p.expected, 3))
                << c.what << " at (" << p.x << "," << p.y << "): expected " << str(p.expected)
                << ", found " << str(got);
        }
    }
    // The message is evaluated only when the check fails, so front() is not called on an empty
    // vector.
    EXPECT_TRUE(logged.empty()) << logged.front();
}

// The white quarter is written with alpha 0. At (250,175), inside it, the blue rectangle must show
// through, while at (150,125) the opaque red must cover the blue.
TEST_F(PictureDrawing, WhatThePictureLeavesTransparentShowsWhatIsBehind) {
    writePng(art_ / "clear.png", 40, 40, 0);
    Picture picture = pictureAt(art_ / "clear.png");
    DrawList list;
    DrawCommand behind;
    behind.kind = ShapeKind::Rect;
    behind.box = {0, 0, 800, 480};
    behind.hasFill = true;
    behind.fill = Color{0, 0, 255, 255};
    // The rectangle goes in first because the list is drawn from front to back of the vector,
    // later commands over earlier ones.
    list.commands.push_back(behind);
    // The command is copied out of a temporary list; its pointer still leads to the local
    // `picture`, which outlives the rendering.
    list.commands.push_back(listOf(picture, {100, 100, 200, 100}).commands[0]);
    ASSERT_TRUE(canvas.render(list));
    EXPECT_TRUE(near(canvas.pixel(250, 175), Color{0, 0, 255, 255}, 3))
        << str(canvas.pixel(250, 175));
    EXPECT_TRUE(near(canvas.pixel(150, 125), Color{255, 0, 0, 255}, 3))
        << str(canvas.pixel(150, 125));
}

// The two pictures of a.png are separate objects with the same path, so a cache that went by
// object would create two textures. Several frames are drawn to show that the count does not grow
// with them.
TEST_F(PictureDrawing, EachPictureFileIsDecodedOnce) {
    writePng(art_ / "a.png", 40, 40);
    writePng(art_ / "b.png", 20, 20);
    Picture a = pictureAt(art_ / "a.png"), alsoA = pictureAt(art_ / "a.png"),
            b = pictureAt(art_ / "b.png");
    DrawList list = listOf(a, {0, 0, 100, 100});
    list.commands.push_back(
        listOf(alsoA, {200, 0, 50, 50}).commands[0]);  // the same file placed twice
    escape::app::Renderer& r = *canvas.renderer();
    for (int frame = 0; frame < 5; ++frame) ASSERT_TRUE(canvas.render(list));
    EXPECT_EQ(r.pictureTexturesCreated(), 1u);
    // A new file in a list already drawn adds exactly one texture, and the first file's is kept.
    list.commands.push_back(listOf(b, {400, 0, 50, 50}).commands[0]);
    for (int frame = 0; frame < 5; ++frame) ASSERT_TRUE(canvas.render(list));
    EXPECT_EQ(r.pictureTexturesCreated(), 2u);
    EXPECT_EQ(r.pictureCacheSize(), 2u);
}

TEST_F(PictureDrawing, APictureThatCannotBeDecodedShowsAPlaceholderAndIsReportedOnce) {
    // A sound header over pixels that are not there: the loader passes it, the decoder cannot.
    writePng(art_ / "good.png", 40, 40);
    Bytes png = readBytes(art_ / "good.png");
    // The first 33 bytes are the signature and the complete header chunk with its checksum. The 64
    // zeros after them form no image data.
    Bytes broken(png.begin(), png.begin() + 33);
    broken.resize(broken.size() + 64, 0);
    writeBytes(art_ / "broken.png", broken);
    // Confirms that the header passes the loader's check, so what fails below is the decoding and
    // not the inspection.
    ASSERT_TRUE(escape::platform::inspectPictureFile(art_ / "broken.png").ok);
    Picture picture = pictureAt(art_ / "broken.png");
    for (int frame = 0; frame < 3; ++frame)
        ASSERT_TRUE(canvas.render(listOf(picture, {100, 100, 200, 100})));

    ASSERT_EQ(logged.size(), 1u) << "one report, not one a frame";
    // The report must lead to the document, the symbol and the file, and say what is drawn
    // instead; the first three come from the fields of the Picture.
    for (const char* m : {"hall.json", "\"Painting\"", "\"broken.png\"", "placeholder"}) {
        EXPECT_NE(logged[0].find(m), std::string::npos) << logged[0] << " lacks " << m;
    }
    // A failed decode must not count as a texture, in none of the three frames.
    EXPECT_EQ(canvas.renderer()->pictureTexturesCreated(), 0u);
    // A grey box crossed corner to corner, where the picture belongs and nowhere else.
    EXPECT_TRUE(near(canvas.pixel(150, 120), Color{128, 128, 128, 255}, 3))
        << str(canvas.pixel(150, 120));
    // The centre of the box, where the two diagonals meet, shows the dark line. The probe before
    // it is on the plain grey: at x 150 the diagonals pass at y 125 and 175, clear of y 120.
    EXPECT_TRUE(near(canvas.pixel(200, 150), Color{40, 40, 40, 255}, 3))
        << str(canvas.pixel(200, 150));
    EXPECT_TRUE(near(canvas.pixel(90, 150), Color{0, 0, 0, 255}, 3)) << str(canvas.pixel(90, 150));
}

// ---- the shipped painting

TEST(ShippedPainting, TheEntranceHallsPaintingIsDrawnInTheRoomAndCloseUp) {
    // Plays the real game with the shipped assets up to the room, then renders its draw lists on a
    // canvas of the test's own. The store is a file named by process id.
    escape::shell::GameConfig config;
    config.assets = ESCAPE_ASSET_DIR;
    config.storePath = (fs::temp_directory_path() /
                        ("house-escape-painting-" + std::to_string(::getpid()) + ".db"))
                           .string();
    // A store left over from an earlier run could carry a saved game into this one, so it goes
    // before the harness starts.
    fs::remove(config.storePath);
    escape::harness::GameHarness harness(config);
    std::string error;
    ASSERT_TRUE(harness.boot(error)) << error;
    // The room is reached by the player's way, through play_btn and next_btns, and each click
    // waits until the screen before it is ready.
    harness.wait(4900);
    ASSERT_TRUE(harness.idle(error)) << error;
    ASSERT_TRUE(harness.click("play_btn", 1, error)) << error;
    ASSERT_TRUE(harness.click("next_btns", 1, error)) << error;
    ASSERT_TRUE(harness.idle(error)) << error;

    std::vector<std::string> logged;
    escape::app::OffscreenCanvas canvas(
        escape::app::fontFilesIn(ESCAPE_ASSET_DIR), 800, 480,
        [&logged](std::string_view line) { logged.emplace_back(line); });
    ASSERT_TRUE(canvas.ok()) << canvas.error();
    // Points of the painting, as shares of its canvas, whose colours the old flat drawing
    // had nowhere: the low sun, the deep blue at the top of the sky, the house's lit window.
    struct Spot {
        const char* what;
        float u, v;
        // A range per channel and not an exact colour, since the painting is scaled differently in
        // the two looks and the sampled pixel shifts slightly with it.
        std::function<bool(Color)> looksRight;
    };
    const Spot spots[] = {
        {"the sun", 0.69f, 0.25f, [](Color c) { return c.r > 230 && c.g > 180 && c.b < 140; }},
        {"the sky", 0.05f, 0.04f, [](Color c) { return c.b > 150 && c.g < 150 && c.r < 110; }},
        {"the window", 0.19f, 0.82f, [](Color c) { return c.r > 230 && c.g > 150 && c.b < 150; }},
    };
    // The order counts: the room has to be looked at before the click that opens the close-up.
    // Both looks use the one canvas, which is what the texture count at the end depends on.
    for (const char* look : {"in the room", "close up"}) {
        if (std::string_view(look) == "close up") {
            ASSERT_TRUE(harness.click("dor1.dor.m1", 1, error)) << error;
            ASSERT_TRUE(harness.idle(error)) << error;
        }
        DrawList list;
        escape::platform::collectDrawList(*harness.stage().root(), list);
        const DrawCommand* painting = nullptr;
        // Goes through the whole list instead of stopping at the first picture, so that a second
        // one is noticed. The pointer stays good because the list is not changed afterwards.
        for (const DrawCommand& cmd : list.commands) {
            if (cmd.kind == ShapeKind::Picture) {
                EXPECT_EQ(painting, nullptr) << look << ": one picture on the screen";
                painting = &cmd;
            }
        }
        ASSERT_NE(painting, nullptr) << look << ": the painting is not drawn";
        EXPECT_EQ(painting->picture->file, "images/hall_painting.png");
        ASSERT_TRUE(canvas.render(list));
        for (const Spot& spot : spots) {
            // The share is taken of the box as drawn, so one table serves both looks. With a box
            // at y 40 and 120 high, a share of 0.25 gives 40 + 30 = 70.
            int x = static_cast<int>(painting->box.x + spot.u * painting->box.w);
            int y = static_cast<int>(painting->box.y + spot.v * painting->box.h);
            Color c = canvas.pixel(x, y);
            EXPECT_TRUE(spot.looksRight(c))
                << look << ": " << spot.what << " at (" << x << "," << y << ") is " << str(c);
        }
    }
    EXPECT_EQ(canvas.renderer()->pictureTexturesCreated(), 1u)
        << "the room and the close-up share one texture";
    EXPECT_TRUE(logged.empty()) << logged.front();
    fs::remove(config.storePath);
}

}  // namespace
