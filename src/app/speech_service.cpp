#include "app/speech_service.h"

#include <dlfcn.h>
#include <cstdlib>
#include <pthread.h>
#include <speech-dispatcher/libspeechd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <deque>
#include <mutex>
#include <system_error>
#include <vector>

namespace escape::app {

namespace {

// Lines the service has not taken yet; past this the oldest go, so a service that hangs
// costs a bounded amount of memory.
constexpr std::size_t kMostWaiting = 32;
// How long leaving the game waits for the voice's thread to let go of the service.
constexpr auto kLetGoWait = std::chrono::milliseconds(500);

struct Line {
    std::string text;
    std::string language;
    platform::LineKind kind;
};

// speech-dispatcher orders the lines for us, by their priority:
// - What happened goes as "message": messages never cut one another and are said in the
//   order they came, so "Taken: red ball" is heard whole even when the player tabs on at
//   once; and a message cancels a "text" still waiting or being read, as what just
//   happened is newer than where the focus was.
// - A focus name goes as "text": a newer text replaces an older one not yet finished
//   (Tab pressed three times says the last name only), and texts wait behind messages
//   rather than cutting them.
// So the game never cancels a line itself, and never uses "important", which would cut
// the speech of the player's other programs.
SPDPriority priorityOf(platform::LineKind kind) {
    return kind == platform::LineKind::Focus ? SPD_TEXT : SPD_MESSAGE;
}

template <typename Fn>
Fn symbol(void* library, const char* name) {
    return reinterpret_cast<Fn>(dlsym(library, name));
}

// The few calls of the client library the game makes, loaded by name.
class Client {
  public:
    ~Client() {
        if (connection_) close_(connection_);
        if (library_) dlclose(library_);
    }

    // Loads the library and opens a connection; on failure says why in `why`.
    bool open(const std::string& library, std::string& why) {
        library_ = dlopen(library.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!library_) {
            why = std::string("speech: no speech service on this machine (") + dlerror() +
                  "); nothing is said aloud";
            return false;
        }
        // The form that hands back its error: the plain spd_open drops (and leaks) it.
        auto open = symbol<SPDConnection* (*)(const char*, const char*, const char*, SPDConnectionMode,
                                              const SPDConnectionAddress*, int, char**)>(library_, "spd_open2");
        say_ = symbol<int (*)(SPDConnection*, SPDPriority, const char*)>(library_, "spd_say");
        setLanguage_ = symbol<int (*)(SPDConnection*, const char*)>(library_, "spd_set_language");
        close_ = symbol<void (*)(SPDConnection*)>(library_, "spd_close");
        if (!open || !say_ || !setLanguage_ || !close_) {
            why =
                "speech: the speech service's library lacks what the game needs; nothing is said "
                "aloud";
            return false;
        }
        // The address from the environment or the default; starts the service when it is
        // installed but not running yet.
        char* error = nullptr;
        connection_ = open("house-escape", "main", nullptr, SPD_MODE_SINGLE, nullptr, 1, &error);
        const std::string reason = error ? std::string(" (") + error + ")" : std::string();
        std::free(error);
        if (!connection_) {
            why = "speech: the speech service does not answer" + reason + "; nothing is said aloud";
            return false;
        }
        return true;
    }

    // False when the service is gone.
    bool say(const Line& line) {
        // A language the service has no voice for leaves the one it had: still worth hearing.
        if (line.language != language_ && setLanguage_(connection_, line.language.c_str()) == 0)
            language_ = line.language;
        return say_(connection_, priorityOf(line.kind), line.text.c_str()) >= 0;
    }

  private:
    void* library_ = nullptr;
    SPDConnection* connection_ = nullptr;
    int (*say_)(SPDConnection*, SPDPriority, const char*) = nullptr;
    int (*setLanguage_)(SPDConnection*, const char*) = nullptr;
    void (*close_)(SPDConnection*) = nullptr;
    std::string language_;  // the one the service was last told; empty: its own default
};

}  // namespace

struct SpeechService::Shared {
    explicit Shared(std::string lib) : library(std::move(lib)) {}
    const std::string library;
    std::atomic<State> state{State::NotAsked};
    std::mutex mutex;                  // guards what follows
    std::condition_variable wake;      // a line came, or the game is leaving
    std::condition_variable finished;  // the voice's thread is done
    std::deque<Line> lines;            // waiting for the service
    std::vector<std::string> notes;    // for the game's log, written on the game's thread
    bool leaving = false;
    bool done = false;

    void note(std::string line) {
        std::lock_guard lock(mutex);
        notes.push_back(std::move(line));
    }
};

namespace {

// Reaches the service and hands it each line until the game leaves (Speaking) or the
// service goes away (Silent, with why in `why`). Lets go of the service before returning.
SpeechService::State talk(SpeechService::Shared& shared, std::string& why) {
    using State = SpeechService::State;
    Client client;
    if (!client.open(shared.library, why)) return State::Silent;
    shared.state = State::Speaking;
    shared.note("speech: lines are read aloud by the speech service");
    for (;;) {
        Line line;
        {
            std::unique_lock lock(shared.mutex);
            shared.wake.wait(lock, [&] { return shared.leaving || !shared.lines.empty(); });
            if (shared.leaving) return State::Speaking;
            line = std::move(shared.lines.front());
            shared.lines.pop_front();
        }
        if (!client.say(line)) {
            why = "speech: the speech service stopped answering; nothing more is said aloud";
            return State::Silent;
        }
    }
}

// The voice's thread. It holds `shared` itself, so a service that hangs while the game
// leaves costs the game nothing: the thread is let go with what it needs.
void voice(const std::shared_ptr<SpeechService::Shared>& shared) {
    // A service that dies leaves a closed socket; writing to it must fail the call, not
    // end the game with SIGPIPE. Only this thread writes to it, so only it is spared.
    sigset_t pipe;
    sigemptyset(&pipe);
    sigaddset(&pipe, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipe, nullptr);

    std::string why;
    const SpeechService::State state = talk(*shared, why);
    std::lock_guard lock(shared->mutex);
    shared->state = state;
    if (!why.empty()) shared->notes.push_back(std::move(why));
    shared->lines.clear();
    shared->done = true;
    shared->finished.notify_all();
}

}  // namespace

SpeechService::SpeechService(Log log, std::string library)
    : log_(std::move(log)), shared_(std::make_shared<Shared>(std::move(library))) {}

SpeechService::~SpeechService() {
    if (voice_.joinable()) {
        std::unique_lock lock(shared_->mutex);
        shared_->leaving = true;
        shared_->wake.notify_all();
        const bool ended =
            shared_->finished.wait_for(lock, kLetGoWait, [&] { return shared_->done; });
        lock.unlock();
        if (ended) {
            voice_.join();
        } else {
            voice_.detach();
            if (log_)
                log_("speech: the speech service does not let go; leaving without waiting for it");
        }
    }
    passOnNotes();
}

SpeechService::State SpeechService::state() const {
    return shared_->state;
}

void SpeechService::passOnNotes() {
    std::vector<std::string> notes;
    {
        std::lock_guard lock(shared_->mutex);
        notes.swap(shared_->notes);
    }
    if (log_) {
        for (const std::string& n : notes) log_(n);
    }
}

void SpeechService::speak(std::string_view line, std::string_view language,
                          platform::LineKind kind) {
    passOnNotes();
    if (state() == State::Silent || line.empty()) return;
    {
        std::lock_guard lock(shared_->mutex);
        shared_->lines.push_back({std::string(line), std::string(language), kind});
        if (shared_->lines.size() > kMostWaiting) shared_->lines.pop_front();
    }
    if (state() == State::NotAsked) {
        shared_->state = State::Connecting;
        try {
            voice_ = std::thread(voice, shared_);
        } catch (const std::system_error& e) {
            shared_->state = State::Silent;
            if (log_)
                log_(std::string("speech: no thread for the voice (") + e.what() +
                     "); nothing is said aloud");
        }
        return;
    }
    shared_->wake.notify_one();
}

}  // namespace escape::app
