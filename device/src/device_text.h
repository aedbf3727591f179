// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <array>
#include <cstdint>

#include <QByteArray>
#include <QByteArrayView>

#include "device/recording_request.h"

namespace device {

// What a sample file gets of the bytes a device sends, read by read: with
// Format::Raw a line of each byte's decimal value; as text, the bytes
// themselves, each CR as LF where CRs end the lines (the LF of a CR LF left
// out). After the device has come back, its bytes up to its first line end
// are left out (it may resume in the middle of a line), and then lines equal
// to the file's own header lines (a device that restarted sends them again),
// held back until their line end tells. Text lines are compared as the
// reader reads them, every CR dropped.
class DeviceText {
public:
    explicit DeviceText(const RecordingRequest& request);

    // Appends to `text` what the file gets of `bytes`.
    void translate(QByteArrayView bytes, QByteArray& text);
    // Everything written to the file, from its start, goes by here: its
    // first two lines are the header lines that are not written again.
    void written(QByteArrayView text);

    // The device went away: a line held back is left out.
    void wentAway();
    // The device is back.
    void returned();
    // The recording ends: the bytes held back, for the file as they came.
    QByteArray release();

    // Device bytes left out on purpose so far, and held back now.
    std::uint64_t leftOut() const { return leftOut_; }
    std::uint64_t held() const { return resuming_ == Resuming::header ? std::uint64_t(pending_.size()) : 0; }

private:
    enum class Resuming {
        no,        // bytes go to the file
        fragment,  // up to the first line end, left out
        header,    // lines equal to the header's next one left out
    };
    // The longest header line remembered; a longer one is never matched.
    static constexpr qsizetype longestHeaderLine = 1024;

    // Takes what resuming decides of `lines` from their start; returns the rest.
    QByteArrayView resume(QByteArrayView lines, QByteArray& text);
    bool matchesHeader(QByteArrayView line, bool whole) const;

    bool raw_;
    bool carriageReturns_;
    bool afterCarriageReturn_ = false;
    QByteArray converted_;
    Resuming resuming_ = Resuming::no;
    int headerMatched_ = 0;  // header lines seen again since the device came back
    QByteArray pending_;     // the line being decided, or the fragment's start
    struct HeaderLine {
        QByteArray text;
        bool tooLong = false;
    };
    std::array<HeaderLine, 2> header_;
    int headerLines_ = 0;    // of header_, those whole
    QByteArray headerLine_;  // the start of the next, while written
    std::uint64_t leftOut_ = 0;
};

}  // namespace device
