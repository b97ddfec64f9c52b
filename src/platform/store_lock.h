// Keeps a second copy of the game off a store that one copy is using: each would
// overwrite the other's saves. The lock is an exclusive flock on `<store>.lock`, a file
// of its own beside the store, so that it holds while the store file itself is rebuilt
// or moved aside, and the kernel lets go of it when the holder ends, even when killed.
// (SQLite's own exclusive locking mode would hold the database file instead, but a busy
// database cannot be told from a second game, and a rebuilt file is a new one.)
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
    void release();
    bool held() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};

}  // namespace escape::platform
