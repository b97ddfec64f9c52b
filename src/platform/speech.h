// What the game says aloud: one line of what just happened (the view entered, an answer,
// a hint, a take, the description of what the keyboard focus moved to). The clips tell
// the stage; the game keeps the lines and hands them to whatever reads them out (the
// system's speech service in the window, the page's live region for a screen reader).
#pragma once

#include <string_view>

namespace escape::platform {

// How a line stands to the lines said after it.
enum class LineKind {
    Happened,  // what the player did or met (a take, an answer, a room): heard whole, in order
    Focus,     // what the keyboard focus is on: stale once the focus moves or anything happens
};

// Where the game's clips send a line to be said.
class SpeechCues {
  public:
    virtual ~SpeechCues() = default;
    // `english` as the art and the code write it (what scripts check), `shown` as the
    // player hears it in `language` (the code of the language in use, "de").
    virtual void say(std::string_view english, std::string_view shown, std::string_view language,
                     LineKind kind) = 0;
};

// What reads a line out; given by a front end. It must never fail the game nor hold up a
// frame: a service that is absent or gone simply says nothing.
class SpeechOutput {
  public:
    virtual ~SpeechOutput() = default;
    virtual void speak(std::string_view line, std::string_view language, LineKind kind) = 0;
};

}  // namespace escape::platform
