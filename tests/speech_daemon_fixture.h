// A speech-dispatcher of a test's own: its own configuration, socket and log folder in a
// fresh temporary folder, so it never meets the player's service (nor another test's).
// Its only voice is a module that writes what it is given to a file instead of sound:
// "begin LANGUAGE|TEXT" when a line starts, "end" once it has been read for
// `secondsPerLine`; a line cut off by the next has a begin and no end. No sound card
// is needed.
#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace escape_test {

struct HeardLine {
    std::string language;
    std::string text;
    bool whole = false;  // read to its end, not cut off
};

class SpeechDaemon {
  public:
    // How long a wait for the daemon lasts at most.
    static constexpr std::chrono::milliseconds kPatience{10000};

    // Why a daemon cannot be run on this machine (not installed); empty when it can.
    static std::string missing();

    explicit SpeechDaemon(double secondsPerLine);
    ~SpeechDaemon();
    SpeechDaemon(const SpeechDaemon&) = delete;
    SpeechDaemon& operator=(const SpeechDaemon&) = delete;

    // Starts it and points this process's speech clients at it (SPEECHD_ADDRESS, put back
    // as it was by the destructor); false with why when it does not come up.
    bool start(std::string& why);
    // Points this process's speech clients at `socket` (start() does so at its own); the
    // address is put back as it was by the destructor.
    void pointClientsAt(const std::string& socket);
    // Ends it at once, as a crash would.
    void kill();

    std::vector<HeardLine> heard() const;
    // Forgets what was heard so far.
    void forget();
    // Polls heard() until `done` holds or `patience` has passed; the lines heard then.
    std::vector<HeardLine> heardWhen(const std::function<bool(const std::vector<HeardLine>&)>& done,
                                     std::chrono::milliseconds patience = kPatience) const;

    const std::string& folder() const { return folder_; }

  private:
    bool waitUntilAnswering(std::string& why);

    double secondsPerLine_;
    std::string folder_;
    int pid_ = -1;
    bool addressSaved_ = false;
    bool hadAddress_ = false;
    std::string oldAddress_;
};

}  // namespace escape_test
