// The window's voice: each spoken line goes to the system's speech service
// (speech-dispatcher). Its library is loaded when speech is first asked for, not linked,
// so the game starts and plays on a machine without it and simply says nothing there.
//
// Reaching the service may take a while (the client library starts the service when it is
// not running yet) and a service that hangs would hold every call to it, so a thread of
// its own talks to it; the game's thread only hands lines over and never waits on it.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <thread>

#include "platform/speech.h"

namespace escape::app {

class SpeechService final : public platform::SpeechOutput {
  public:
    using Log = std::function<void(std::string_view)>;
    enum class State {
        NotAsked,    // no line yet: nothing loaded, no thread
        Connecting,  // the voice's thread is reaching the service; lines wait for it
        Speaking,    // lines go to the service
        Silent,      // no service, or it went away: lines are dropped
    };

    // `library`: the speech service's client library, loaded by that name. `log` is only
    // called on the game's thread (from speak() and the destructor).
    explicit SpeechService(Log log, std::string library = "libspeechd.so.2");
    ~SpeechService() override;
    SpeechService(const SpeechService&) = delete;
    SpeechService& operator=(const SpeechService&) = delete;

    // What happened is heard whole and in order; a focus name gives way to whatever comes
    // after it (the priorities are chosen in speech_service.cpp).
    void speak(std::string_view line, std::string_view language, platform::LineKind kind) override;

    State state() const;
    bool connected() const { return state() == State::Speaking; }

    struct Shared;  // between the game's thread and the voice's; public for the .cpp only

  private:
    void passOnNotes();

    Log log_;
    std::shared_ptr<Shared> shared_;
    std::thread voice_;
};

}  // namespace escape::app
