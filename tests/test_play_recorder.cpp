// What the recorder writes for a drag from the bar: the item and the place it was let go
// over, or, when something else was written while the press was held, the icon's press
// and the place's release, so that the replay drags the same icon onto the same place.
#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "harness/aim.h"
#include "harness/play_recorder.h"
#include "new_game_fixture.h"

namespace {

class RecorderDrag : public escape_test::NewGameFixture {
protected:
    // In the Study with the wardrobe's close-up open and the cutter in the bar.
    void toTheWardrobe() {
        give(18);
        std::string error;
        ASSERT_TRUE(h->dev().run("goto f3", error)) << error;
        idle();
        click("dor4.dor.m3");
        idle();
        ASSERT_EQ(value("dor4.dor.m3.frame"), "2");
    }
    escape::platform::Point at(const std::string& path) {
        const escape::platform::Clip* c = h->stage().find(path);
        escape::platform::Point p{-1, -1};
        EXPECT_TRUE(c && escape::harness::aimAt(h->stage(), *c, p)) << path << " is not on screen";
        return p;
    }
    // The script's lines that are actions, not the checks or notes written after them.
    static std::vector<std::string> actions(const std::string& script) {
        std::vector<std::string> out;
        std::istringstream lines(script);
        for (std::string line; std::getline(lines, line);) {
            if (line.rfind("drag ", 0) == 0 || line.rfind("press ", 0) == 0 ||
                line.rfind("release ", 0) == 0 || line.rfind("click ", 0) == 0)
                out.push_back(line.substr(0, line.find(" #")));
        }
        return out;
    }
};

TEST_F(RecorderDrag, WritesTheIconAndThePlaceOfTheDrag) {
    struct Case {
        const char* what;
        const char* keyHeld;  // a key pressed while the press is held, or null
        std::vector<std::string> written;
    };
    const Case cases[] = {
        {"a drag is one line with the item and the place", nullptr, {"drag 18 dor4.dor.m3.box.hit"}},
        {"a key in the middle splits it into the icon's press and the place's release", "x",
         {"press pannals.content.md18", "release dor4.dor.m3.box.hit"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NO_FATAL_FAILURE(reboot());
        ASSERT_NO_FATAL_FAILURE(startNewGame());
        ASSERT_NO_FATAL_FAILURE(toTheWardrobe());
        std::ostringstream out;
        {
            escape::harness::PlayRecorder recorder(h->game(), out);
            const escape::platform::Point icon = at("pannals.content.md18");
            const escape::platform::Point wire = at("dor4.dor.m3.box.hit");
            recorder.pointerMove(icon.x, icon.y);
            recorder.pointerDown(icon.x, icon.y);
            recorder.advance(300'000);
            if (c.keyHeld) recorder.key(c.keyHeld);
            recorder.pointerMove(wire.x, wire.y);
            recorder.pointerUp(wire.x, wire.y);
            recorder.finish();
        }
        EXPECT_EQ(actions(out.str()), c.written) << out.str();
        EXPECT_TRUE(myVar().cutter_hit) << "the drag cut the wire";
    }
}

}  // namespace
