// What the game can learn about the machine's network: its interfaces (loopback is not a
// connection and is never listed) and a notice when they change. A window reads the real
// interfaces; the headless runner and the tests use a network they switch themselves.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace escape::platform {

struct NetworkInterface {
    std::string name;     // the system's name for it ("eth0", "wlan0")
    bool active = false;  // up and able to carry traffic

    bool operator==(const NetworkInterface&) const = default;
};

class NetworkInfo {
public:
    virtual ~NetworkInfo() = default;

    // The interfaces in the system's order; an empty list when the system knows of none.
    // Nothing at all where this platform gives no interface information: the game then
    // skips the check and counts as online.
    virtual std::optional<std::vector<NetworkInterface>> interfaces() = 0;

    // One listener, called on the game's thread after the interfaces changed. An empty
    // function detaches it; whoever attaches must detach before it goes away.
    void setChangeListener(std::function<void()> fn) { listener_ = std::move(fn); }
    bool hasChangeListener() const { return static_cast<bool>(listener_); }

    // How often the game clock should call poll(), in milliseconds; 0 for a source that
    // reports its changes by itself.
    virtual int pollIntervalMs() const { return 0; }
    // Looks for a change since the last look and notifies the listener if there was one.
    virtual void poll() {}

protected:
    void notifyChanged() {
        // A copy: the listener may replace itself while it runs.
        if (auto fn = listener_) fn();
    }

private:
    std::function<void()> listener_;
};

// The machine's own interfaces, read again on every poll of the game clock; a change of
// the list or of any interface's state is one notice.
class LinuxNetworkInfo : public NetworkInfo {
public:
    static constexpr int kPollMs = 2000;

    LinuxNetworkInfo();
    std::optional<std::vector<NetworkInterface>> interfaces() override;
    int pollIntervalMs() const override { return kPollMs; }
    void poll() override;

private:
    std::optional<std::vector<NetworkInterface>> last_;  // what the previous look found
};

// Reads the interfaces of this machine now, loopback left out. Nothing where the system
// offers no interface information (not a Unix system, or it refused the list).
std::optional<std::vector<NetworkInterface>> readLinuxInterfaces();

// A network switched by hand: one interface that is up or down.
class ScriptedNetworkInfo : public NetworkInfo {
public:
    static constexpr const char* kInterfaceName = "wlan0";

    explicit ScriptedNetworkInfo(bool up) : up_(up) {}
    std::optional<std::vector<NetworkInterface>> interfaces() override {
        return std::vector<NetworkInterface>{{kInterfaceName, up_}};
    }
    // Changes the state and sends the change notice, as a real network would; setting the
    // state it already has sends one as well (a network that drops and comes back).
    void setUp(bool up) {
        up_ = up;
        notifyChanged();
    }
    bool up() const { return up_; }

private:
    bool up_;
};

}  // namespace escape::platform
