// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <optional>
#include <string>
#include <utility>

#include "membaca/failure.h"

// The message of the membaca::Failure that `action` throws, or nothing
// when it returns normally. Other exceptions pass through.
template <class Action>
std::optional<std::string> failureMessage(Action&& action) {
    try {
        std::forward<Action>(action)();
    } catch (const membaca::Failure& failure) {
        return failure.message();
    }
    return std::nullopt;
}
