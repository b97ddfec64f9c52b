// The controller's fields as scripts read them: every field the game's tables name, the
// dynamic ids of the drag token and the bar icons, and the per-run reset.
#include <gtest/gtest.h>

#include <string>

#include "new_game_fixture.h"

namespace {

// What a field must read; kAnyNumber accepts any whole number (timer handles).
constexpr const char* kAnyNumber = "<number>";

// A row of a table passed to expectReads(). Both members are text because value() reads fields as
// strings, so "0", "false", "none" and "[]" are different expectations even where a script might
// treat them alike.
struct Expected {
    const char* name;
    const char* value;
};

// Adds a table check to the new-game fixture, so each test lists fields and expected texts for one
// moment of play.
class ControllerFields : public escape_test::NewGameFixture {
protected:
    // Reads the rows one after another and goes on after a mismatch, so one run reports all the
    // wrong fields. `when` names the moment in each message, as several tests check the same field
    // at different moments.
    void expectReads(std::initializer_list<Expected> cases, const char* when) {
        for (const Expected& c : cases) {
            std::string found = value(c.name);
            // Wrapping in std::string makes this compare characters; comparing the two const char*
            // directly would compare addresses.
            if (std::string(c.value) == kAnyNumber) {
                // Emptiness needs its own check: find_first_not_of on an empty string also returns
                // npos, so an empty reading would pass as a number below.
                EXPECT_FALSE(found.empty()) << c.name << " " << when;
                // Digits only: "42" passes, while "-1" is found at position 0 and "1.5" at
                // position 1, and both fail.
                EXPECT_EQ(found.find_first_not_of("0123456789"), std::string::npos)
                    << c.name << " " << when << ": expected a number, found " << found;
            } else {
                EXPECT_EQ(found, c.value) << c.name << " " << when;
            }
        }
    }
};

TEST_F(ControllerFields, EveryNamedFieldReadsItsValueAtTheStartOfARun) {
    expectReads({
                    // per-run values
                    {"Ads.gametimeStart", "true"}, {"Ads.gameStatus", "false"}, {"Ads.gametimePause", "false"},
                    {"Ads.timedeactive", "false"}, {"Ads.once", "true"}, {"Ads.timerunss", "0"},
                    {"Ads.score", "0"}, {"Ads.min", "0"}, {"Ads.sec", "0"}, {"Ads.timeCnt", "600"},
                    {"Ads.array", "[]"}, {"Ads.total", "60"}, {"Ads.adStatus", "false"},
                    // what the saved game keeps of the controller
                    {"Ads.gid", kAnyNumber}, {"Ads.cleartimer", "0"}, {"Ads.ans", "0"},
                    {"Ads.dummymovieclip", "none"}, {"Ads.anothermov", "none"}, {"Ads.arr", "[]"},
                    {"Ads.dummyarry", "[]"}, {"Ads.backArray", "[]"}, {"Ads.puzzlearry", "[]"},
                    {"Ads.ksk", "0"}, {"Ads.objectTaken", "0"}, {"Ads.gesec", "0"}, {"Ads.sub", "0"},
                    {"Ads.mm", "0"}, {"Ads.pFrame", "none"}, {"Ads.bgSndObj", "none"},
                    {"Ads.subSoundObj", "none"}, {"Ads.sizingMc", "none"},
                    // the bar, the drag and the examine panel
                    {"Ads.pannals", "pannals"}, {"Ads.called", "called"}, {"Ads.panel", "panel"},
                    {"Ads.coomonboo", "false"}, {"Ads.DragClip", "false"}, {"Ads.abcdefgh", "false"},
                    {"Ads.valx", "0"}, {"Ads.valy", "0"}, {"called.id", "0"},
                    // services (the house service has filled a video during the splash)
                    {"Ads.hasWifi", "true"}, {"Ads.tInt", kAnyNumber}, {"Ads.txt1", "txt1"},
                    {"Ads.RequestFilled", "true"}, {"Ads.interstitialVideoAd", "house-escape-walk#1"},
                    {"Ads.bta", "house-escape-banner"}, {"Ads.android_video_zone", "house-escape-walk"},
                },
                "in a new run");
    // The table only asks that gid is some whole number; this ties the text to the value the
    // controller itself returns.
    EXPECT_EQ(value("Ads.gid"), std::to_string(h->ads().gid()));
}

TEST_F(ControllerFields, APressOnAnIconShowsInThePressFieldsAndTheIds) {
    give(7);
    press("pannals.content.md7");
    // Copied while the button is still down, so the drag fields can be compared with the place
    // where the press happened.
    const auto at = h->stage().pointer();
    expectReads({
                    {"Ads.coomonboo", "true"}, {"Ads.ans", "7"}, {"Ads.array", "[7]"},
                    {"Ads.anothermov", "pannals.content.md7"}, {"Ads.dummymovieclip", "called"},
                    {"called.id", "7"}, {"pannals.content.md7.id", "7"}, {"pannals.content.md12.id", "12"},
                },
                "while the bottle is dragged");
    // The cast drops the fraction before printing, so a pointer at 120.7 is expected to read
    // "120".
    EXPECT_EQ(value("Ads.valx"), std::to_string(static_cast<int>(at.x)));
    EXPECT_EQ(value("Ads.valy"), std::to_string(static_cast<int>(at.y)));
    letGo();
    // Must be read before idle(): the guard is true only while the icon is on its way back, and
    // reads false again below.
    EXPECT_EQ(value("Ads.abcdefgh"), "true") << "the fallback arms the drop guard";
    idle();
    // called.id still reads 7 after the return: the token keeps the id of the last icon pressed
    // and is not put back to 0.
    expectReads({{"Ads.coomonboo", "false"}, {"Ads.abcdefgh", "false"}, {"called.id", "7"}},
                "once the bottle is back in the bar");
}

TEST_F(ControllerFields, AnUnknownNameIsAnErrorNamingIt) {
    struct Case {
        const char* name;
        const char* mentions;
    };
    // The rows cover a missing field, an empty field name, a near miss (coomonbo for coomonboo),
    // and clips whose id cannot be read. `mentions` is a part of the message, not all of it.
    const Case cases[] = {
        {"Ads.noSuchField", "noSuchField"},
        {"Ads.", "Ads has no value"},
        {"Ads.coomonbo", "coomonbo"},
        {"MyVar.noSuchFlag", "noSuchFlag"},
        {"Right_btn.id", "Right_btn"},
        {"pannals.content.nn0.id", "pannals.content.nn0"},
    };
    // The error string is new for each row, so a message left by an earlier name cannot satisfy a
    // later one.
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(h->value(c.name, error).has_value()) << c.name;
        EXPECT_NE(error.find(c.mentions), std::string::npos) << c.name << ": " << error;
    }
}

TEST_F(ControllerFields, TheDragTokenIsSavedAsAClipReferenceOnceAnIconWasPressed) {
    give(7);
    // The item is only given here, not pressed, which is why the saved reference still reads
    // "none".
    h->background();
    EXPECT_EQ(value("store.dummymovieclip"), "none") << "no icon pressed yet";
    h->foreground();
    press("pannals.content.md7");
    letGo();
    idle();
    h->background();
    // The saved form differs from the live one: the live field reads called, the saved one clip
    // "called". Likewise anothermov is saved as "md7", without the pannals.content path that the
    // live field shows.
    EXPECT_EQ(value("store.dummymovieclip"), "clip \"called\"");
    EXPECT_EQ(value("store.anothermov"), "clip \"md7\"");
}

TEST_F(ControllerFields, ResetPutsTheDragGuardsBackWithThePerRunValues) {
    give(7);
    // A reference, so the two assignments below change the controller's own drag state and not a
    // copy.
    auto& drag = h->ads().inventory().drag();
    drag.coomonboo = true;
    drag.abcdefgh = true;
    h->ads().resetvaribl();
    // The list reads [] although item 7 was given above. Ads.once reads false here but true at the
    // start of a run, so a reset does not restore every starting value.
    expectReads({{"Ads.coomonboo", "false"}, {"Ads.abcdefgh", "false"}, {"Ads.array", "[]"}, {"Ads.once", "false"},
                 {"Ads.total", "60"}},
                "after resetvaribl");
}

}  // namespace
