// SPDX-License-Identifier: GPL-3.0-or-later

#include "recording_window.h"

#include <QAction>
#include <QDate>
#include <QFormLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Builds the window once and afterwards refills it from the status it is handed. begin() sets port
// and file and empties the table; showStatus() rewrites the other labels from the whole status on
// each call, but adds the events to the rows already there. So each event must be passed once, and
// in the order it happened, because a return is written into the last row. The enumerators are the
// table's column numbers and follow the order of its header labels.
enum Column { wentAway, sample, takenOut, returned };

QLabel* field(const char* name) {
    auto* label = new QLabel;
    label->setObjectName(QLatin1String(name));
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

// The conversion to double is exact up to 2^53, about 9.0e15; a larger count may be rounded.
QString counted(std::uint64_t count, const chart::NumberSeparators& separators) {
    return chart::formatNumber(double(count), separators);
}

}  // namespace

QString recordingTime(const QDateTime& moment) {
    // Today is judged when the text is made. A label is made anew on each showStatus() and gains
    // its date after midnight, whereas a table row keeps the text it was given.
    return moment.toString(moment.date() == QDate::currentDate() ? QStringLiteral("HH:mm:ss")
                                                                 : QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

QString carriageReturnsNotice() {
    return QStringLiteral("The device ends its lines with CR alone; record with 'Lines end with CR'.");
}

// With Qt::Window it is a top-level window although `window` stays its parent and owns it. The
// labels, the table and the button start without a parent and get one as their layouts are put
// into sections_.
RecordingWindow::RecordingWindow(QWidget* window, QAction* stop)
    : QWidget(window, Qt::Window),
      port_(field("Port")),
      file_(field("File")),
      started_(field("Started")),
      state_(field("State")),
      readings_(field("Readings")),
      bytes_(field("Bytes")),
      notice_(field("Notice")),
      disconnections_(new QTreeWidget),
      sections_(new QVBoxLayout(this)),
      stop_(new QPushButton(QStringLiteral("Stop recording"))) {
    setObjectName(QStringLiteral("RecordingWindow"));
    setWindowTitle(QStringLiteral("Recording"));
    notice_->setWordWrap(true);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Port"), port_);
    form->addRow(QStringLiteral("File"), file_);
    form->addRow(QStringLiteral("Started"), started_);
    form->addRow(QStringLiteral("State"), state_);
    form->addRow(QStringLiteral("Readings"), readings_);
    form->addRow(QStringLiteral("Bytes"), bytes_);
    form->addRow(QStringLiteral("Notice"), notice_);
    // This has to come after the addRow() calls: labelForField() finds a caption only for a field
    // already in the form. Screen readers then name each value by its caption.
    for (QLabel* value : {port_, file_, started_, state_, readings_, bytes_, notice_})
        if (auto* label = qobject_cast<QLabel*>(form->labelForField(value)))
            value->setAccessibleName(label->text());
    sections_->addLayout(form);

    auto* gone = new QGroupBox(QStringLiteral("Disconnections"));
    auto* goneLayout = new QVBoxLayout(gone);
    disconnections_->setObjectName(QStringLiteral("Disconnections"));
    disconnections_->setAccessibleName(gone->title());
    // The rows have no children, so the space for expanding arrows is dropped.
    disconnections_->setRootIsDecorated(false);
    disconnections_->setHeaderLabels({QStringLiteral("Went away"), QStringLiteral("Sample"),
                                      QStringLiteral("Taken out"), QStringLiteral("Returned")});
    disconnections_->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    goneLayout->addWidget(disconnections_);
    sections_->addWidget(gone);

    stop_->setObjectName(QStringLiteral("StopRecording"));
    // The button only triggers the action and changes nothing here; it becomes disabled when a
    // later showStatus() brings the stopped state.
    connect(stop_, &QPushButton::clicked, stop, &QAction::trigger);
    sections_->addWidget(stop_, 0, Qt::AlignRight);
    resize(420, 360);
}

void RecordingWindow::addSection(QWidget* section) {
    // The button's place is looked up on each call, so sections keep the order they were added in.
    // With the form at 0, the group at 1 and the button at 2, the first section gets 2 and the
    // button moves to 3, where the next one goes.
    sections_->insertWidget(sections_->indexOf(stop_), section);
}

void RecordingWindow::begin(const device::RecordingRequest& request) {
    port_->setText(QStringLiteral("%1 at %2 baud").arg(request.port).arg(request.baudRate));
    file_->setText(request.file);
    // The remaining labels and the button keep what they showed until the next showStatus().
    disconnections_->clear();
}

void RecordingWindow::showStatus(const device::RecordingStatus& status,
                                 const std::vector<device::RecordingEvent>& events,
                                 const chart::NumberSeparators& separators) {
    using State = device::RecordingStatus::State;
    started_->setText(recordingTime(status.started));
    // There is no default case: a state added to the enumeration without a case here would leave
    // the former text standing.
    switch (status.state) {
    case State::recording:
        state_->setText(QStringLiteral("Recording"));
        break;
    case State::waiting:
        state_->setText(QStringLiteral("Waiting for the device since %1").arg(recordingTime(status.since)));
        break;
    case State::stopped:
        state_->setText(QStringLiteral("Stopped at %1").arg(recordingTime(status.since)));
        break;
    }
    readings_->setText(counted(status.counts.readings, separators));
    // The two counts are put in by one arg() call, which fills both places at once and never
    // searches an inserted text for placeholders.
    bytes_->setText(status.counts.leftOut == 0
                        ? QStringLiteral("%1 received").arg(counted(status.counts.received, separators))
                        : QStringLiteral("%1 received, %2 left out")
                              .arg(counted(status.counts.received, separators),
                                   counted(status.counts.leftOut, separators)));
    notice_->setText(status.carriageReturnsAlone ? carriageReturnsNotice() : QStringLiteral("None"));
    for (const device::RecordingEvent& event : events) {
        if (event.kind == device::RecordingEvent::Kind::wentAway) {
            // Constructing the item with the tree as parent appends it and hands it to the tree,
            // which deletes it on clear(). Its last column stays blank until a return arrives.
            auto* row = new QTreeWidgetItem(disconnections_);
            row->setText(wentAway, recordingTime(event.at));
            row->setText(sample, counted(event.sample, separators));
            row->setText(takenOut, event.cutBytes == 0
                                       ? QStringLiteral("nothing")
                                       : QStringLiteral("%1 bytes").arg(counted(event.cutBytes, separators)));
            for (const int column : {sample, takenOut})
                row->setTextAlignment(column, Qt::AlignRight | Qt::AlignVCenter);
        } else if (const int rows = disconnections_->topLevelItemCount(); rows > 0) {
            // With three rows the time goes into row 2, the latest. A return that comes while the
            // table is empty is dropped, since there is no row to complete.
            disconnections_->topLevelItem(rows - 1)->setText(returned, recordingTime(event.at));
        }
    }
    // Enabled while waiting too, so a recording can be ended with the device away.
    stop_->setEnabled(status.state != State::stopped);
}
