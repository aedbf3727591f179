// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <stdexcept>
#include <string>
#include <string_view>

// A pseudo-terminal pair standing in for a device on a serial port: what is
// sent to the master arrives at the port `port()` names (the slave), byte for
// byte (the slave's line discipline is raw). Closing the master is the device
// going away.
class PseudoTerminal {
public:
    PseudoTerminal() {
        termios raw{};
        cfmakeraw(&raw);
        if (::openpty(&master_, &slave_, nullptr, &raw, nullptr) != 0)
            throw std::runtime_error("openpty failed");
        port_ = ::ttyname(slave_);
    }
    ~PseudoTerminal() {
        closeDevice();
        ::close(slave_);
    }
    PseudoTerminal(const PseudoTerminal&) = delete;
    PseudoTerminal& operator=(const PseudoTerminal&) = delete;

    // The slave's path, for the port to open.
    const std::string& port() const { return port_; }
    int master() const { return master_; }

    // Sends all of `bytes`; false when the device is gone.
    bool send(std::string_view bytes) const {
        while (!bytes.empty()) {
            const ssize_t sent = ::write(master_, bytes.data(), bytes.size());
            if (sent <= 0)
                return false;
            bytes.remove_prefix(static_cast<std::size_t>(sent));
        }
        return true;
    }

    // Unplugs the device.
    void closeDevice() {
        if (master_ >= 0)
            ::close(master_);
        master_ = -1;
    }

private:
    int master_ = -1;
    int slave_ = -1;  // held open, so that the master's writes are kept until the port opens
    std::string port_;
};
