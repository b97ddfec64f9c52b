// What the game says aloud: one line of what just happened (the view entered, an answer,
// a hint, a take, the description of what the keyboard focus moved to). The clips tell
// the stage; the game keeps the lines and hands them to whatever reads them out (the
// system's speech service in the window, the page's live region for a screen reader).
#pragma once

#include <string_view>

namespace escape::platform {

// Where the game's clips send a line to be said.
class SpeechCues {
public:
    virtual ~SpeechCues() = default;
    // `english` as the art and the code write it (what scripts check), `shown` as the
    // player hears it in the language in use (empty: the same).
    virtual void say(std::string_view english, std::string_view shown) = 0;
};

// What reads a line out; given by a front end. It must never fail the game: a service
// that is absent simply says nothing.
class SpeechOutput {
public:
    virtual ~SpeechOutput() = default;
    virtual void speak(std::string_view line) = 0;
};

}  // namespace escape::platform
