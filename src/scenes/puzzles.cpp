#include "scenes/puzzles.h"

#include <vector>

#include "platform/stage.h"
#include "state/controller.h"
#include "state/my_var.h"

namespace escape::scenes {

using platform::Clip;
using state::Consume;
using state::MyVar;

namespace {

// The rows name only the fields a frame uses and leave the rest to their defaults;
// GCC 12 warns about that even for designated initializers.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

// One-click clips: frame 1 jumps to the rest state once the mark is set, else arms `cc`.

constexpr FrameScript kMarbleRun[] = {
    {.frame = 1, .when = {F::click2}, .next = toLabel("a3"),
     .target = {.child = "cc", .handler = "cc_fun1", .mark = F::click2, .to = toFrame(2)}},
    {.frame = 2, .step = Step::Lock},
    {.frame = 14, .step = Step::Unlock},
    {.frame = 15, .label = "a3", .step = Step::Rest},
};

constexpr FrameScript kNoticeTab5[] = {
    {.frame = 1, .when = {F::click5}, .next = toLabel("a3"),
     .target = {.child = "cc", .handler = "mcclick", .mark = F::click5, .to = toFrame(2)}},
    {.frame = 2, .step = Step::Lock},
    {.frame = 10, .step = Step::Unlock},
    {.frame = 11, .label = "a3", .step = Step::Rest, .sets = F::hint6},
};

constexpr FrameScript kNoticeTab6[] = {
    {.frame = 1, .when = {F::click6}, .next = toLabel("a3"),
     .target = {.child = "cc", .handler = "mcclick", .mark = F::click6, .to = toFrame(2)}},
    {.frame = 2, .step = Step::Lock},
    {.frame = 5, .step = Step::Unlock},
    {.frame = 6, .label = "a3", .step = Step::Rest, .sets = F::hint7},
};

constexpr FrameScript kLever[] = {
    {.frame = 1, .when = {F::click8}, .next = toLabel("a3"),
     .target = {.child = "cc", .handler = "mcc", .mark = F::click8, .to = toFrame(2)}},
    {.frame = 2, .step = Step::Lock},
    {.frame = 20, .step = Step::Unlock},
    {.frame = 21, .label = "a3", .step = Step::Rest},
};

// Frame 2 waits for the cloth (rule 48), which shows the board's hidden code `mm`.
constexpr FrameScript kBoard[] = {
    {.frame = 1, .when = {F::click14}, .next = toFrame(2),
     .target = {.child = "cc", .handler = "mcc", .mark = F::click14, .to = toFrame(2), .play = false}},
    {.frame = 2, .marks = {{{"mm", F::cut_hit}}}},
};

// The three bubbles of item 35's close-up, one per close-up frame. Their place in the
// sequence is the close-up's frame, so only the first one tests its mark.
constexpr FrameScript kBubble1[] = {
    {.frame = 1, .when = {F::click4}, .next = toFrame(2),
     .target = {.child = "cc", .handler = "mcclick", .mark = F::click4, .to = toFrame(2), .play = false}},
    {.frame = 2},
    {.frame = 3, .step = Step::Lock},
    {.frame = 117, .step = Step::Unlock, .call = Consume::stickfun},
    {.frame = 118, .step = Step::Rest, .parentTo = 2},
};
constexpr FrameScript kBubble2[] = {
    {.frame = 1},
    {.frame = 2, .step = Step::Lock},
    {.frame = 77, .step = Step::Unlock, .call = Consume::stickfun},
    {.frame = 78, .step = Step::Rest, .parentTo = 3},
};
constexpr FrameScript kBubble3[] = {
    {.frame = 1},
    {.frame = 2, .step = Step::Lock},
    {.frame = 117, .step = Step::Unlock, .call = Consume::stickfun},
    {.frame = 118, .step = Step::Rest},
};

// Item-triggered clips: a drop rule sets the flag and plays them on from frame 2 (3).

constexpr FrameScript kCone[] = {
    {.frame = 1, .when = {F::cone_hit}, .next = toLabel("a3")},
    {.frame = 2, .step = Step::Lock},
    {.frame = 34, .step = Step::Unlock},
    {.frame = 35, .label = "a3", .step = Step::Rest},
};

constexpr FrameScript kCombus[] = {
    {.frame = 1, .when = {F::combus_hit}, .next = toLabel("a3")},
    {.frame = 2, .step = Step::Lock},
    {.frame = 10, .step = Step::Unlock},
    {.frame = 11, .label = "a3", .step = Step::Rest},
};

// The laptop opens with a click (no mark: the next showing is closed again) and then
// takes the fingerprint on frame 2.
constexpr FrameScript kLaptop[] = {
    {.frame = 1, .when = {F::fingerprint_hit}, .next = toLabel("a3"),
     .target = {.child = "cc", .handler = "mcc", .to = toFrame(2), .play = false}},
    {.frame = 2, .when = {F::fingerprint_hit}, .next = toLabel("a3")},
    {.frame = 3, .step = Step::Lock},
    {.frame = 18, .step = Step::Unlock},
    {.frame = 19, .label = "a3", .step = Step::Rest},
};

constexpr FrameScript kFinalDoor[] = {
    {.frame = 1, .when = {F::finalkey_hit}, .next = toLabel("a3")},
    {.frame = 2, .step = Step::Lock},
    {.frame = 4, .step = Step::Call, .ending = Ending::StopGame},
    {.frame = 96, .step = Step::Unlock},
    {.frame = 97, .label = "a3", .step = Step::Rest, .ending = Ending::EndScreen},
};

// A ball rolls down the marble run; the ball goes back to the bar until the plate lock
// has opened, and the zone shows the run again.
constexpr FrameScript kRedBall[] = {
    {.frame = 1, .step = Step::PlayOn},
    {.frame = 2, .step = Step::Lock},
    {.frame = 28, .step = Step::Unlock, .call = Consume::redfun},
    {.frame = 29, .step = Step::Rest, .parentTo = 2},
};
constexpr FrameScript kBlueBall[] = {
    {.frame = 1, .step = Step::PlayOn},
    {.frame = 2, .step = Step::Lock},
    {.frame = 31, .step = Step::Unlock, .call = Consume::bluefun},
    {.frame = 32, .step = Step::Rest, .parentTo = 2},
};
constexpr FrameScript kYellowBall[] = {
    {.frame = 1, .step = Step::PlayOn},
    {.frame = 2, .step = Step::Lock},
    {.frame = 29, .step = Step::Unlock, .call = Consume::yellowfun},
    {.frame = 30, .step = Step::Rest, .parentTo = 2},
};

constexpr ScriptedRow kPuzzles[] = {
    {"BallZoneCloseUp", 15, kMarbleRun, {"hit", "cc"}},
    {"NoticeTab5Clip", 11, kNoticeTab5, {"cc"}},
    {"NoticeTab6Clip", 6, kNoticeTab6, {"cc"}},
    {"LeverClip", 21, kLever, {"cc"}},
    {"BoardPanelClip", 2, kBoard, {"hit", "cc"}},
    {"BubbleStep1Clip", 118, kBubble1, {"hit", "cc"}},
    {"BubbleStep2Clip", 78, kBubble2, {"hit"}},
    {"BubbleStep3Clip", 118, kBubble3, {"hit"}},
    {"ConePlacementClip", 35, kCone, {"hit"}},
    {"CombusPanelClip", 11, kCombus, {"hit"}},
    {"LaptopPanelClip", 19, kLaptop, {"hit", "cc"}},
    {"FinalDoor", 97, kFinalDoor, {"hit"}},
    {"BallDropRed", 29, kRedBall, {}},
    {"BallDropBlue", 32, kBlueBall, {}},
    {"BallDropYellow", 30, kYellowBall, {}},
};

#pragma GCC diagnostic pop

}  // namespace

std::span<const ScriptedRow> puzzleTable() { return kPuzzles; }

// ---- mirroring pictures

void BallZone::onFrame(int frame) {
    (void)frame;
    mirror();
}

void BallZone::mirror() {
    // The view picture and the close-up each carry their own `mm` (one per span).
    if (Clip* mm = clip().child("mm")) mm->setVisible(state::isSet(clip(), F::click2));
}

namespace {

struct PlacedBall {
    const char* child;
    std::string_view colour;  // in English, looked up in the language in use
    state::FlagRef placed;  // the ball's use flag, set by its drop on the run
};
constexpr PlacedBall kPlacedBalls[] = {
    {"red", platform::N_("red"), F::redball_hit},
    {"blue", platform::N_("blue"), F::blueball_hit},
    {"yellow", platform::N_("yellow"), F::yellowball_hit},
};

std::string joined(const std::vector<std::string_view>& words, const platform::Texts& texts) {
    std::string out;
    for (std::size_t i = 0; i < words.size(); ++i) out += (i ? ", " : "") + std::string(texts.tr(words[i]));
    return out;
}

}  // namespace

std::string marbleRunCaption(const std::array<bool, 3>& placed, const platform::Texts& texts) {
    std::vector<std::string_view> in, empty;
    for (std::size_t i = 0; i < placed.size(); ++i) (placed[i] ? in : empty).push_back(kPlacedBalls[i].colour);
    if (in.empty()) return std::string(texts.tr(platform::N_("Gate open: three coloured holes.")));
    if (empty.empty()) return std::string(texts.tr(platform::N_("All three balls rest in their holes.")));
    return platform::fillIn(texts.tr(platform::N_("In place: {1}. Empty: {2}.")), {joined(in, texts), joined(empty, texts)});
}

void PlacedBalls::onFrame(int frame) {
    if (frame != 1) return;
    std::array<bool, 3> placed{};
    for (std::size_t i = 0; i < placed.size(); ++i) {
        placed[i] = state::isSet(clip(), kPlacedBalls[i].placed);
        if (Clip* ball = clip().child(kPlacedBalls[i].child)) ball->setVisible(placed[i]);
    }
    if (Clip* caption = clip().child("caption"))
        caption->setText(marbleRunCaption(placed), marbleRunCaption(placed, clip().stage().texts()));
}

void DresserPicture::onFrame(int frame) {
    if (frame == 1) mirror();
}

void DresserPicture::mirror() {
    Clip* mm = clip().child("mm");
    if (!mm || !state::isSet(clip(), F::click1)) return;
    mm->gotoAndStop(2);
    if (Clip* sissor = mm->child("sissor"); sissor && state::isSet(clip(), F::sissor_taken)) sissor->setVisible(false);
}

}  // namespace escape::scenes
