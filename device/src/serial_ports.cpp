// SPDX-License-Identifier: GPL-3.0-or-later

#include "device/serial_ports.h"

#include <algorithm>

#include "serial_line.h"

namespace device {

QList<SerialPort> availablePorts() {
    QList<SerialPort> ports = portsFound();
    std::sort(ports.begin(), ports.end(),
              [](const SerialPort& a, const SerialPort& b) { return a.name < b.name; });
    return ports;
}

QList<qint32> usualBaudRates() {
    QList<qint32> rates = standardBaudRates();
    std::sort(rates.begin(), rates.end());
    return rates;
}

}  // namespace device
