// The rate buttons, the rating prompt and the outbound links.
#include <string>
#include <vector>

#include "platform/local_store.h"
#include "ads_fixture.h"
#include "services/house_ads.h"
#include "services/rating.h"
#include "services/settings.h"
#include "shell/ads.h"

namespace escape_test {
namespace {

using escape::platform::RatingEvent;

using HouseRating = escape::services::HouseRatingService;

// Checks what rating prompts, rate buttons and outbound links do under three service sets: none, a
// scripted one that records its calls, and the house one that counts launches and draws its own
// prompt. Each test boots the set it needs, presses buttons or restarts the program, then reads
// the result from the recorded calls, the log lines, the opened addresses or the prompt's state.
// Launch counts and answers live in the store, so a restart carries them on, and freshStore() has
// to come before a boot that must start from nothing.
class Rating : public AdsFixture {
public:
    const escape::services::Settings& settings() { return h->game().settings(); }
    std::string market(const std::string& id) { return settings().marketplacePrefix + id; }
    // Works only after boot(Ads::House): the cast is to a reference, so any other rating service
    // makes it throw std::bad_cast instead of answering false.
    bool promptShowing() {
        return dynamic_cast<HouseRating&>(h->game().adServices().rating()).promptShowing();
    }
    // The program starts again with the same store: one more launch.
    void restart() {
        // A fatal assertion can only stand in a function returning void, and it leaves this
        // helper, not the test that called it.
        std::string error;
        ASSERT_TRUE(h->restart(error)) << error;
    }
};

TEST_F(Rating, PromptIsSetUpWithItsTextsAndHearsTheLaunch) {
    ASSERT_NO_FATAL_FAILURE(boot(Ads::Scripted, false));
    const auto& made = scripted().rating->created;
    EXPECT_EQ(made.appId, settings().ratingAppId);
    EXPECT_EQ(made.title, "Rate This App");
    EXPECT_EQ(made.message, "If you like this app, please rate it!");
    EXPECT_EQ(made.rateLabel, "Rate Now");
    EXPECT_EQ(made.laterLabel, "Ask Me Later");
    EXPECT_EQ(made.neverLabel, "Don't ask again");
    // Days, launches and events in that order: with 0, 3, 0 only the launch count holds the prompt
    // back.
    EXPECT_EQ((std::vector<int>{made.daysUntilPrompt, made.launchesUntilPrompt, made.eventsUntilPrompt}),
              (std::vector<int>{0, 3, 0}));
    EXPECT_EQ(calls("rating.launched"), 1);
    // Set up after the banner and before the video ads.
    const auto& all = scripted().calls->calls;
    // Position of the first call equal to c. A call not in the list gets the list's size, so a
    // missing banner.init or rating.create fails the comparison in which it is on the left.
    auto at = [&](const std::string& c) { return std::find(all.begin(), all.end(), c) - all.begin(); };
    EXPECT_LT(at("banner.init house-escape-banner"), at("rating.create house.escape"));
    EXPECT_LT(at("rating.create house.escape"), at("video.configure house-escape house-escape-walk"));
    EXPECT_TRUE(logHas("[ads] rating prompt version scripted rating 1"));
}

TEST_F(Rating, WithoutTheServiceNothingIsSetUpButRateStillAsks) {
    ASSERT_NO_FATAL_FAILURE(boot(Ads::None));
    EXPECT_TRUE(logHas("[ads] the rating prompt is not supported on this platform"));
    EXPECT_FALSE(logHas("rating prompt version"));
    // The request is logged even with no rating service to pass it to.
    press("rateBtn");
    EXPECT_TRUE(logHas("[ads] Showing ratings page now..."));
}

TEST_F(Rating, EveryRateButtonOpensTheRatingsPage) {
    ASSERT_NO_FATAL_FAILURE(boot(Ads::Scripted, false));
    toTitle();
    for (const char* screen : {"playpage", "instrcutionpage", "main", "finalpages"}) {
        SCOPED_TRACE(screen);
        h->stage().root()->gotoAndStop(screen);
        // The calls pile up from screen to screen, so each press is measured against the count
        // just before it.
        int before = calls("rating.showRatingsPageNow");
        press("rateBtn");
        EXPECT_EQ(calls("rating.showRatingsPageNow"), before + 1);
    }
    EXPECT_EQ(logCount("[ads] Showing ratings page now..."), 4);
}

TEST_F(Rating, ServiceEventsAreOnlyLogged) {
    ASSERT_NO_FATAL_FAILURE(boot());
    struct Case {
        RatingEvent event;
        const char* line;
    };
    const Case cases[] = {
        {RatingEvent::DidRate, "[ads] User did rate!"},
        {RatingEvent::DeclinedToRate, "[ads] user declined to rate."},
        {RatingEvent::WillNeverRate, "[ads] user will never rate!"},
        {RatingEvent::NotDisplayed, "[ads] Prompt could not be shown (internet connection?)"},
        {RatingEvent::Displayed, "[ads] Prompt is showing"},
    };
    for (const Case& c : cases) {
        // Counting from here leaves out the boot's lines and the earlier events; the log growing
        // by exactly one shows that the event wrote nothing else.
        std::size_t from = logSize();
        scripted().rating->emit(c.event);
        EXPECT_EQ(logCount(c.line, from), 1) << c.line;
        EXPECT_EQ(logSize(), from + 1) << c.line;
    }
    // Not even DidRate opens a page when it comes from the scripted service.
    EXPECT_TRUE(opened().empty());
}

TEST_F(Rating, HouseRatingsPageIsTheGamesMarketplacePage) {
    ASSERT_NO_FATAL_FAILURE(boot(Ads::House));
    press("rateBtn");
    // Must stop the test on a mismatch, since back() on an empty list is undefined.
    ASSERT_EQ(opened().size(), 1u);
    EXPECT_EQ(opened().back(), market(settings().ratingAppId));
}

// Launches are counted across program starts: the house prompt shows on the third, and
// what the player answers lasts across starts as well.
TEST_F(Rating, HousePromptShowsOnTheThirdLaunchUntilAnswered) {
    struct Case {
        const char* button;
        bool asksAgain;  // on the third launch after the answer
        bool opensPage;
        const char* line;
    };
    for (const Case& c : {Case{"rate", false, true, "[ads] User did rate!"},
                          Case{"later", true, false, "[ads] user declined to rate."},
                          Case{"never", false, false, "[ads] user will never rate!"}}) {
        SCOPED_TRACE(c.button);
        // Without a new store the last case's answer would carry over: after "rate" the prompt
        // stays away, and "later" would never see its third launch.
        freshStore();
        ASSERT_NO_FATAL_FAILURE(boot(Ads::House, false));
        EXPECT_FALSE(promptShowing()) << "the first launch";
        restart();
        EXPECT_FALSE(promptShowing()) << "the second launch";
        restart();
        ASSERT_TRUE(promptShowing()) << "the third launch";
        EXPECT_TRUE(logHas("[ads] Prompt is showing"));
        EXPECT_EQ(value("houseRating.title.text"), "Rate This App");
        EXPECT_EQ(value("houseRating.message.text"), "If you like this app, please rate it!");
        EXPECT_EQ(value("houseRating.rate.label.text"), "Rate Now");
        EXPECT_EQ(value("houseRating.later.label.text"), "Ask Me Later");
        EXPECT_EQ(value("houseRating.never.label.text"), "Don't ask again");
        click(std::string("houseRating.") + c.button);
        EXPECT_FALSE(promptShowing());
        EXPECT_TRUE(logHas(c.line));
        ASSERT_EQ(opened().size(), c.opensPage ? 1u : 0u);
        if (c.opensPage) {
            EXPECT_EQ(opened().back(), market(settings().ratingAppId));
        }
        // "later" starts the count over: launches 1 and 2 after the answer stay quiet and launch 3
        // asks again. After "rate" or "never" all three stay quiet.
        for (int launch = 1; launch <= 3; ++launch) {
            restart();
            EXPECT_EQ(promptShowing(), c.asksAgain && launch == 3) << "launch " << launch << " after the answer";
        }
    }
}

// Play and play again clear the saved game; the launches counted stay, and the saved game
// never holds them.
TEST_F(Rating, PlayAndPlayAgainLeaveTheLaunchCountAlone) {
    // The boot is launch one and the two restarts are two and three. Play clears the saved game
    // after the first launch and play again after the second, so if either wiped the count, the
    // last restart would fall short of three and show no prompt.
    ASSERT_NO_FATAL_FAILURE(boot(Ads::House, false));
    toTitle();
    click("play_btn");
    ASSERT_EQ(value("root.label"), "instrcutionpage");
    restart();
    toTitle();
    h->stage().root()->gotoAndStop("finalpages");
    press("again_btn");
    ASSERT_EQ(value("root.label"), "playpage") << "play again";
    EXPECT_EQ(value("store.houseRating.launches"), "absent") << "not among the saved game's keys";
    restart();
    EXPECT_TRUE(promptShowing()) << "the third launch";
}

// Without the house services nothing counts the launches, and nothing is kept for them.
TEST_F(Rating, WithoutTheHouseServiceNoLaunchIsKept) {
    for (Ads kind : {Ads::None, Ads::Scripted}) {
        freshStore();
        ASSERT_NO_FATAL_FAILURE(boot(kind, false));
        // The boot and two restarts make three launches, enough to bring up the house prompt if
        // anything were counting.
        restart();
        restart();
        // Looks for the prompt's clip because promptShowing() needs the house service.
        EXPECT_EQ(h->game().stage().find("houseRating"), nullptr);
        // The count is kept beside the saved game's keys, so it has to be looked for through the
        // side table.
        escape::platform::StoreSideTable side(h->game().store());
        EXPECT_FALSE(side.read(HouseRating::kLaunchesKey).has_value());
    }
}

// ---- the more-games panel and the links

TEST_F(Rating, MoreGamesTileKOpensEntryK) {
    ASSERT_NO_FATAL_FAILURE(boot());
    h->stage().root()->gotoAndStop("finalpages");
    // Tiles 1 to 4 open entries 1 to 4, so the list needs at least five entries. Entry 0 has no
    // tile here, and the last check catches an index that slipped to it.
    for (int k = 1; k <= 4; ++k) {
        press("moreGames.b" + std::to_string(k));
        ASSERT_EQ(opened().size(), static_cast<std::size_t>(k));
        EXPECT_EQ(opened().back(), market(settings().moreGames[static_cast<std::size_t>(k)])) << "tile " << k;
        EXPECT_NE(opened().back(), market(settings().moreGames[0]));
    }
}

TEST_F(Rating, PanelButtonsPlayThePressAnimation) {
    ASSERT_NO_FATAL_FAILURE(boot());
    h->stage().root()->gotoAndStop("finalpages");
    struct Case {
        const char* button;
        int addresses;  // opened by the press
        int ratings;    // ratings-page requests
    };
    // "yes" and "no" only animate; "rateBtn" asks for the ratings page and "b2" opens one address.
    for (const Case& c : {Case{"yes", 0, 0}, Case{"no", 0, 0}, Case{"rateBtn", 0, 1}, Case{"b2", 1, 0}}) {
        SCOPED_TRACE(c.button);
        std::string path = std::string("moreGames.") + c.button;
        auto* b = h->stage().find(path);
        ASSERT_NE(b, nullptr);
        // Read before the press, which shrinks the button at once by 0.3. The vertical scale is
        // held against this same value, so the buttons must start equally scaled both ways.
        float normal = b->scaleX();
        std::size_t addresses = opened().size();
        int ratings = calls("rating.showRatingsPageNow");
        press(path);
        EXPECT_NEAR(b->scaleX(), normal - 0.3f, 1e-4);
        EXPECT_NEAR(b->scaleY(), normal - 0.3f, 1e-4);
        // After 100 the button is growing back, and after 250 in all it must have settled.
        wait(100);
        EXPECT_GT(b->scaleX(), normal - 0.3f) << "on its way back";
        wait(150);
        EXPECT_NEAR(b->scaleX(), normal, 1e-4) << "settled at its normal scale";
        EXPECT_EQ(opened().size() - addresses, static_cast<std::size_t>(c.addresses));
        EXPECT_EQ(calls("rating.showRatingsPageNow") - ratings, c.ratings);
    }
    // A tile takes the pointer as a whole, not through its picture.
    EXPECT_FALSE(h->stage().find("moreGames.b1")->mouseChildren());
}

TEST_F(Rating, LinksOpenTheDeveloperPageAndThePrivacyPolicy) {
    ASSERT_NO_FATAL_FAILURE(boot(Ads::Scripted, false));
    toTitle();
    press("developerLink");
    press("privacyLink");
    // Comparing the whole list also fixes the order and rules out any further address.
    EXPECT_EQ(opened(), (std::vector<std::string>{settings().developerPage, settings().privacyPolicy}));
    EXPECT_TRUE(logHas("open address: " + settings().privacyPolicy + " (_blank)"));
}

}  // namespace
}  // namespace escape_test
