// The window's voice: each spoken line goes to the system's speech service
// (speech-dispatcher). Its library is loaded when speech is first asked for, not linked,
// so the game starts and plays on a machine without it and simply says nothing there.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/speech.h"

namespace escape::app {

class SpeechService final : public platform::SpeechOutput {
public:
    using Log = std::function<void(std::string_view)>;
    // `library`: the speech service's client library, loaded by that name.
    explicit SpeechService(Log log, std::string library = "libspeechd.so.2")
        : log_(std::move(log)), libraryName_(std::move(library)) {}
    ~SpeechService() override;
    SpeechService(const SpeechService&) = delete;
    SpeechService& operator=(const SpeechService&) = delete;

    // A new line cuts the one still being read: what just happened matters most.
    void speak(std::string_view line) override;
    // The service was reached (after the first line asked for it).
    bool connected() const { return connection_ != nullptr; }

private:
    bool connect();

    Log log_;
    std::string libraryName_;
    bool tried_ = false;
    void* library_ = nullptr;     // dlopen handle of libspeechd
    void* connection_ = nullptr;  // SPDConnection*
    int (*say_)(void*, int, const char*) = nullptr;
    int (*cancel_)(void*) = nullptr;
    void (*close_)(void*) = nullptr;
};

}  // namespace escape::app
