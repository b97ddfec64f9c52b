// A game booted on the shipped art with a store file of its own, by default taken
// through the splash, the title and the instructions to "main", and the small steps a
// scenario test plays it with.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <random>
#include <string>
#include <system_error>

#include "harness/game_harness.h"
#include "platform/stage.h"
#include "state/my_var.h"

namespace escape_test {

class NewGameFixture : public ::testing::Test {
protected:
    void SetUp() override {
        storePath_ = freshStorePath();
        reboot();
        if (HasFatalFailure() || !startsNewGame()) return;
        startNewGame();
        if (HasFatalFailure()) return;
        idle();
    }
    void TearDown() override {
        h.reset();
        std::error_code ignored;
        std::filesystem::remove(storePath_, ignored);
        std::filesystem::remove(storePath_ + ".lock", ignored);
    }

    // A new program on this test's store, as after the last one ended (h.reset()).
    void reboot() {
        escape::shell::GameConfig config;
        config.assets = ESCAPE_ASSET_DIR;
        config.storePath = storePath_;
        config.touch = playsByTouch();
        config.backgroundSaves = savesInBackground();
        h = std::make_unique<escape::harness::GameHarness>(config);
        std::string error;
        ASSERT_TRUE(h->boot(error)) << error;
    }
    const std::string& storePath() const { return storePath_; }
    // The world record of the game running now.
    escape::state::MyVar& myVar() { return h->record(); }

    // A test that looks at the splash or the title answers false and calls
    // startNewGame() itself when it wants to be in "main".
    virtual bool startsNewGame() const { return true; }
    // A test of play by touch (--touch) answers true.
    virtual bool playsByTouch() const { return false; }
    // A test of the window's saves, flushed off the game's thread, answers true.
    virtual bool savesInBackground() const { return false; }

    // From program start through the splash, the title and the instructions to "main".
    void startNewGame() {
        h->wait(5000);
        idle();
        ASSERT_EQ(value("root.label"), "playpage");
        answerRatingIfAsked();
        click("play_btn");
        ASSERT_EQ(value("root.label"), "instrcutionpage");
        click("next_btns");
        ASSERT_EQ(value("root.label"), "main");
    }

    // From the third launch on the house rating service asks over the title first.
    void answerRatingIfAsked() {
        if (value("houseRating.visible") == "true") click("houseRating.later");
    }

    void click(const std::string& path, int times = 1) {
        std::string error;
        ASSERT_TRUE(h->click(path, times, error)) << error;
    }
    // Holds the pointer down on `path` until release() or letGo().
    void press(const std::string& path) {
        std::string error;
        ASSERT_TRUE(h->press(path, error)) << error;
    }
    void release(const std::string& path) {
        std::string error;
        ASSERT_TRUE(h->release(path, error)) << error;
    }
    // Lets go wherever the pointer is, as a person ends a press.
    void letGo() {
        auto p = h->stage().pointer();
        h->game().pointerUp(p.x, p.y);
    }
    // A press and a release on `path`; a press that took `path` off the screen (a
    // button that changes the screen) has its release land on nothing, which is fine.
    void tap(const std::string& path) {
        press(path);
        std::string ignored;
        h->release(path, ignored);
    }
    void idle() {
        std::string error;
        ASSERT_TRUE(h->idle(error)) << error;
    }
    std::string value(const std::string& name) {
        std::string error;
        auto v = h->value(name, error);
        return v ? *v : "<" + error + ">";
    }
    void setFlags(std::initializer_list<const char*> flags) {
        for (const char* f : flags) {
            const auto* field = escape::state::MyVar::find(f);
            ASSERT_NE(field, nullptr) << f;
            field->set(myVar(), 1);
        }
    }
    // Puts item `id` in the bar the way a pickup does.
    void give(int id) {
        h->ads().subtakeInv(id);
        idle();
    }
    void drop(int item, const std::string& path) {
        std::string error;
        ASSERT_TRUE(h->drag(item, path, error)) << error;
        idle();
    }
    long copiesInBar(int id) {
        const auto& a = h->ads().values().array;
        return std::count(a.begin(), a.end(), id);
    }
    void goTo(const std::string& label) {
        h->stage().root()->gotoAndStop(label);
        ASSERT_EQ(value("root.label"), label);
    }
    // Enters the view and opens zone `zone` ("dor1.dor.m2").
    void open(const std::string& label, const std::string& zone) {
        h->stage().root()->gotoAndStop(label);
        click(zone);
        h->wait(10);
        ASSERT_EQ(value(zone + ".frame"), "2") << zone;
    }
    // Builds a clip of `symbol` on top of the screen and runs its first frame, as the
    // examine panel does when it shows an item.
    escape::platform::Clip& show(const std::string& symbol) {
        auto& root = *h->stage().root();
        if (auto* old = root.child("probe")) root.removeChild(*old);
        h->stage().flushDiscarded();
        auto& clip = root.addChild(h->stage().create(symbol, "probe"));
        clip.setPosition(440, 120);
        clip.runPendingScripts();
        return clip;
    }

    std::unique_ptr<escape::harness::GameHarness> h;

private:
    // Named after the suite and the test, and made unique per run, so that tests run
    // side by side (ctest -j, or two builds at once) never share a store.
    static std::string freshStorePath() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "-" + info->name();
        std::replace(name.begin(), name.end(), '/', '-');
        auto dir = std::filesystem::temp_directory_path() / "house-escape-tests";
        std::filesystem::create_directories(dir);
        auto path = dir / (name + "-" + std::to_string(std::random_device{}()) + ".db");
        std::filesystem::remove(path);
        return path.string();
    }

    std::string storePath_;  // the store file this test's game reads and writes
};

}  // namespace escape_test
