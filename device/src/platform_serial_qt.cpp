// SPDX-License-Identifier: GPL-3.0-or-later

// POSIX systems, through Qt Serial Port; platform_serial_windows.cpp is the
// same for Windows.
#include <QSerialPort>
#include <QSerialPortInfo>

#include "platform_device.h"
#include "serial_line.h"

namespace device {

namespace {

// Reads a serial port through QSerialPort and lists the ports and baud rates Qt reports. open()
// must succeed before anything else: it opens the port for reading only, sets 8 data bits, no
// parity, one stop bit and no flow control, and then connects the port's signals to arrived() and
// lost(). The bytes wait in the port's own buffer until takeArrived() empties it.
class QtSerialLine final : public SerialLine {
public:
    QString open(const QString& name, qint32 baudRate) override {
        port_.setPortName(name);
        if (!port_.open(QIODevice::ReadOnly))
            return openFailureText(name);
        if (!port_.setBaudRate(baudRate) || !port_.setDataBits(QSerialPort::Data8) ||
            !port_.setParity(QSerialPort::NoParity) || !port_.setStopBits(QSerialPort::OneStop) ||
            !port_.setFlowControl(QSerialPort::NoFlowControl))
            return QStringLiteral("Cannot set the port '%1' to %2 baud: %3")
                .arg(name)
                .arg(baudRate)
                .arg(port_.errorString());
        // Connected only now, so a failure to open or set the port is told by the returned text
        // alone and not by lost() as well.
        connect(&port_, &QSerialPort::readyRead, this, &SerialLine::arrived);
        connect(&port_, &QSerialPort::errorOccurred, this, [this](QSerialPort::SerialPortError error) {
            // A port that fails while open has lost its device.
            if (error != QSerialPort::NoError && error != QSerialPort::TimeoutError && !lost_) {
                // Set before the signal, so further errors of the same port do not emit lost()
                // again.
                lost_ = true;
                emit lost();
            }
        });
        return {};
    }

    // Qt tells on the recording's thread, after open() has returned.
    void start() override {}

    QByteArray takeArrived() override { return port_.readAll(); }

    // A wait of zero takes in what the system already holds without blocking. Finding nothing is
    // no loss, which is why the error handler passes over TimeoutError.
    void collect() override { port_.waitForReadyRead(0); }

private:
    QString openFailureText(const QString& name) const {
        switch (port_.error()) {
        case QSerialPort::DeviceNotFoundError:
            return QStringLiteral("The port '%1' does not exist").arg(name);
        case QSerialPort::PermissionError:
            return deniedPortText(name);
        default:
            return QStringLiteral("Cannot open the port '%1': %2").arg(name, port_.errorString());
        }
    }

    QSerialPort port_;
    bool lost_ = false;
};

}  // namespace

std::unique_ptr<SerialLine> makeSerialLine() { return std::make_unique<QtSerialLine>(); }

QList<SerialPort> portsFound() {
    QList<SerialPort> ports;
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts())
        ports.append({info.portName(), info.description()});
    return ports;
}

QList<qint32> standardBaudRates() { return QSerialPortInfo::standardBaudRates(); }

}  // namespace device
