// The window's voice on a machine without the speech service: the game is told once and
// plays on in silence.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/speech_service.h"

TEST(SpeechService, WithoutTheServiceNothingIsSaidAndTheGameIsToldOnce) {
    std::vector<std::string> log;
    escape::app::SpeechService speech([&](std::string_view line) { log.emplace_back(line); },
                                      "libno-such-speech-service.so.9");
    speech.speak("Entrance hall");
    speech.speak("Taken: green bottle");
    EXPECT_FALSE(speech.connected());
    ASSERT_EQ(log.size(), 1u) << "one line for the whole run, not one per line said";
    EXPECT_NE(log[0].find("no speech service"), std::string::npos) << log[0];
}
