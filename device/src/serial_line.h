// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <memory>

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>

#include "device/serial_ports.h"

namespace device {

// The serial ports as the system offers them: Qt Serial Port's on POSIX
// systems (platform_serial_qt.cpp), the Win32 communications API's on Windows
// (platform_serial_windows.cpp).

// A serial port as a recording reads it: every byte in the order it came,
// and the end of the device told once. Lives on the recording's thread, and
// so do its signals.
class SerialLine : public QObject {
    Q_OBJECT
public:
    // Opens the port `name` read-only at `baudRate`, 8 data bits, no
    // parity, one stop bit, no flow control. The failure's text ("The port
    // 'COM3' does not exist", "... is busy: another program has it open",
    // "Cannot set the port ..."), empty when open.
    virtual QString open(const QString& name, qint32 baudRate) = 0;

    // Starts telling what arrives, once the receivers are connected.
    virtual void start() = 0;

    // The bytes arrived since the last call, in order.
    virtual QByteArray takeArrived() = 0;

    // Makes what the port has received by now ready for takeArrived(),
    // without waiting for more.
    virtual void collect() = 0;

signals:
    // Bytes are ready for takeArrived().
    void arrived();
    // The device went away (the port reported an error or closed); what
    // arrived before is still ready.
    void lost();
};

std::unique_ptr<SerialLine> makeSerialLine();

// The ports the system offers now, in its order.
QList<SerialPort> portsFound();

// The baud rates the system names, in its order.
QList<qint32> standardBaudRates();

}  // namespace device
