// The clips that change the world once: one-click clips, clips started by a dropped
// item, the ball and bubble step animations, the last door; and the two view pictures
// that mirror click marks.
#pragma once

#include <array>
#include <span>
#include <string>

#include "platform/text_catalogue.h"
#include "scenes/scripted_clip.h"

namespace escape::scenes {

std::span<const ScriptedRow> puzzleTable();

// Zone m4 of "f1": frame 1 in the view, frame 2 the marble run's close-up, frames 3 to 5
// a ball rolling down. Its picture `mm` (the plate lock's clue) shows once the run has
// been set going (`click2`).
class BallZone : public MirrorPicture {
public:
    void onFrame(int frame) override;
    void mirror() override;
};

// The balls handed to the marble run, resting in their holes: each child `red`, `blue`,
// `yellow` shows exactly when its ball's use flag is set, so the run shows what was placed
// however it is reached (Continue too). A `caption` child says which holes are filled.
class PlacedBalls : public platform::Behaviour {
public:
    void onFrame(int frame) override;
};

// What the marble run's caption says with the balls `placed` (red, blue, yellow).
std::string marbleRunCaption(const std::array<bool, 3>& placed,
                             const platform::Texts& texts = platform::Texts::english());

// Zone m3 of "main" as drawn in the view: its drawer `mm` stands open once the
// close-up's drawer was opened (`click1`), with the scissors gone once taken.
class DresserPicture : public MirrorPicture {
public:
    void onFrame(int frame) override;
    void mirror() override;
};

}  // namespace escape::scenes
