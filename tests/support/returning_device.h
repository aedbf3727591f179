// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "pseudo_terminal.h"

// A device under a stable path, as udev names a USB serial adapter in
// /dev/serial/by-id/: a symbolic link to a pseudo-terminal's port. Unplugged,
// the device closes and the link goes; plugged in again, a new
// pseudo-terminal (another port) stands behind the same link.
class ReturningDevice {
public:
    explicit ReturningDevice(std::filesystem::path link) : link_(std::move(link)) { plugIn(); }
    ~ReturningDevice() { std::filesystem::remove(link_); }
    ReturningDevice(const ReturningDevice&) = delete;
    ReturningDevice& operator=(const ReturningDevice&) = delete;

    // The link's path, for the port to open.
    std::string port() const { return link_.string(); }
    bool plugged() const { return terminal_ != nullptr; }

    // Sends all of `bytes`; false when unplugged or the device is gone.
    bool send(std::string_view bytes) const { return terminal_ && terminal_->send(bytes); }

    void unplug() {
        std::filesystem::remove(link_);
        terminal_.reset();
    }
    void plugIn() {
        unplug();
        terminal_ = std::make_unique<PseudoTerminal>();
        std::filesystem::create_symlink(terminal_->port(), link_);
    }

private:
    std::filesystem::path link_;
    std::unique_ptr<PseudoTerminal> terminal_;
};
