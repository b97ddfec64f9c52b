#include "app/speech_service.h"

#include <dlfcn.h>
#include <speech-dispatcher/libspeechd.h>

#include <string>

namespace escape::app {

namespace {

template <typename Fn>
Fn symbol(void* library, const char* name) {
    return reinterpret_cast<Fn>(dlsym(library, name));
}

}  // namespace

SpeechService::~SpeechService() {
    if (connection_ && close_) close_(connection_);
    if (library_) dlclose(library_);
}

bool SpeechService::connect() {
    if (tried_) return connection_ != nullptr;
    tried_ = true;
    library_ = dlopen(libraryName_.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!library_) {
        log_(std::string("speech: no speech service on this machine (") + dlerror() + "); nothing is said aloud");
        return false;
    }
    using Open = SPDConnection* (*)(const char*, const char*, const char*, SPDConnectionMode);
    auto open = symbol<Open>(library_, "spd_open");
    say_ = symbol<int (*)(void*, int, const char*)>(library_, "spd_say");
    cancel_ = symbol<int (*)(void*)>(library_, "spd_cancel");
    close_ = symbol<void (*)(void*)>(library_, "spd_close");
    if (!open || !say_ || !cancel_ || !close_) {
        log_("speech: the speech service's library lacks what the game needs; nothing is said aloud");
        return false;
    }
    connection_ = open("house-escape", "main", nullptr, SPD_MODE_SINGLE);
    if (!connection_) {
        log_("speech: the speech service does not answer; nothing is said aloud");
        return false;
    }
    log_("speech: lines are read aloud by the speech service");
    return true;
}

void SpeechService::speak(std::string_view line) {
    if (!connect()) return;
    cancel_(connection_);
    say_(connection_, SPD_TEXT, std::string(line).c_str());
}

}  // namespace escape::app
