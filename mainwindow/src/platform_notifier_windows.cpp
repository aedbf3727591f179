// SPDX-License-Identifier: GPL-3.0-or-later

#include <QApplication>

#include "alarm_notifier.h"

namespace {

// Qt for Windows has no D-Bus; the system's beep tells of the alarm.
class BeepNotifier : public AlarmNotifier {
public:
    void notify(const QString&, const QString&) override { QApplication::beep(); }
};

}  // namespace

std::unique_ptr<AlarmNotifier> desktopNotifier() { return std::make_unique<BeepNotifier>(); }
