// SPDX-License-Identifier: GPL-3.0-or-later

#include <QApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QVariantMap>

#include "alarm_notifier.h"

namespace {

// org.freedesktop.Notifications.Notify, sent without waiting: a service
// that is missing or refuses answers with an error, and the beep stands in.
class FreedesktopNotifier : public AlarmNotifier {
public:
    void notify(const QString& summary, const QString& body) override {
        QDBusConnection bus = QDBusConnection::sessionBus();
        // Without a session bus there is no call to wait for, so the beep comes at once.
        if (!bus.isConnected()) {
            QApplication::beep();
            return;
        }
        QDBusMessage call = QDBusMessage::createMethodCall(
            QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("/org/freedesktop/Notifications"),
            QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("Notify"));
        // An alarm stays until the operator has seen it.
        const QVariantMap hints{{QStringLiteral("desktop-entry"), QStringLiteral("org.membaca.membaca")},
                                {QStringLiteral("urgency"), QVariant::fromValue(uchar(2))}};
        // The service matches the arguments by D-Bus type and order, so the uint, uchar and int
        // casts must stay. The 0 replaces no earlier notification, so each alarm gets its own, and
        // -1 leaves the expiry to the service.
        call << QStringLiteral("membaca") << uint(0) << QStringLiteral("membaca") << summary << body
             << QStringList() << hints << int(-1);
        // The application owns the watcher, so it outlives this call and does not depend on the
        // notifier still being there when the answer comes.
        auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call), qApp);
        QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher,
                         [](QDBusPendingCallWatcher* done) {
                             if (done->isError())
                                 QApplication::beep();
                             // Deleted later, not here, because the watcher is still emitting the
                             // signal being handled.
                             done->deleteLater();
                         });
    }
};

}  // namespace

std::unique_ptr<AlarmNotifier> desktopNotifier() { return std::make_unique<FreedesktopNotifier>(); }
