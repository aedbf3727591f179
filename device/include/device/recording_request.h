// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <optional>

#include <QString>

namespace device {

// What to record: from which port, at which speed, into which file, and how
// the device's bytes become the sample file.
struct RecordingRequest {
    enum class Format {
        Text,  // the device sends the lines of a sample file; they are written byte for byte
        Raw,   // every byte the device sends is one reading, written as a line of its decimal value
    };
    // The two header lines written before anything the device sends, for a
    // device that sends none: as the user typed them, in the user's decimal
    // separator. Required with Format::Raw.
    struct Header {
        QString lowestPoint;
        QString range;
    };

    QString port;  // a name as listed (ttyUSB0) or a path (/dev/ttyUSB0)
    qint32 baudRate = 115200;
    QString file;  // must not exist yet
    Format format = Format::Text;
    std::optional<Header> header;
    // A device that goes away is waited for, and recorded on into the same
    // file when its port can be opened again under the same path.
    bool reconnect = false;
    // The device ends its lines with CR alone: each CR is written as LF (a
    // CR LF as one LF). Text only.
    bool carriageReturnsEndLines = false;
};

}  // namespace device
