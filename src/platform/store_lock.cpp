#include "platform/store_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace escape::platform {

namespace {

std::string inUseMessage(const std::string& storePath) {
    return "the saved game " + storePath +
           " is in use by another copy of the game that is running; close that one first";
}

// Takes the flock on `fd` without waiting; on failure closes `fd` and says why.
StoreLock::Result lockNow(int fd, const std::string& lockedPath, const std::string& storePath, std::string& message) {
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return StoreLock::Result::Held;
    const int error = errno;
    ::close(fd);
    if (error == EWOULDBLOCK) {
        message = inUseMessage(storePath);
        return StoreLock::Result::InUse;
    }
    message = "cannot lock " + lockedPath + " (" + std::strerror(error) + ")";
    return StoreLock::Result::Unavailable;
}

}  // namespace

StoreLock::~StoreLock() { release(); }

std::string StoreLock::realPath(const std::string& storePath) {
    std::error_code ec;
    // Resolves the links of every part that exists; the rest is kept as written.
    const std::filesystem::path resolved = std::filesystem::weakly_canonical(storePath, ec);
    return ec || resolved.empty() ? storePath : resolved.string();
}

StoreLock::Result StoreLock::acquire(const std::string& storePath, std::string& message) {
    release();
    const std::string lockPath = realPath(storePath) + ".lock";
    const int fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        message = "cannot make the lock file " + lockPath + " (" + std::strerror(errno) +
                  "); another copy of the game could use " + storePath + " at the same time";
        return Result::Unavailable;
    }
    if (const Result locked = lockNow(fd, lockPath, storePath, message); locked != Result::Held) return locked;
    fd_ = fd;
    if (holdFile(storePath, message) == Result::InUse) {
        release();
        return Result::InUse;
    }
    return Result::Held;
}

StoreLock::Result StoreLock::holdFile(const std::string& storePath, std::string& message) {
    struct stat now {};
    if (::stat(storePath.c_str(), &now) != 0 || !S_ISREG(now.st_mode)) {
        return Result::Unavailable;  // no file yet (the store makes it), or no file to hold
    }
    struct stat held {};
    if (fileFd_ >= 0 && ::fstat(fileFd_, &held) == 0 && now.st_dev == held.st_dev && now.st_ino == held.st_ino) {
        // The file held already. It is not opened again: closing that second descriptor
        // would drop SQLite's locks on the file.
        return Result::Held;
    }
    const int fd = ::open(storePath.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return Result::Unavailable;
    if (const Result locked = lockNow(fd, storePath, storePath, message); locked != Result::Held) return locked;
    // The file held before is no longer the store's, and SQLite has closed it.
    if (fileFd_ >= 0) ::close(fileFd_);
    fileFd_ = fd;
    return Result::Held;
}

void StoreLock::release() {
    // Closing the last descriptor lets go of a flock.
    if (fileFd_ >= 0) ::close(fileFd_);
    fileFd_ = -1;
    if (fd_ < 0) return;
    ::close(fd_);
    fd_ = -1;
}

}  // namespace escape::platform
