// A stand-in for the speech service's client library whose connect waits until the test
// lets it go: the slow connect of a service that is being started, held as long as a
// test needs. It records the lines it is given.
#include <speech-dispatcher/libspeechd.h>

#include <condition_variable>
#include <mutex>

namespace {

std::mutex mutex;
std::condition_variable changed;
bool opening = false;
bool released = false;
int connection = 0;  // its address is the connection handed out

}  // namespace

extern "C" {

__attribute__((visibility("default"))) SPDConnection* spd_open2(const char*, const char*, const char*,
                                                                SPDConnectionMode, const SPDConnectionAddress*,
                                                                int, char**) {
    std::unique_lock lock(mutex);
    opening = true;
    changed.notify_all();
    changed.wait(lock, [] { return released; });
    return reinterpret_cast<SPDConnection*>(&connection);
}

__attribute__((visibility("default"))) int spd_say(SPDConnection*, SPDPriority, const char*) {
    return 1;
}

__attribute__((visibility("default"))) int spd_set_language(SPDConnection*, const char*) {
    return 0;
}
__attribute__((visibility("default"))) void spd_close(SPDConnection*) {}

// The test's handles.
__attribute__((visibility("default"))) void fake_speechd_wait_until_opening() {
    std::unique_lock lock(mutex);
    changed.wait(lock, [] { return opening; });
}
// Connects wait again from now on (they do from the start).
__attribute__((visibility("default"))) void fake_speechd_hold() {
    std::lock_guard lock(mutex);
    released = false;
}
__attribute__((visibility("default"))) void fake_speechd_release() {
    std::lock_guard lock(mutex);
    released = true;
    changed.notify_all();
}

}  // extern "C"
