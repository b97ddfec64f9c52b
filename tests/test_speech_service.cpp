// The window's voice without a real speech service: on a machine without one the game is
// told once and plays on in silence; a service slow to answer never holds up the game.
// (Against a real service: test_speech_daemon.cpp.)
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "app/speech_service.h"

using escape::platform::LineKind;

TEST(SpeechService, WithoutTheServiceNothingIsSaidAndTheGameIsToldOnce) {
    std::vector<std::string> log;
    {
        escape::app::SpeechService speech([&](std::string_view line) { log.emplace_back(line); },
                                          "libno-such-speech-service.so.9");
        speech.speak("Entrance hall", "en", LineKind::Happened);
        speech.speak("Taken: green bottle", "en", LineKind::Happened);
        speech.speak("dresser", "en", LineKind::Focus);
        EXPECT_FALSE(speech.connected());
    }  // leaving waits for the voice's thread, whose notes reach the log then at the latest
    ASSERT_EQ(log.size(), 1u) << "one line for the whole run, not one per line said";
    EXPECT_NE(log[0].find("no speech service"), std::string::npos) << log[0];
}

TEST(SpeechService, NeverAskedLoadsNothingAndSaysNothing) {
    std::vector<std::string> log;
    {
        escape::app::SpeechService speech([&](std::string_view line) { log.emplace_back(line); },
                                          "libno-such-speech-service.so.9");
        EXPECT_EQ(speech.state(), escape::app::SpeechService::State::NotAsked);
    }
    EXPECT_TRUE(log.empty()) << log.front();
}

// The client library's stand-in (tests/fake_speechd), whose connect waits for the test.
class SlowService : public ::testing::Test {
  protected:
    void SetUp() override {
        library = dlopen(ESCAPE_FAKE_SPEECHD, RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(library, nullptr) << dlerror();
        waitUntilOpening =
            reinterpret_cast<void (*)()>(dlsym(library, "fake_speechd_wait_until_opening"));
        release = reinterpret_cast<void (*)()>(dlsym(library, "fake_speechd_release"));
        ASSERT_TRUE(waitUntilOpening && release);
        // Should speak() itself wait on the connect, the connect is let go after a while
        // and the test fails instead of hanging.
        watchdog = std::thread([this] {
            std::unique_lock lock(mutex);
            if (!over.wait_for(lock, std::chrono::seconds(10), [this] { return ended; })) release();
        });
    }
    void TearDown() override {
        if (watchdog.joinable()) {
            {
                std::lock_guard lock(mutex);
                ended = true;
            }
            over.notify_all();
            watchdog.join();
        }
        if (release) release();
        // The library stays loaded: a voice's thread let go by a test may still be in it.
    }

    void* library = nullptr;
    void (*waitUntilOpening)() = nullptr;
    void (*release)() = nullptr;
    std::vector<std::string> log;
    std::thread watchdog;
    std::mutex mutex;
    std::condition_variable over;
    bool ended = false;
};

TEST_F(SlowService, TheGameGoesOnWhileTheServiceIsReachedAndLeavesWithoutWaitingForIt) {
    {
        escape::app::SpeechService speech([&](std::string_view line) { log.emplace_back(line); },
                                          ESCAPE_FAKE_SPEECHD);
        speech.speak("Entrance hall", "en", LineKind::Happened);
        waitUntilOpening();
        // Here the service's connect has begun and not returned: speaking on must not wait.
        speech.speak("Taken: green bottle", "en", LineKind::Happened);
        EXPECT_EQ(speech.state(), escape::app::SpeechService::State::Connecting);
    }  // leaving while the connect still hangs: the game does not wait for it
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NE(log[0].find("does not let go"), std::string::npos) << log[0];
}
