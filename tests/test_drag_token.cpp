// The drag token is a picture only: where a drop leaves it, faded out, the next click
// goes to what lies below.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "harness/game_harness.h"
#include "state/my_var.h"

namespace {

using escape::state::MyVar;

TEST(DragToken, AFadedTokenLeftByAConsumingDropDoesNotCatchTheNextClick) {
    escape::shell::GameConfig config;
    config.assets = ESCAPE_ASSET_DIR;
    auto dir = std::filesystem::temp_directory_path() / "house-escape-tests";
    std::filesystem::create_directories(dir);
    config.storePath = (dir / ("drag-token-" + std::to_string(::getpid()) + ".db")).string();
    std::filesystem::remove(config.storePath);
    escape::harness::GameHarness h(config);
    std::string error;
    ASSERT_TRUE(h.boot(error)) << error;
    h.wait(5000);
    ASSERT_TRUE(h.idle(error)) << error;
    ASSERT_TRUE(h.click("play_btn", 1, error)) << error;
    ASSERT_TRUE(h.click("next_btns", 1, error)) << error;
    // The scissors' other cut is done, so this cut uses them up.
    h.record().sissor2_hit = true;
    h.ads().subtakeInv(6);
    h.ads().subtakeInv(20);
    ASSERT_TRUE(h.idle(error)) << error;
    ASSERT_TRUE(h.click("pannals.content.md20", 1, error)) << error;
    ASSERT_TRUE(h.drag(6, "panel.box.hit", error)) << error;
    ASSERT_TRUE(h.idle(error)) << error;
    ASSERT_TRUE(h.record().sissor1_hit);
    ASSERT_TRUE(h.click("panel.box.tab", 1, error)) << error;
    ASSERT_TRUE(h.idle(error)) << error;
    EXPECT_TRUE(h.record().tab_taken);
}

}  // namespace
