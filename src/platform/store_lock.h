// Keeps a second copy of the game off a store that one copy is using: each would
// overwrite the other's saves. Two exclusive flocks, both let go by the kernel when the
// holder ends, even when killed:
// - on `<real path>.lock`, a file of its own beside the store's real file (symbolic links
//   resolved), so that it holds while the store file itself is rebuilt or moved aside and
//   meets a second copy that names the store through a symbolic link;
// - on the store file itself, which meets a second copy that reaches the same file
//   through a hard link of another name. It is taken again on the new file whenever the
//   store puts a new file in place (holdFile).
// (SQLite's own exclusive locking mode would hold the database file instead, but a busy
// database cannot be told from a second game, and a rebuilt file is a new one. SQLite
// locks with fcntl, which a flock does not touch; and the descriptor on the store file is
// only closed once SQLite has let go of that file, as closing any descriptor of a file
// drops the process's fcntl locks on it.)
#pragma once

#include <string>

namespace escape::platform {

class StoreLock {
public:
    enum class Result {
        Held,         // this process holds the store
        InUse,        // another process holds it
        Unavailable,  // no lock file could be made (an unwritable folder): nothing to hold
    };

    StoreLock() = default;
    ~StoreLock();
    StoreLock(const StoreLock&) = delete;
    StoreLock& operator=(const StoreLock&) = delete;

    // Takes the lock of the store at `storePath` without waiting; `message` says why not.
    Result acquire(const std::string& storePath, std::string& message);
    // Holds the file now at `storePath` too (one made or put in place since acquire);
    // `message` says why not. A file another copy holds gives InUse.
    Result holdFile(const std::string& storePath, std::string& message);
    void release();
    bool held() const { return fd_ >= 0; }

    // `storePath` with every symbolic link resolved, also when the file does not exist yet.
    static std::string realPath(const std::string& storePath);

private:
    int fd_ = -1;      // the lock file
    int fileFd_ = -1;  // the store file, once there is one
};

}  // namespace escape::platform
