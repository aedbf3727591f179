// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QDialog>

#include "device/recording_request.h"

class QCheckBox;
class QComboBox;
class QDialogButtonBox;
class QLineEdit;

// "Record from device", named "RecordDialog": the port ("Port": those the
// system offers, each with its description, or a name or path typed), the
// baud rate ("BaudRate": the usual ones offered, 115200 chosen, any typed),
// the file to record into ("File", typed or chosen with "Browse…"), the header
// for a device that sends none ("LowestPoint", "Range", both or neither),
// "Raw" ("Every byte is one reading", which needs the header),
// "CarriageReturns" ("Lines end with CR", not with "Raw") and "Reconnect"
// ("Continue when the device returns"). OK is enabled
// once these make a request. Keeps no settings: every dialog starts afresh.
class RecordDialog : public QDialog {
public:
    explicit RecordDialog(QWidget* window);

    // What the fields ask for; complete only while OK is enabled.
    device::RecordingRequest request() const;

private:
    QString portName() const;
    void checkComplete();

    QComboBox* port_;
    QComboBox* baudRate_;
    QLineEdit* file_;
    QLineEdit* lowestPoint_;
    QLineEdit* range_;
    QCheckBox* raw_;
    QCheckBox* carriageReturns_;
    QCheckBox* reconnect_;
    QDialogButtonBox* buttons_;
};
