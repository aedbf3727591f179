// SPDX-License-Identifier: GPL-3.0-or-later

// The desktop's notifier on a session bus of the test's own, where a
// stand-in for the freedesktop notification service takes the call.
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <QVariantMap>

#include <gtest/gtest.h>

#include <memory>

#include "alarm_notifier.h"

namespace {

// What org.freedesktop.Notifications.Notify was given.
class NotificationService : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
public:
    // Application, summary and body of each call go into this one list, so a second notification
    // would also break the comparison with three strings.
    QStringList received;
    QVariantMap hints;

public slots:
    // Qt derives the D-Bus signature from the slot's name and parameter types, so these must stay
    // as the notification interface has them, even where a value is unused.
    uint Notify(const QString& application, uint replaces, const QString& icon, const QString& summary,
                const QString& body, const QStringList& actions, const QVariantMap& given, int timeout) {
        static_cast<void>(replaces);
        static_cast<void>(icon);
        static_cast<void>(actions);
        static_cast<void>(timeout);
        received << application << summary << body;
        hints = given;
        // The caller gets this as the notification's id, which the interface requires to be other
        // than 0.
        return 1;
    }
};

TEST(AlarmNotifier, TellsTheFreedesktopServiceOnTheSessionBus) {
    const QString daemon = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
    if (daemon.isEmpty())
        GTEST_SKIP() << "no dbus-daemon";
    QProcess bus;
    // Without forking, the daemon stays this process's child, so that kill() below ends it. It
    // prints the address of its bus on standard output, where the next lines read it.
    bus.start(daemon,
              {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address=1")});
    ASSERT_TRUE(bus.waitForReadyRead(10000));
    const QString address = QString::fromUtf8(bus.readLine()).trimmed();
    // Before the first use of the session bus in this process.
    qputenv("DBUS_SESSION_BUS_ADDRESS", address.toUtf8());
    {
        // A named connection of its own keeps the service apart from the session bus connection
        // that the notifier uses, so the call really crosses the bus.
        QDBusConnection service = QDBusConnection::connectToBus(address, QStringLiteral("service"));
        ASSERT_TRUE(service.isConnected());
        NotificationService notifications;
        // The object is registered before the name, so whoever finds the service under its name
        // also finds the object.
        ASSERT_TRUE(service.registerObject(QStringLiteral("/org/freedesktop/Notifications"), &notifications,
                                           QDBusConnection::ExportAllSlots));
        ASSERT_TRUE(service.registerService(QStringLiteral("org.freedesktop.Notifications")));

        desktopNotifier()->notify(QStringLiteral("Degrees above 30 °C"), QStringLiteral("Since sample 12."));
        // The slot runs in this thread, from its event loop, so the wait has to process events;
        // merely sleeping would never deliver the call.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !notifications.received.isEmpty(); }, 10000));
        EXPECT_EQ(notifications.received,
                  (QStringList{"membaca", "Degrees above 30 °C", "Since sample 12."}));
        EXPECT_EQ(notifications.hints.value(QStringLiteral("desktop-entry")).toString(),
                  "org.membaca.membaca");
    }
    // This comes after the block because a connection stays open as long as a QDBusConnection
    // object refers to it.
    QDBusConnection::disconnectFromBus(QStringLiteral("service"));
    bus.kill();
    // Waits for the end so that the QProcess isn't destroyed with its child still running.
    bus.waitForFinished();
}

}  // namespace

#include "alarm_notifier_test.moc"
