// The window's sound on SDL_mixer: with SDL's dummy audio driver it loads every file and
// takes every call; without a device, or with a file it cannot read, it says so once and
// the game plays on. The window itself runs the game with it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "app/sdl_sound.h"
#include "app/window.h"
#include "harness/game_harness.h"
#include "platform/sound.h"

namespace escape::app {
namespace {

namespace fs = std::filesystem;

// Collects the log lines of one test. The sink keeps a pointer to this object, so it must outlive
// the SdlSound that writes to it and must not be moved; the tests declare it first for that
// reason.
struct Lines {
    std::vector<std::string> all;
    std::function<void(std::string_view)> sink() {
        return [this](std::string_view l) { all.emplace_back(l); };
    }
    // Counts lines, not occurrences: a line that holds the word twice adds 1.
    int about(std::string_view word) const {
        int n = 0;
        for (const std::string& l : all) n += l.find(word) != std::string::npos ? 1 : 0;
        return n;
    }
};

class SdlSoundTest : public ::testing::Test {
protected:
    // Has to run before open(), which picks the driver. The last argument replaces a value already
    // in the environment.
    void useDriver(const char* name) { setenv("SDL_AUDIODRIVER", name, 1); }
    // The variable belongs to the process, so it is cleared here to keep one test's driver out of
    // the next.
    void TearDown() override { unsetenv("SDL_AUDIODRIVER"); }
};

TEST_F(SdlSoundTest, OnTheDummyDriverEveryFileLoadsAndEveryCallIsTaken) {
    useDriver("dummy");
    Lines log;
    SdlSound sound(ESCAPE_ASSET_DIR, log.sink());
    ASSERT_TRUE(sound.open()) << (log.all.empty() ? "" : log.all.back());
    // Stricter than open(): a device with some files unreadable still opens, but is not complete.
    EXPECT_TRUE(sound.complete());
    EXPECT_EQ(log.about("sound:"), 1) << "one line names the device";
    EXPECT_STREQ(sound.driver(), "dummy");
    sound.setVolumes(0.3f, 0.6f);
    for (const platform::SoundRow& row : platform::soundTable()) {
        // Music and effects go through different calls, so the kind of the row decides. Nothing is
        // checked after these calls; the test asks that they return with a real mixer behind them.
        if (row.kind == platform::SoundKind::Music) {
            sound.playMusic(row, 100);
            sound.playMusic(row, 100);  // the same loop goes on
        } else {
            sound.playEffect(row);
        }
    }
    sound.stopMusic(50);
    sound.stopAll();
}

TEST_F(SdlSoundTest, WithoutADeviceOneLineSaysSoAndNothingPlays) {
    useDriver("no-such-driver");
    Lines log;
    SdlSound sound(ESCAPE_ASSET_DIR, log.sink());
    EXPECT_FALSE(sound.open());
    // Asserted rather than expected, because the next line reads the first entry.
    ASSERT_EQ(log.all.size(), 1u);
    EXPECT_NE(log.all[0].find("plays silently"), std::string::npos) << log.all[0];
    // The calls after a failed open() must still be harmless, since the game makes them whether or
    // not there is a device.
    for (const platform::SoundRow& row : platform::soundTable()) sound.playEffect(row);
    sound.playMusic(platform::soundRow(platform::Sound::MusicHouse), 0);
    sound.stopAll();
}

TEST_F(SdlSoundTest, AFileThatCannotBeReadIsNamedAndTheOthersStillPlay) {
    useDriver("dummy");
    // The process id keeps test runs at the same time apart, and the folder is removed first in
    // case an earlier run left one under the same name.
    const fs::path art = fs::temp_directory_path() / ("house-escape-sound-art-" + std::to_string(::getpid()));
    fs::remove_all(art);
    fs::create_directories(art / "sounds");
    for (const platform::SoundRow& row : platform::soundTable())
        fs::copy_file(fs::path(ESCAPE_ASSET_DIR) / std::string(row.file), art / std::string(row.file));
    // Starts with the mark of an Ogg page but holds no stream, so this file fails on its content
    // while the next one fails by being absent. The temporary stream closes at the end of the
    // statement, so the bytes are written before open() reads them.
    std::ofstream(art / "sounds/take.ogg", std::ios::trunc) << "OggS but not really";
    fs::remove(art / "sounds/music_house.ogg");
    Lines log;
    SdlSound sound(art.string(), log.sink());
    EXPECT_TRUE(sound.open());
    EXPECT_FALSE(sound.complete());
    // One line for each of the two spoiled files; the next two checks make sure both are named,
    // not one of them twice.
    EXPECT_EQ(log.about("cannot play"), 2);
    EXPECT_EQ(log.about("take.ogg"), 1);
    EXPECT_EQ(log.about("music_house.ogg"), 1);
    // Two sounds that failed to load and one that did: asking for the first two must do no harm.
    sound.playEffect(platform::soundRow(platform::Sound::Take));
    sound.playMusic(platform::soundRow(platform::Sound::MusicHouse), 0);
    sound.playEffect(platform::soundRow(platform::Sound::Dial));
    fs::remove_all(art);
}

// The real game in the window, its sound on the dummy driver: the title's music starts,
// and the game runs its frames as ever.
TEST_F(SdlSoundTest, TheWindowPlaysTheGameWithItsSound) {
    useDriver("dummy");
    Lines log;
    SdlSound sound(ESCAPE_ASSET_DIR, log.sink());
    ASSERT_TRUE(sound.open());
    shell::GameConfig config;
    config.assets = ESCAPE_ASSET_DIR;
    // A store of its own, so the test starts without kept values and leaves a player's store
    // alone.
    config.storePath = (fs::temp_directory_path() / ("house-escape-sound-" + std::to_string(::getpid()) + ".db")).string();
    // The config holds a plain pointer; the sound is declared before the harness and so outlives
    // it.
    config.sound = &sound;
    harness::GameHarness h(config);
    std::string error;
    ASSERT_TRUE(h.boot(error)) << error;
    h.wait(10000);
    ASSERT_TRUE(h.idle(error)) << error;
    EXPECT_EQ(h.game().sound().musicPlaying(), platform::Sound::MusicTitle);
    WindowOptions options;
    // Ends the window's loop without anybody closing it; a return value of 0 then means a normal
    // end.
    options.exitAfterFrames = 20;
    options.vsync = false;
    WindowStats stats;
    options.stats = &stats;
    ASSERT_EQ(runWindow(h.game(), options, log.sink()), 0);
    EXPECT_GE(stats.framesRun, 20u);
    h.game().quit();
    fs::remove(config.storePath);
}

}  // namespace
}  // namespace escape::app
