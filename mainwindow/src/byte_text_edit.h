// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <string>

#include <QLineEdit>

// An edit box (Edit1, Edit2) for single-byte text like the sample files'
// lines: one character per byte. A text too long to show whole (a header line
// may be hundreds of megabytes) is kept whole here while the box shows its
// start and end (measurement::shownText). As long as the user leaves the box alone, its
// text is the one set; once the user has typed, it is what the box shows.
class ByteTextEdit : public QLineEdit {
public:
    using QLineEdit::QLineEdit;

    // Valid until the text changes.
    const std::string& bytes() const;
    void setBytes(std::string text);

private:
    mutable std::string whole_;  // the text last set, or as the user typed it
    mutable QString shown_;      // what the box showed of it
};
