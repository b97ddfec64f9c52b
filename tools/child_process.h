// Programs a test or a benchmark starts beside itself: a child process ended when its
// handle goes, an Xvfb display of its own, and a short tool run to its end.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace escape::child_process {

inline std::optional<std::string> onPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::stringstream dirs(path ? path : "/usr/bin:/bin");
    for (std::string dir; std::getline(dirs, dir, ':');) {
        const std::filesystem::path candidate = std::filesystem::path(dir) / program;
        if (!dir.empty() && ::access(candidate.c_str(), X_OK) == 0) return candidate.string();
    }
    return std::nullopt;
}

// A child process, ended (SIGTERM, then waited for) when this goes.
class Child {
  public:
    // `extraEnv` entries ("NAME=value") come before the inherited environment and win.
    explicit Child(const std::vector<std::string>& argv,
                   const std::vector<std::string>& extraEnv = {},
                   posix_spawn_file_actions_t* files = nullptr) {
        std::vector<char*> args, env;
        for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        for (const auto& e : extraEnv) env.push_back(const_cast<char*>(e.c_str()));
        for (char** e = environ; *e; ++e) env.push_back(*e);
        env.push_back(nullptr);
        if (posix_spawn(&pid_, args[0], files, nullptr, args.data(), env.data()) != 0) pid_ = -1;
    }
    ~Child() { end(); }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    pid_t pid() const { return pid_; }
    bool running() const { return pid_ > 0 && ::waitpid(pid_, nullptr, WNOHANG) == 0; }
    // Asks it to end (SIGTERM) and waits for it; its exit status as waitpid gives it.
    int end() {
        if (pid_ <= 0) return -1;
        ::kill(pid_, SIGTERM);
        int status = -1;
        ::waitpid(pid_, &status, 0);
        pid_ = -1;
        return status;
    }

  private:
    pid_t pid_ = -1;
};

// An Xvfb server on a display number it picks itself (-displayfd).
class VirtualDisplay {
  public:
    explicit VirtualDisplay(const std::string& xvfb) {
        int fds[2];
        if (::pipe(fds) != 0) return;
        posix_spawn_file_actions_t files;
        posix_spawn_file_actions_init(&files);
        posix_spawn_file_actions_addclose(&files, fds[0]);
        posix_spawn_file_actions_addopen(&files, 2, "/dev/null", O_WRONLY, 0);
        server_.emplace(std::vector<std::string>{xvfb, "-displayfd", std::to_string(fds[1]),
                                                 "-screen", "0", "1024x768x24", "-nolisten", "tcp"},
                        std::vector<std::string>{}, &files);
        posix_spawn_file_actions_destroy(&files);
        ::close(fds[1]);
        std::string number;
        char c;
        while (::read(fds[0], &c, 1) == 1 && c != '\n') number += c;
        ::close(fds[0]);
        if (!number.empty()) display_ = ":" + number;
    }
    // Empty when the server did not start.
    const std::string& display() const { return display_; }

  private:
    std::optional<Child> server_;
    std::string display_;
};

// Runs `tool` with `args` on `display` to its end, its output thrown away; true when it
// exited with status 0.
inline bool runOnDisplay(const std::string& tool, const std::string& display,
                         const std::vector<std::string>& args) {
    std::vector<std::string> argv{tool};
    argv.insert(argv.end(), args.begin(), args.end());
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&files, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    std::vector<char*> raw;
    for (auto& a : argv) raw.push_back(a.data());
    raw.push_back(nullptr);
    std::string env = "DISPLAY=" + display;
    char* envp[] = {env.data(), nullptr};
    int status = -1;
    const bool spawned = posix_spawn(&pid, tool.c_str(), &files, nullptr, raw.data(), envp) == 0;
    posix_spawn_file_actions_destroy(&files);
    return spawned && ::waitpid(pid, &status, 0) == pid && WIFEXITED(status) &&
           WEXITSTATUS(status) == 0;
}

}  // namespace escape::child_process
