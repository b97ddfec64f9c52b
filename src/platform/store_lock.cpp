/*
 * Tries once for the lock and keeps it as an open descriptor: fd_ is set only after flock
 * succeeds, so every failure leaves the object holding nothing and `message` filled in.
 */
#include "platform/store_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace escape::platform {

StoreLock::~StoreLock() { release(); }

StoreLock::Result StoreLock::acquire(const std::string& storePath, std::string& message) {
    // flock tells separate opens apart even within one process, so a lock still held here would
    // make a new try on the same store report InUse.
    release();
    const std::string lockPath = storePath + ".lock";
    const int fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        message = "cannot make the lock file " + lockPath + " (" + std::strerror(errno) +
                  "); another copy of the game could use " + storePath + " at the same time";
        return Result::Unavailable;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // close() may change errno, so it is saved first.
        const int error = errno;
        ::close(fd);
        if (error == EWOULDBLOCK) {
            message = "the saved game " + storePath +
                      " is in use by another copy of the game that is running; close that one first";
            return Result::InUse;
        }
        message = "cannot lock " + lockPath + " (" + std::strerror(error) + ")";
        return Result::Unavailable;
    }
    fd_ = fd;
    return Result::Held;
}

void StoreLock::release() {
    if (fd_ < 0) return;
    ::close(fd_);  // closing the last descriptor lets go of the flock
    fd_ = -1;
}

}  // namespace escape::platform
