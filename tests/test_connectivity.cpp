// The connectivity gate: what the check makes of an interface list, and the gate played
// on the shipped art through the screens, a new game, a continued game and the notice's OK.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <system_error>
#include <vector>

#include "harness/game_harness.h"
#include "platform/art.h"
#include "platform/network.h"
#include "platform/stage.h"
#include "services/connectivity.h"
#include "state/my_var.h"

namespace {

using escape::platform::NetworkInterface;
using escape::services::Connectivity;
using escape::state::MyVar;

// A network whose list the test writes; no list stands for a platform that gives no
// interface information.
class ListedNetwork : public escape::platform::NetworkInfo {
public:
    using List = std::optional<std::vector<NetworkInterface>>;
    // Hands out whatever the test last stored, so assigning `list` directly changes what the next
    // check sees without telling a listener.
    List interfaces() override { return list; }
    // The new list is stored before the listener is told, because a gate that checks from inside
    // the notification must already read the new state.
    void change(List next) {
        list = std::move(next);
        notifyChanged();
    }
    // Starts as a list that is present but empty, which is a different case from no list: an empty
    // one keeps the gate's earlier answer, while none counts as online.
    List list = std::vector<NetworkInterface>{};
};

// Counts the times all sound was stopped, in place of the game's sound.
struct SoundStops final : escape::platform::SoundCues {
    void cue(escape::platform::Sound) override {}
    // Adds one only when a hold is switched on, so closing the gate and opening it again still
    // reads as one stop.
    void hold(escape::platform::SoundHold, bool on) override { count += on ? 1 : 0; }
    int count = 0;
};

// The gate on its own, over the shipped root's art (no controller behind it).
class GateAlone : public ::testing::Test {
protected:
    // The art is loaded first because the stage is built over the library, and the sound counter
    // is attached before the root starts. A failed load ends the setup here with its own message.
    void SetUp() override {
        myVar().reset_fun();
        auto loaded = escape::platform::loadArtLibrary(ESCAPE_ASSET_DIR, library);
        ASSERT_TRUE(loaded.ok) << loaded.error;
        stage = std::make_unique<escape::platform::Stage>(library, log);
        stage->setSoundCues(&soundStops);
        stage->start("Root");
    }


    escape::state::MyVar record;
    escape::state::MyVar& myVar() { return record; }

    // The gate works on the fixture's own stage, record and log, and its hooks read the fixture
    // when they are called. Setting `once` after the gate is made therefore still takes effect.
    // Each test keeps the gate in a local, so it goes before the members it refers to.
    std::unique_ptr<Connectivity> gate(escape::platform::NetworkInfo* network) {
        escape::services::ConnectivityHooks hooks;
        hooks.runUnderway = [this] { return once; };
        hooks.playStarted = [] { return true; };
        hooks.bannerNew = [this] { ++bannerRequests; };
        return std::make_unique<Connectivity>(*stage, record, log, network, hooks);
    }
    // The notice is the clip popUp on the started root, so this can be asked only after SetUp has
    // succeeded.
    bool noticeShown() const { return stage->find("popUp")->visible(); }

    // Library and log are declared before the stage that is built over them. Members are destroyed
    // in reverse order, so the stage goes before both.
    escape::platform::ArtLibrary library;
    escape::platform::DebugLog log;
    std::unique_ptr<escape::platform::Stage> stage;
    // The answer of the runUnderway hook. It stays false unless a test sets it, so the gate then
    // has to be armed through the record's monopen.
    bool once = false;
    SoundStops soundStops;
    int bannerRequests = 0;
};

// Runs up to two checks per case on a fresh gate and looks at the second one's answer and log
// lines. In the first case eth0 is down and wlan0 and usb0 are up, so the check says online and
// logs wlan0 but not usb0.
TEST_F(GateAlone, WhatACheckMakesOfTheInterfaceList) {
    using List = ListedNetwork::List;
    struct Case {
        const char* what;
        List first;   // an earlier check's list; nothing: no earlier check
        List second;  // the check looked at; nothing: the platform tells of no interfaces
        bool online;
        const char* logged;  // a "Came" line the second check writes, or null for none
    };
    const List up = std::vector<NetworkInterface>{{"eth0", true}};
    const List down = std::vector<NetworkInterface>{{"eth0", false}};
    const List none = std::vector<NetworkInterface>{};
    const Case cases[] = {
        {"the first active interface counts, later ones are not looked at",
         std::nullopt,
         std::vector<NetworkInterface>{{"eth0", false}, {"wlan0", true}, {"usb0", true}},
         true,
         "Came wlan0"},
        {"every interface inactive", up, std::vector<NetworkInterface>{{"eth0", false}, {"wlan0", false}}, false,
         nullptr},
        {"an empty list keeps an earlier online", up, none, true, nullptr},
        {"an empty list keeps an earlier offline", down, none, false, nullptr},
        {"an empty list from the start is offline", std::nullopt, none, false, nullptr},
        {"no interface information counts as online", std::nullopt, std::nullopt, true, nullptr},
        {"no interface information after an offline check", down, std::nullopt, true, nullptr},
    };
    for (const Case& c : cases) {
        ListedNetwork net;
        auto g = gate(&net);
        // An empty `first` means that no earlier check is made at all. An earlier check without
        // interface information therefore can't be written in this table.
        if (c.first) {
            net.list = c.first;
            g->isConnectionOn();
        }
        // The log is shared by all cases and only grows. Counting from this index leaves out what
        // earlier cases wrote, such as the first case's "Came wlan0", and what this case's own
        // first check wrote.
        std::size_t before = log.lines().size();
        net.list = c.second;
        g->isConnectionOn();
        EXPECT_EQ(g->hasWifi(), c.online) << c.what;
        std::vector<std::string> came;
        for (std::size_t i = before; i < log.lines().size(); ++i) {
            if (log.lines()[i].find("Came") != std::string::npos) came.push_back(log.lines()[i]);
        }
        // Exactly one line is wanted, so a check that went on to log usb0 after wlan0 would fail
        // on the count even though the first line is right.
        if (c.logged) {
            ASSERT_EQ(came.size(), 1u) << c.what;
            EXPECT_NE(came[0].find(c.logged), std::string::npos) << c.what << ": " << came[0];
        } else {
            EXPECT_TRUE(came.empty()) << c.what;
        }
    }
}

// Where nothing tells of the network the check is skipped: an armed gate stays open and
// no notice ever covers the game. A platform that does tell, with nothing up, closes it.
TEST_F(GateAlone, WithoutInterfaceInformationTheGameCountsAsOnline) {
    struct Case {
        const char* what;
        bool withReader;      // false: the platform has no reader at all
        ListedNetwork::List list;  // what the reader reports
        bool closes;
    };
    const Case cases[] = {
        {"no reader", false, std::nullopt, false},
        {"a reader that reports no information", true, std::nullopt, false},
        {"a reader whose only interface is down", true, std::vector<NetworkInterface>{{"eth0", false}}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one stage and record, so each starts by undoing the last: the record,
        // any notice timer still waiting, the notice itself and the sound count. A leftover timer
        // could otherwise show the notice in a later case.
        myVar().reset_fun();
        stage->timers().clearAll();
        stage->find("popUp")->setVisible(false);
        soundStops.count = 0;
        ListedNetwork net;
        net.list = c.list;
        // A null pointer stands for the platform without a reader; the second case has a reader
        // that returns no list. Both must end with the gate open.
        auto g = gate(c.withReader ? &net : nullptr);
        // The first check runs before monopen is set. Even with eth0 down it leaves monVal false,
        // and only the check after arming may close the gate.
        g->startUp();
        EXPECT_FALSE(myVar().monVal) << "not armed yet";
        myVar().monopen = true;
        g->isConnectionOn();
        EXPECT_EQ(myVar().monVal, c.closes);
        // Closing sets monVal at once, while the notice waits on a stage timer. Advancing by
        // exactly the delay is enough to make it fire.
        stage->advanceMs(Connectivity::kNoticeDelayMs);
        EXPECT_EQ(noticeShown(), c.closes);
        EXPECT_EQ(soundStops.count, c.closes ? 1 : 0);
    }
    EXPECT_TRUE(log.contains("network: this platform gives no interface information; the game counts as online"));
}

// Follows one gate through startup online, a drop, a return and its own end. No check is called by
// hand after startUp: net.change() alone must move monVal to true and back to false.
TEST_F(GateAlone, ChangesArriveThroughTheListenerUntilTheGateGoes) {
    ListedNetwork net;
    net.list = std::vector<NetworkInterface>{{"eth0", true}};
    auto g = gate(&net);
    g->startUp();
    // With a run under way, a drop closes the gate although this test does not set monopen.
    once = true;
    net.change(std::vector<NetworkInterface>{{"eth0", false}});
    EXPECT_TRUE(myVar().monVal);
    net.change(std::vector<NetworkInterface>{{"eth0", true}});
    EXPECT_FALSE(myVar().monVal);
    EXPECT_EQ(bannerRequests, 1) << "coming back asks for the banner again";
    // The network is declared before the gate and outlives it, so the gate can take its listener
    // off. The last change then goes to nobody, and monVal keeps the false it got when eth0 came
    // back.
    g.reset();
    EXPECT_FALSE(net.hasChangeListener()) << "a gone gate must not hear the network any more";
    net.change(std::vector<NetworkInterface>{{"eth0", false}});
    EXPECT_FALSE(myVar().monVal);
}

TEST(LinuxNetwork, ListsNoLoopbackAndEachInterfaceOnce) {
#ifdef __EMSCRIPTEN__
    GTEST_SKIP() << "a browser build gives no network interfaces; the page reports the network itself";
#endif
    auto list = escape::platform::readLinuxInterfaces();
    // This has to be a fatal check, since the loop below reads through the optional.
    ASSERT_TRUE(list.has_value()) << "a Linux system gives interface information";
    std::set<std::string> seen;
    for (const NetworkInterface& i : *list) {
        EXPECT_NE(i.name, "lo");
        // insert() reports false in `second` when the name is already in the set, so a repeated
        // interface fails at its second appearance.
        EXPECT_TRUE(seen.insert(i.name).second) << i.name << " listed twice";
    }
}

// ---- the gate in the game, driven as the headless runner drives it

class Gate : public ::testing::Test {
protected:
    void TearDown() override { dropGame(); }
    // The harness goes first so that the game has let go of the store before its file is deleted.
    // The error_code form keeps a missing file from throwing, and the path is empty until the
    // first boot.
    void dropGame() {
        h.reset();
        std::error_code ignored;
        if (!storePath_.empty()) std::filesystem::remove(storePath_, ignored);
    }

    // A fresh program with a store of its own; a table's next case boots again.
    void boot(bool networkUp) {
        // Must come before storePath_ gets its new name, or the previous case's file would be left
        // behind.
        dropGame();
        escape::shell::GameConfig config;
        config.assets = ESCAPE_ASSET_DIR;
        config.networkUp = networkUp;
        auto dir = std::filesystem::temp_directory_path() / "house-escape-tests";
        std::filesystem::create_directories(dir);
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The random number keeps repeated or parallel runs of one test on separate stores.
        // Parameterised test names contain a slash, which would otherwise be read as a folder in
        // the path.
        std::string name = std::string(info->name()) + "-" + std::to_string(std::random_device{}());
        std::replace(name.begin(), name.end(), '/', '-');
        storePath_ = (dir / ("gate-" + name + ".db")).string();
        std::filesystem::remove(storePath_);
        config.storePath = storePath_;
        h = std::make_unique<escape::harness::GameHarness>(config);
        std::string error;
        // A fatal failure in a helper only leaves the helper. Callers wrap boot() in
        // ASSERT_NO_FATAL_FAILURE so that a test stops instead of going on with a game that did
        // not start.
        ASSERT_TRUE(h->boot(error)) << error;
    }
    // Waits out the splash and lets the stage settle; the label check makes a wrong starting
    // screen fail here and not at a later click.
    void toTitle() {
        h->wait(5000);
        idle();
        ASSERT_EQ(value("root.label"), "playpage");
    }
    void click(const std::string& path) {
        std::string error;
        ASSERT_TRUE(h->click(path, 1, error)) << error;
    }
    void idle() {
        std::string error;
        ASSERT_TRUE(h->idle(error)) << error;
    }
    void network(bool up) {
        std::string error;
        ASSERT_TRUE(up ? h->online(error) : h->offline(error)) << error;
    }
    // A failed read comes back as the error text in angle brackets. It matches no expected value,
    // so the failing comparison prints the reason.
    std::string value(const std::string& name) {
        std::string error;
        auto v = h->value(name, error);
        return v ? *v : "<" + error + ">";
    }
    bool noticeShown() { return value("popUp.visible") == "true"; }

    std::unique_ptr<escape::harness::GameHarness> h;
    std::string storePath_;
};

// Boots offline for each screen and expects an open gate, no notice and no sound stop. On the
// title and the instructions the network also goes up and down again, so a change that arrives
// there is covered as well as the check at startup.
TEST_F(Gate, BeforeARunTheCheckNeverClosesTheGate) {
    struct Case {
        const char* screen;
        int clicks;  // from the title: 0 stays on the title, 1 goes on to the instructions
        bool atSplash;
    };
    const Case cases[] = {{"the splash", 0, true}, {"the title", 0, false}, {"the instructions", 1, false}};
    for (const Case& c : cases) {
        ASSERT_NO_FATAL_FAILURE(boot(/*networkUp=*/false));
        if (!c.atSplash) {
            toTitle();
            if (c.clicks == 1) click("play_btn");
            network(true);
            network(false);
        }
        h->wait(3000);
        EXPECT_FALSE(noticeShown()) << c.screen;
        EXPECT_EQ(value("MyVar.monVal"), "false") << c.screen;
        EXPECT_EQ(h->game().sound().stops(), 0) << c.screen;
    }
}

// The gate closes as soon as the main screen is entered, but the notice comes only when the delay
// has run out. The clock must then stay at zero for ten more seconds.
TEST_F(Gate, ANewGameStartedOfflineShowsTheNoticeAfterTwoSecondsAndTheClockStandsStill) {
    ASSERT_NO_FATAL_FAILURE(boot(/*networkUp=*/false));
    toTitle();
    click("play_btn");
    EXPECT_FALSE(noticeShown()) << "the instructions";
    click("next_btns");
    ASSERT_EQ(value("root.label"), "main");
    EXPECT_EQ(value("MyVar.monVal"), "true");
    // Stopping one millisecond short and then adding one pins the delay exactly; a notice that
    // came early or late would fail one of the two checks.
    h->wait(Connectivity::kNoticeDelayMs - 1);
    EXPECT_FALSE(noticeShown());
    h->wait(1);
    EXPECT_TRUE(noticeShown());
    EXPECT_EQ(h->game().sound().stops(), 1);
    // Above every screen and catching every press: nothing underneath can be reached.
    auto* root = h->stage().root();
    // Later children lie above earlier ones, so the notice must hold the last index, which is the
    // number of children less one.
    EXPECT_EQ(root->childIndex(*root->child("popUp")), static_cast<int>(root->children().size()) - 1);
    auto* pause = h->stage().find("pause_btn");
    auto b = pause->globalBounds();
    // Presses are tested at the centre of the pause button, which must no longer be what the stage
    // finds there.
    EXPECT_NE(h->stage().hitTarget(b.x + b.w / 2, b.y + b.h / 2), pause);
    h->wait(10000);
    EXPECT_EQ(value("timer_txt.text"), "00:00");
    EXPECT_EQ(value("Ads.timerunss"), "0");
}

// Both cases play for three seconds, lose the network and get it back. The clock must hold at 3
// through the drop, whether 1500 or 5000 ms long, and then go on from there.
TEST_F(Gate, DuringPlayTheGateFollowsTheNetwork) {
    struct Case {
        const char* what;
        int offlineMs;       // how long the network stays down
        bool noticeSeen;     // the notice showed before the network came back
    };
    const Case cases[] = {
        {"a drop shorter than the notice's delay", 1500, false},
        {"a drop long enough for the notice", 5000, true},
    };
    for (const Case& c : cases) {
        ASSERT_NO_FATAL_FAILURE(boot(/*networkUp=*/true));
        toTitle();
        click("play_btn");
        click("next_btns");
        h->wait(3000);
        ASSERT_EQ(value("Ads.timerunss"), "3") << c.what;
        network(false);
        EXPECT_EQ(value("MyVar.monVal"), "true") << c.what;
        h->wait(c.offlineMs);
        EXPECT_EQ(noticeShown(), c.noticeSeen) << c.what;
        EXPECT_EQ(value("Ads.timerunss"), "3") << c.what << ": the clock stands while the gate is closed";
        network(true);
        EXPECT_FALSE(noticeShown()) << c.what << ": the notice goes at once";
        EXPECT_EQ(value("MyVar.monVal"), "false") << c.what;
        // In the short case the timer started by the drop is still waiting when the network
        // returns. This wait lets it run out, and it must not show the notice. The same wait gives
        // the clock time to pass 3.
        h->wait(Connectivity::kNoticeDelayMs);
        EXPECT_FALSE(noticeShown()) << c.what << ": a delay still running finds the gate open";
        EXPECT_GE(std::stoi(value("Ads.timerunss")), 4) << c.what << ": the clock counts again";
    }
}

// Saves a run while online, starts again offline and continues it. Being offline from the start
// must not close the gate; only a later network change does.
TEST_F(Gate, AContinuedGameStartedOfflineShowsNothingUntilTheNetworkChanges) {
    ASSERT_NO_FATAL_FAILURE(boot(/*networkUp=*/true));
    toTitle();
    click("play_btn");
    click("next_btns");
    h->wait(4000);
    h->quit();
    // The next start is offline.
    network(false);
    std::string error;
    // The restart uses the same store, which is why the title can offer the saved run on loadbtn.
    ASSERT_TRUE(h->restart(error)) << error;
    toTitle();
    ASSERT_EQ(value("loadbtn.visible"), "true");
    click("loadbtn");
    h->wait(200);
    ASSERT_EQ(value("root.label"), "main");
    // Read shortly after loading, as the base for showing that the clock still moves while the
    // program is offline.
    int saved = std::stoi(value("Ads.timerunss"));
    h->wait(5000);
    EXPECT_FALSE(noticeShown());
    EXPECT_EQ(value("MyVar.monVal"), "false");
    EXPECT_GT(std::stoi(value("Ads.timerunss")), saved) << "the clock counts meanwhile";
    // The network is already down, so its state stays the same. What matters is that the change is
    // reported again, which makes the gate check while a run is under way.
    network(false);
    h->wait(Connectivity::kNoticeDelayMs);
    EXPECT_TRUE(noticeShown()) << "a network change finds the run under way";
}

// Leaves the first screen and plays two seconds before the drop, so the store must show both a
// later screen and a clock that has moved.
TEST_F(Gate, OkEndsTheApplicationAndTheRunIsSaved) {
    ASSERT_NO_FATAL_FAILURE(boot(/*networkUp=*/true));
    toTitle();
    click("play_btn");
    click("next_btns");
    click("Right_btn");
    ASSERT_EQ(value("root.label"), "f1");
    h->wait(2000);
    network(false);
    h->wait(Connectivity::kNoticeDelayMs);
    ASSERT_TRUE(noticeShown());
    EXPECT_FALSE(h->game().finished());
    click("popUp.okBtn");
    EXPECT_TRUE(h->game().finished());
    EXPECT_EQ(value("store.lastFrame"), "5");
    // The clock stood still while the notice was on its way, so the store holds the 2 seconds
    // played and not the delay on top of them.
    EXPECT_EQ(value("store.timerunss"), "2");
    std::string error;
    ASSERT_TRUE(h->restart(error)) << error;
    toTitle();
    EXPECT_EQ(value("loadbtn.visible"), "true") << "the run can be continued";
}

TEST(ConnectivityArt, TheShippedNoticeHasItsButton) {
    escape::platform::ArtLibrary lib;
    auto loaded = escape::platform::loadArtLibrary(ESCAPE_ASSET_DIR, lib);
    ASSERT_TRUE(loaded.ok) << loaded.error;
    // The service itself states what it needs from the art, so this holds the shipped files to the
    // same list that the code relies on.
    auto checked = escape::platform::checkExpectations(lib, escape::services::connectivityArtExpectations());
    EXPECT_TRUE(checked.ok) << checked.error;
}

}  // namespace
