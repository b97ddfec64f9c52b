#include "platform/network.h"

#if defined(__unix__) && !defined(__EMSCRIPTEN__)  // a browser gives no interfaces
#include <net/if.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>
#endif

namespace escape::platform {

#if defined(__unix__) && !defined(__EMSCRIPTEN__)  // a browser gives no interfaces

std::optional<std::vector<NetworkInterface>> readLinuxInterfaces() {
    struct if_nameindex* names = if_nameindex();
    if (!names) return std::nullopt;
    // Any socket will do to ask for an interface's flags; none is connected. Without one
    // no state can be read, which is no information rather than "nothing is up".
    int probe = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (probe < 0) {
        if_freenameindex(names);
        return std::nullopt;
    }
    std::vector<NetworkInterface> out;
    for (struct if_nameindex* n = names; n->if_index != 0 && n->if_name; ++n) {
        struct ifreq req;
        std::memset(&req, 0, sizeof req);
        std::strncpy(req.ifr_name, n->if_name, IFNAMSIZ - 1);
        // An interface that vanished between the two calls is simply left out.
        if (ioctl(probe, SIOCGIFFLAGS, &req) != 0) continue;
        const auto flags = static_cast<unsigned>(req.ifr_flags);
        if (flags & IFF_LOOPBACK) continue;
        constexpr unsigned kCarries = IFF_UP | IFF_RUNNING;
        out.push_back({n->if_name, (flags & kCarries) == kCarries});
    }
    close(probe);
    if_freenameindex(names);
    return out;
}

#else

std::optional<std::vector<NetworkInterface>> readLinuxInterfaces() { return std::nullopt; }

#endif

LinuxNetworkInfo::LinuxNetworkInfo() : last_(readLinuxInterfaces()) {}

std::optional<std::vector<NetworkInterface>> LinuxNetworkInfo::interfaces() {
    last_ = readLinuxInterfaces();
    return last_;
}

void LinuxNetworkInfo::poll() {
    std::optional<std::vector<NetworkInterface>> now = readLinuxInterfaces();
    if (now == last_) return;
    last_ = std::move(now);
    notifyChanged();
}

}  // namespace escape::platform
