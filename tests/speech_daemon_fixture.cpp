/*
 * Runs one private speech-dispatcher process for a test and reads back what it was asked to speak.
 * The constructor makes the folder, start() writes the configuration there, spawns the daemon,
 * sets SPEECHD_ADDRESS and polls the socket until a connection succeeds. From then on the daemon's
 * voice appends to heard.txt in that folder, and heard(), heardWhen() and forget() work on that
 * file alone, without talking to the daemon. A pid_ above zero means a child that has not been
 * reaped yet.
 */
#include "speech_daemon_fixture.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "child_process.h"

extern char** environ;

namespace escape_test {

namespace fs = std::filesystem;

namespace {

constexpr auto kPollEvery = std::chrono::milliseconds(10);
const char* const kLanguages[] = {"en", "de", "fr", "es"};

// Where the distribution keeps the daemon's voice modules.
std::string moduleFolder() {
    // The first folder with an executable sd_generic wins; an empty result means none has it,
    // which missing() reports.
    for (const char* dir :
         {"/usr/lib/speech-dispatcher-modules",
          "/usr/lib/x86_64-linux-gnu/speech-dispatcher-modules",
          "/usr/libexec/speech-dispatcher-modules", "/usr/local/lib/speech-dispatcher-modules"}) {
        if (access((fs::path(dir) / "sd_generic").c_str(), X_OK) == 0) return dir;
    }
    return {};
}

std::string readAll(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream all;
    all << in.rdbuf();
    return all.str();
}

}  // namespace

std::string SpeechDaemon::missing() {
    if (!escape::child_process::onPath("speech-dispatcher"))
        return "speech-dispatcher is not installed (Debian: speech-dispatcher)";
    if (moduleFolder().empty())
        return "speech-dispatcher's generic module sd_generic is not installed";
    // RTLD_NOW resolves the symbols at once, so a library that is there but cannot be loaded
    // counts as missing too.
    void* client = dlopen("libspeechd.so.2", RTLD_NOW | RTLD_LOCAL);
    if (!client)
        return "the speech client library libspeechd.so.2 is not installed (Debian: libspeechd2)";
    dlclose(client);
    return {};
}

SpeechDaemon::SpeechDaemon(double secondsPerLine) : secondsPerLine_(secondsPerLine) {
    // mkdtemp replaces the six X's in place, so it needs the string's own writable buffer. If it
    // fails, folder_ stays empty and start() refuses to run.
    std::string pattern = (fs::temp_directory_path() / "house-escape-speechd-XXXXXX").string();
    if (mkdtemp(pattern.data())) folder_ = pattern;
}

SpeechDaemon::~SpeechDaemon() {
    // The daemon has to be gone before its folder is removed, as it keeps its socket, logs and
    // output there.
    kill();
    if (addressSaved_ && hadAddress_) {
        setenv("SPEECHD_ADDRESS", oldAddress_.c_str(), 1);
    } else if (addressSaved_) {
        unsetenv("SPEECHD_ADDRESS");
    }
    std::error_code ignored;
    if (!folder_.empty()) fs::remove_all(folder_, ignored);
}

bool SpeechDaemon::start(std::string& why) {
    if (folder_.empty()) {
        why = std::string("no temporary folder: ") + std::strerror(errno);
        return false;
    }
    const fs::path dir = folder_;
    fs::create_directories(dir / "conf" / "modules");
    fs::create_directories(dir / "log");
    {
        std::ofstream conf(dir / "conf" / "speechd.conf");
        conf << "LogLevel 4\n"
                "DefaultLanguage \"en\"\n"
                "AddModule \"recorder\" \"sd_generic\" \"recorder.conf\"\n"
                "DefaultModule recorder\n"
                // ALSA's null device: the daemon insists on opening some audio output.
                "AudioOutputMethod \"alsa\"\n"
                "AudioALSADevice \"null\"\n";
    }
    {
        const std::string heard = (dir / "heard.txt").string();
        std::ofstream module(dir / "conf" / "modules" / "recorder.conf");
        // With 0.5 seconds per line, "Hi" in "en" appends "begin en|Hi", sleeps for half a second
        // and appends "end". A command stopped during the sleep never reaches its "end", which is
        // how heard() tells a cut line.
        module << "GenericExecuteSynth \"printf 'begin %s|%s\\\\n' '$LANGUAGE' '$DATA' >> " << heard
               << "; sleep " << secondsPerLine_ << "; echo end >> " << heard << "\"\n";
        for (const char* code : kLanguages) {
            module << "GenericLanguage \"" << code << "\" \"" << code << "\" \"utf-8\"\n";
            module << "AddVoice \"" << code << "\" \"MALE1\" \"" << code << "\"\n";
        }
    }
    const std::string daemon =
        escape::child_process::onPath("speech-dispatcher").value_or("speech-dispatcher");
    const std::string conf = (dir / "conf").string(), socket = (dir / "socket").string(),
                      log = (dir / "log").string(), pidFile = (dir / "pid").string(),
                      modules = moduleFolder(), out = (dir / "daemon.out").string();
    // -t: it leaves by itself a while after its last client, should a test die before
    // ending it.
    const char* argv[] = {
        daemon.c_str(), "-s",        "-C",   conf.c_str(),    "-S", socket.c_str(),
        "-L",           log.c_str(), "-P",   pidFile.c_str(), "-m", modules.c_str(),
        "-t",           "30",        nullptr};
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    // The order matters: standard output is opened on the file first, then standard error is made
    // a copy of it, so daemon.out holds both for the failure messages.
    posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, out.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&files, STDOUT_FILENO, STDERR_FILENO);
    pid_t pid = -1;
    const int failed =
        posix_spawn(&pid, daemon.c_str(), &files, nullptr, const_cast<char**>(argv), environ);
    posix_spawn_file_actions_destroy(&files);
    // posix_spawn returns the error number itself and does not report through errno.
    if (failed != 0) {
        why = daemon + " did not start: " + std::strerror(failed);
        return false;
    }
    pid_ = pid;
    pointClientsAt(socket);
    return waitUntilAnswering(why);
}

void SpeechDaemon::pointClientsAt(const std::string& socket) {
    // Just the first call saves the old address. A later call would otherwise save the address set
    // by the earlier one, and the destructor would restore that. hadAddress_ keeps a variable that
    // was unset apart from one that was set but empty.
    if (!addressSaved_) {
        addressSaved_ = true;
        if (const char* old = std::getenv("SPEECHD_ADDRESS")) {
            hadAddress_ = true;
            oldAddress_ = old;
        }
    }
    setenv("SPEECHD_ADDRESS", ("unix_socket:" + socket).c_str(), 1);
}

bool SpeechDaemon::waitUntilAnswering(std::string& why) {
    const std::string socketPath = (fs::path(folder_) / "socket").string();
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The terminating zero must fit as well: where sun_path has 108 bytes, a path of 107
    // characters passes and one of 108 is refused.
    if (socketPath.size() >= sizeof address.sun_path) {
        why = "the socket's path is too long: " + socketPath;
        return false;
    }
    std::memcpy(address.sun_path, socketPath.c_str(), socketPath.size() + 1);
    const auto until = std::chrono::steady_clock::now() + kPatience;
    while (std::chrono::steady_clock::now() < until) {
        int status = 0;
        // WNOHANG returns 0 while the child runs. Once it returns the pid the child is reaped and
        // its number may be reused, so pid_ is cleared to keep kill() from signalling a stranger.
        if (waitpid(pid_, &status, WNOHANG) == pid_) {
            pid_ = -1;
            why = "speech-dispatcher ended at start: " + readAll(fs::path(folder_) / "daemon.out");
            return false;
        }
        // Each try takes a fresh socket and closes it again. Connecting proves that the daemon is
        // listening, which the mere presence of the socket file would not.
        const int s = socket(AF_UNIX, SOCK_STREAM, 0);
        const bool answered =
            s >= 0 && connect(s, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
        if (s >= 0) close(s);
        if (answered) return true;
        std::this_thread::sleep_for(kPollEvery);
    }
    // On a timeout the daemon is left running with pid_ set, and kill() or the destructor ends it.
    why = "speech-dispatcher did not answer on " + socketPath + ": " +
          readAll(fs::path(folder_) / "daemon.out");
    return false;
}

void SpeechDaemon::kill() {
    // The guard also matters for kill(2) itself, where 0 and -1 address a whole group of processes
    // instead of one.
    if (pid_ <= 0) return;
    ::kill(pid_, SIGKILL);
    // Reaps the child, so no zombie is left and the daemon has really ended when this returns.
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
}

std::vector<HeardLine> SpeechDaemon::heard() const {
    std::vector<HeardLine> lines;
    std::ifstream in(fs::path(folder_) / "heard.txt");
    for (std::string line; std::getline(in, line);) {
        if (line == "end") {
            // An "end" belongs to the latest begin. One without a begin, as can follow forget() in
            // the middle of a line, is ignored.
            if (!lines.empty()) lines.back().whole = true;
        } else if (line.rfind("begin ", 0) == 0) {
            const std::size_t bar = line.find('|');
            HeardLine h;
            // For "begin en|Hi" the bar is at 8, so the language is the 2 characters from 6 and
            // the text starts at 9. Only the first bar splits, so the text may contain more of
            // them.
            h.language = line.substr(6, bar == std::string::npos ? std::string::npos : bar - 6);
            if (bar != std::string::npos) h.text = line.substr(bar + 1);
            lines.push_back(std::move(h));
        }
    }
    return lines;
}

void SpeechDaemon::forget() {
    std::error_code ignored;
    fs::remove(fs::path(folder_) / "heard.txt", ignored);
}

std::vector<HeardLine> SpeechDaemon::heardWhen(
    const std::function<bool(const std::vector<HeardLine>&)>& done,
    std::chrono::milliseconds patience) const {
    const auto until = std::chrono::steady_clock::now() + patience;
    std::vector<HeardLine> lines = heard();
    // The condition is tested before the clock, so lines already there return at once. After a
    // timeout the last lines read are returned all the same, and the caller has to check them.
    while (!done(lines) && std::chrono::steady_clock::now() < until) {
        std::this_thread::sleep_for(kPollEvery);
        lines = heard();
    }
    return lines;
}

}  // namespace escape_test
