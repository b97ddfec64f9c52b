// Faults found by playing, each as the few player steps that showed it: after the steps
// the script's own expectations hold and so does what must hold in any game (the bar's
// ids, the pointer never hidden while input is free).
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "harness/monkey.h"
#include "harness/script_runner.h"
#include "new_game_fixture.h"

namespace {

struct PlayFault {
    const char* name;
    std::vector<int> give;  // items put in the bar before the steps, as pickups do
    const char* steps;      // a headless script, played from "main"
};

const PlayFault kPlayFaults[] = {
    {"a fast double click on an icon that finds no use leaves nothing on the pointer",
     {7},
     // The second click lands inside the guard of the first drop.
     "click pannals.content.md7\n"
     "wait 50\n"
     "click pannals.content.md7\n"
     "wait 3000\n"
     "expect Ads.inputLocked false\n"
     "expect pannals.content.md7.visible true\n"
     "expect called.x 1500\n"
     "click dor1.dor.paper\n"
     "idle\n"
     "expect MyVar.paper_taken true\n"},
    {"a press on the next icon right after a consuming drop leaves nothing on the pointer",
     {13, 14},
     "click dor1.dor.m2\n"
     "wait 10\n"
     "drag 13 dor1.dor.m2.box.hit\n"
     "expect MyVar.cloves1_hit true\n"
     "wait 40\n"
     "click pannals.content.md14\n"
     "wait 3000\n"
     "expect Ads.inputLocked false\n"
     "expect pannals.content.md14.visible true\n"
     "drag 14 dor1.dor.m2.box.hit\n"
     "idle\n"
     "expect MyVar.cloves_hit true\n"
     "expect Ads.array []\n"},
    {"a take animation that lands during a drag leaves input locked until the drop",
     {7},
     // The first drop's return frees input while the paper still flies to the bar.
     "click pannals.content.md7\n"
     "click dor1.dor.paper\n"
     "wait 150\n"
     "press pannals.content.md7\n"
     "wait 2000\n"
     "expect MyVar.paper_taken true\n"
     "expect Ads.inputLocked true\n"
     "release dor1.dor\n"
     "idle\n"
     "expect Ads.inputLocked false\n"
     "expect pannals.content.md7.visible true\n"
     "expect Ads.array [1,7]\n"},
};

void PrintTo(const PlayFault& fault, std::ostream* out) { *out << fault.name; }

class PlayFaults : public escape_test::NewGameFixture, public ::testing::WithParamInterface<PlayFault> {};

TEST_P(PlayFaults, StepsEndInASoundGame) {
    const PlayFault& fault = GetParam();
    for (int id : fault.give) give(id);
    escape::harness::ScriptResult r = escape::harness::runScript(*h, fault.steps, "steps");
    EXPECT_TRUE(r.ok) << r.message;
    if (auto broken = escape::harness::checkSteadyInvariants(*h)) ADD_FAILURE() << broken->what;
}

INSTANTIATE_TEST_SUITE_P(Table, PlayFaults, ::testing::ValuesIn(kPlayFaults),
                         [](const ::testing::TestParamInfo<PlayFault>& param) {
                             return "Case" + std::to_string(param.index);
                         });

}  // namespace
