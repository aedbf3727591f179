// SPDX-License-Identifier: GPL-3.0-or-later

#include "device/serial_ports.h"

#include <algorithm>

#include <QSerialPortInfo>

namespace device {

// Lists the system's serial ports and standard baud rates through Qt, each sorted for display.
QList<SerialPort> availablePorts() {
    QList<SerialPort> ports;
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts())
        ports.append({info.portName(), info.description()});
    // Names compare as plain text, so ttyUSB10 comes before ttyUSB2.
    std::sort(ports.begin(), ports.end(),
              [](const SerialPort& a, const SerialPort& b) { return a.name < b.name; });
    return ports;
}

QList<qint32> usualBaudRates() {
    QList<qint32> rates = QSerialPortInfo::standardBaudRates();
    std::sort(rates.begin(), rates.end());
    return rates;
}

}  // namespace device
