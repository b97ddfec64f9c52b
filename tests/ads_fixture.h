// A game booted on the shipped art with the ad services of a chosen kind (scripted by
// default, so that nothing happens unless the test says so), and the small steps the
// ad, offer and rating tests play it with.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <system_error>

#include "harness/game_harness.h"
#include "platform/stage.h"
#include "services/scripted_ads.h"
#include "state/my_var.h"

namespace escape_test {

enum class Ads { Scripted, House, None };

class AdsFixture : public ::testing::Test {
public:
    void TearDown() override {
        h.reset();
        std::error_code ignored;
        std::filesystem::remove(storePath_, ignored);
        std::filesystem::remove(storePath_ + ".lock", ignored);
    }

    // Drops the game and its store: the next boot starts on a store of its own, as a
    // first launch on a new device.
    void freshStore() {
        h.reset();
        std::error_code ignored;
        for (const char* suffix : {"", "-wal", "-shm", ".lock"}) {
            std::filesystem::remove(storePath_ + suffix, ignored);
        }
        storePath_.clear();
    }

    // Boots the game; with `toMain` plays the splash, Play and Next as a player does.
    void boot(Ads kind = Ads::Scripted, bool toMain = true) {
        escape::shell::GameConfig config;
        config.assets = ESCAPE_ASSET_DIR;
        config.adsEnabled = kind != Ads::None;
        config.scriptedAds = kind == Ads::Scripted;
        if (storePath_.empty()) storePath_ = freshStorePath();
        config.storePath = storePath_;
        h = std::make_unique<escape::harness::GameHarness>(config);
        std::string error;
        ASSERT_TRUE(h->boot(error)) << error;
        if (toMain) playToMain();
    }

    void playToMain() {
        toTitle();
        click("play_btn");
        click("next_btns");
        ASSERT_EQ(value("root.label"), "main");
    }
    void toTitle() {
        h->wait(5000);
        idle();
        ASSERT_EQ(value("root.label"), "playpage");
    }

    escape::services::ScriptedServices scripted() {
        return escape::services::scriptedServicesOf(h->game().adServices());
    }
    int calls(const std::string& call) { return scripted().calls->count(call); }
    const std::vector<std::string>& opened() { return h->game().openedAddresses(); }

    void click(const std::string& path, int times = 1) {
        std::string error;
        ASSERT_TRUE(h->click(path, times, error)) << error;
    }
    void press(const std::string& path) {
        std::string error;
        ASSERT_TRUE(h->press(path, error)) << error;
        auto p = h->stage().pointer();
        h->game().pointerUp(p.x, p.y);
    }
    void service(const std::string& event) {
        std::string error;
        ASSERT_TRUE(h->service(event, error)) << error;
    }
    void idle() {
        std::string error;
        ASSERT_TRUE(h->idle(error)) << error;
    }
    void wait(int ms) { h->wait(ms); }
    std::string value(const std::string& name) {
        std::string error;
        auto v = h->value(name, error);
        return v ? *v : "<" + error + ">";
    }
    int number(const std::string& name) { return std::stoi(value(name)); }
    bool logHas(const std::string& text) { return h->log().contains(text); }
    // Lines of the log written since `from` that contain `text`.
    int logCount(const std::string& text, std::size_t from = 0) {
        int n = 0;
        const auto& lines = h->log().lines();
        for (std::size_t i = from; i < lines.size(); ++i) n += lines[i].find(text) != std::string::npos;
        return n;
    }
    std::size_t logSize() { return h->log().lines().size(); }

    std::unique_ptr<escape::harness::GameHarness> h;
    // The world record of the game running now.
    escape::state::MyVar& myVar() { return h->record(); }

private:
    static std::string freshStorePath() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "-" + info->name();
        for (char& c : name) {
            if (c == '/') c = '-';
        }
        auto dir = std::filesystem::temp_directory_path() / "house-escape-tests";
        std::filesystem::create_directories(dir);
        auto path = dir / (name + "-" + std::to_string(std::random_device{}()) + ".db");
        std::filesystem::remove(path);
        return path.string();
    }

    std::string storePath_;
};

}  // namespace escape_test
