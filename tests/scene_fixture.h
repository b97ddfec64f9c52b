// A new game on its first view, with helpers to open close-ups and to show a close-up
// on its own the way the examine panel shows it.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <initializer_list>
#include <memory>
#include <string>

#include "harness/game_harness.h"
#include "platform/stage.h"
#include "state/my_var.h"

namespace scene_test {

class SceneFixture : public ::testing::Test {
protected:
    void SetUp() override {
        escape::shell::GameConfig config;
        config.assets = ESCAPE_ASSET_DIR;
        auto dir = std::filesystem::temp_directory_path() / "house-escape-tests";
        std::filesystem::create_directories(dir);
        config.storePath = (dir / (std::string("scenes-") + ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".db")).string();
        std::filesystem::remove(config.storePath);
        h = std::make_unique<escape::harness::GameHarness>(config);
        std::string error;
        ASSERT_TRUE(h->boot(error)) << error;
        h->wait(5000);
        ASSERT_TRUE(h->idle(error)) << error;
        click("play_btn");
        click("next_btns");
        ASSERT_TRUE(h->idle(error)) << error;
    }

    void click(const std::string& path) {
        std::string error;
        ASSERT_TRUE(h->click(path, 1, error)) << error;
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
            field->set(1);
        }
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
};

}  // namespace scene_test
