// The house views: zones open their close-ups and retire, loose items are taken, and a
// view entered with a close-up recorded reopens it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "new_game_fixture.h"
#include "scenes/view_content.h"
#include "scenes/view_tables.h"
#include "state/my_var.h"

namespace {

using escape::state::MyVar;
namespace F = escape::state::F;

// Begins the moment "main" is shown, without waiting for the clips still playing on it.
class Views : public escape_test::NewGameFixture {
protected:
    bool startsNewGame() const override { return false; }
    void SetUp() override {
        NewGameFixture::SetUp();
        // A fatal assertion in the base SetUp returns from that function only, so without this
        // check a new game would be started on a fixture that failed to set up.
        if (HasFatalFailure()) return;
        startNewGame();
    }
};

// Reads the tables alone, with no game running. Only the first retiring condition of a zone is
// checked; conditions after it may be unset.
TEST(ViewTables, EveryZoneRetiresOnSomethingAndEveryLooseItemHasItsFlag) {
    for (const auto& view : escape::scenes::viewTable()) {
        for (const auto& zone : view.zones) EXPECT_TRUE(zone.retiredWhen[0].valid()) << view.view.label;
        for (const auto& item : view.loose) EXPECT_TRUE(item.flag.valid()) << item.name;
    }
}

TEST_F(Views, EveryZoneOfEveryViewOpensItsCloseUpAndDownClosesIt) {
    for (const auto& view : escape::scenes::viewTable()) {
        goTo(std::string(view.view.label));
        std::string dor = std::string(view.view.wrapper) + ".dor";
        // Zones are counted from 1 because their clips are named m1, m2 and so on. The same number
        // is expected in TopCount while a close-up is open, and 0 there means none is.
        for (int k = 1; k <= static_cast<int>(view.zones.size()); ++k) {
            std::string zone = dor + ".m" + std::to_string(k);
            click(zone);
            // The lock is checked before the 10 ms wait, while the frame is checked after it:
            // input must already be locked when the click has been handled.
            EXPECT_EQ(value("Ads.inputLocked"), "true") << zone;
            h->wait(10);
            EXPECT_EQ(value(zone + ".frame"), "2") << zone;
            EXPECT_EQ(value("MyVar.TopCount"), std::to_string(k)) << zone;
            EXPECT_EQ(value("MyVar.HitClip"), "true");
            EXPECT_EQ(value("Right_btn.visible"), "false");
            EXPECT_EQ(value("Up_btn.visible"), "false");
            EXPECT_EQ(value(std::string(view.view.wrapper) + ".Down_btn.visible"), "true");
            click(std::string(view.view.wrapper) + ".Down_btn");
            // The delay comes from the view's own table entry. The zone is expected back on frame
            // 1 and the lock off once it has passed, and the click of the next round starts from
            // that state.
            h->wait(view.view.downDelayMs);
            EXPECT_EQ(value(zone + ".frame"), "1") << zone;
            EXPECT_EQ(value("MyVar.TopCount"), "0");
            EXPECT_EQ(value("MyVar.HitClip"), "false");
            EXPECT_EQ(value("Up_btn.visible"), "true") << "Down shows all three arrows, in every view";
            EXPECT_EQ(value("Ads.inputLocked"), "false");
        }
    }
}

TEST_F(Views, DownRestoresTheDrawingOrderOfTheZones) {
    goTo("f2");
    auto* content = h->stage().find("dor3.dor");
    int before = content->childIndex(*content->child("m3"));
    click("dor3.dor.m3");
    h->wait(10);
    // An open zone is moved to the end of the children, index size - 1, so it is drawn over its
    // neighbours. Down must put it back at the index noted before the click.
    EXPECT_EQ(content->childIndex(*content->child("m3")), static_cast<int>(content->children().size()) - 1);
    click("dor3.Down_btn");
    h->wait(10);
    EXPECT_EQ(content->childIndex(*content->child("m3")), before);
}

TEST_F(Views, ZonesRetireOnTheirConditions) {
    struct Case {
        const char* view;
        const char* zone;
        std::vector<const char*> flags;  // all must be set to retire the zone
    };
    // The cases share one game, so flags set by one stay set in the next; no flag is listed twice.
    // Each case needs at least one flag, since the last is read with back().
    const Case cases[] = {
        {"main", "dor1.dor.m4", {"tape_taken", "wire_taken"}},
        {"f2", "dor3.dor.m2", {"round1", "round2", "round3", "symbol1", "symbol2", "symbol3"}},
        {"f3", "dor4.dor.m1", {"red_taken", "blue_taken", "yellow_taken"}},
        {"f5", "dor6.dor.m3", {"colordone"}},
    };
    for (const Case& c : cases) {
        goTo(c.view);
        // Sets every flag but the last. For m4 of main that is tape_taken alone, with wire_taken
        // left for the second half; for m3 of f5, which has a single flag, the loop runs zero
        // times and the zone is tried with nothing set.
        for (std::size_t i = 0; i + 1 < c.flags.size(); ++i) MyVar::find(c.flags[i])->set(myVar(), 1);
        // The flags are written directly, so the view is left and entered again before the zone is
        // tried. The detour has to be a different view, hence f1 for main and main for the others.
        goTo("main" == std::string(c.view) ? "f1" : "main");
        goTo(c.view);
        click(c.zone);
        h->wait(10);
        EXPECT_EQ(value(std::string(c.zone) + ".frame"), "2") << c.zone << " reacts until every flag holds";
        // Takes "dor1" out of "dor1.dor.m4". This holds only while wrapper names are four
        // characters long.
        std::string wrapper = std::string(c.zone).substr(0, 4);
        click(wrapper + ".Down_btn");
        h->wait(200);
        MyVar::find(c.flags.back())->set(myVar(), 1);
        goTo("main" == std::string(c.view) ? "f1" : "main");
        goTo(c.view);
        click(c.zone);
        h->wait(10);
        EXPECT_EQ(value(std::string(c.zone) + ".frame"), "1") << c.zone << " is retired";
        EXPECT_EQ(value("Ads.inputLocked"), "false");
    }
}

TEST_F(Views, AZoneRetiredWhileAnotherCloseUpIsOpenStopsReactingAfterDown) {
    goTo("f1");
    click("dor2.dor.m2");
    h->wait(10);
    // Unlike the test before, the view is not entered again after the flag changes, so Down itself
    // has to bring the zones up to date.
    myVar().nmz = true;  // the plate lock opened in m2 retires m4 as well
    click("dor2.Down_btn");
    h->wait(10);
    click("dor2.dor.m4");
    h->wait(10);
    EXPECT_EQ(value("dor2.dor.m4.frame"), "1");
}

TEST_F(Views, ALooseItemIsTakenOnceAndStaysGone) {
    click("dor1.dor.paper");
    EXPECT_EQ(value("MyVar.paper_taken"), "true");
    EXPECT_EQ(value("dor1.dor.paper.visible"), "false");
    EXPECT_EQ(value("Ads.array"), "[1]");
    EXPECT_EQ(value("store.array"), "[1]") << "a take reaches storage at once";
    EXPECT_EQ(value("store.paper_taken"), "true") << "with the flag that goes with it";
    // Entering the view anew must not bring the paper back, while the bottle, which was never
    // taken, still shows.
    goTo("f1");
    goTo("main");
    EXPECT_EQ(value("dor1.dor.paper.visible"), "false");
    EXPECT_EQ(value("dor1.dor.bottle.visible"), "true");
}

TEST_F(Views, AViewEnteredWithACloseUpRecordedReopensIt) {
    // Recorded while another view is on screen, so it is the entry into f3 that has to read it and
    // open m3 without a click.
    myVar().TopCount = 3;
    goTo("f3");
    EXPECT_EQ(value("dor4.dor.m3.frame"), "2");
    EXPECT_EQ(value("MyVar.HitClip"), "true");
    EXPECT_EQ(value("Right_btn.visible"), "false");
    EXPECT_EQ(value("dor4.Down_btn.visible"), "true");
    click("dor4.dor.m3");  // the open close-up covers the view; nothing else reacts
    h->wait(10);
    EXPECT_EQ(value("MyVar.TopCount"), "3");
    click("dor4.Down_btn");
    h->wait(200);
    EXPECT_EQ(value("MyVar.TopCount"), "0");
    EXPECT_EQ(value("dor4.dor.m3.frame"), "1");
}

}  // namespace
