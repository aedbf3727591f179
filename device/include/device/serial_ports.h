// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QList>
#include <QString>

namespace device {

// A serial port the system offers: its name (ttyUSB0) and what it says it is
// ("FT232R USB UART"), empty when it says nothing.
struct SerialPort {
    QString name;
    QString description;
};

// The ports found now, by name.
QList<SerialPort> availablePorts();

// The usual baud rates, ascending; any other positive rate may be asked for.
QList<qint32> usualBaudRates();

}  // namespace device
