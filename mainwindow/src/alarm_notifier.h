// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <memory>

#include <QString>

// How the operator is told that an alarm went off: `summary` a few words,
// `body` a line about it.
class AlarmNotifier {
public:
    virtual ~AlarmNotifier() = default;
    virtual void notify(const QString& summary, const QString& body) = 0;
};

// The desktop's own (see platform_notifier_*): a notification of the
// freedesktop service on the session bus where it offers one, a beep
// where it does not and on Windows.
std::unique_ptr<AlarmNotifier> desktopNotifier();
