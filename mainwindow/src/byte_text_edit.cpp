// SPDX-License-Identifier: GPL-3.0-or-later

#include "byte_text_edit.h"

#include <utility>

#include "measurement/report_text.h"

// Keeps the full bytes beside the shortened text on display: setBytes() records both, and bytes()
// converts the box's text back only when it differs from that record.
const std::string& ByteTextEdit::bytes() const {
    const QString shown = text();
    if (shown != shown_) {  // the user has typed
        whole_ = shown.toLatin1().toStdString();
        shown_ = shown;
    }
    return whole_;
}

void ByteTextEdit::setBytes(std::string text) {
    whole_ = std::move(text);
    shown_ = QString::fromStdString(measurement::shownText(whole_));  // not QLineEdit's own
    setText(shown_);
}
