// SPDX-License-Identifier: GPL-3.0-or-later

#include "record_dialog.h"

#include <limits>

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "device/serial_ports.h"
#include "save_dialog.h"

namespace {

// Collects the settings of a recording and hands them out as one device::RecordingRequest.
// request() reads the widgets afresh at each call, so the fields are the only state. Edits that
// bear on completeness run checkComplete(), which judges the same request a caller would get and
// enables OK accordingly.
constexpr int defaultBaudRate = 115200;

// Returns the widget with its own type, so that the constructor's initialiser list can create,
// name and store it in one expression.
template <class Widget>
Widget* named(Widget* widget, const char* name) {
    widget->setObjectName(QLatin1String(name));
    return widget;
}

}  // namespace

// Most widgets are created without a parent; adding them to the form, which is the dialog's own
// layout, makes the dialog their owner.
RecordDialog::RecordDialog(QWidget* window)
    : QDialog(window),
      port_(named(new QComboBox, "Port")),
      baudRate_(named(new QComboBox, "BaudRate")),
      file_(named(new QLineEdit, "File")),
      lowestPoint_(named(new QLineEdit, "LowestPoint")),
      range_(named(new QLineEdit, "Range")),
      raw_(named(new QCheckBox(QStringLiteral("Every byte is one reading")), "Raw")),
      carriageReturns_(named(new QCheckBox(QStringLiteral("Lines end with CR")), "CarriageReturns")),
      reconnect_(named(new QCheckBox(QStringLiteral("Continue when the device returns")), "Reconnect")),
      buttons_(new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel)) {
    setObjectName(QStringLiteral("RecordDialog"));
    setWindowTitle(QStringLiteral("Record from device"));

    port_->setEditable(true);
    // The visible text may carry a description, so the bare name travels as the item's data, where
    // portName() fetches it.
    for (const device::SerialPort& port : device::availablePorts())
        port_->addItem(port.description.isEmpty()
                           ? port.name
                           : port.name + QStringLiteral(" (") + port.description + u')',
                       port.name);
    baudRate_->setEditable(true);
    // The validator still lets the box be empty while the user types, so checkComplete() tests the
    // rate as well.
    baudRate_->setValidator(new QIntValidator(1, std::numeric_limits<int>::max(), baudRate_));
    for (const qint32 rate : device::usualBaudRates())
        baudRate_->addItem(QString::number(rate));
    baudRate_->setCurrentText(QString::number(defaultBaudRate));

    auto* browse = named(new QPushButton(QStringLiteral("Browse\u2026")), "Browse");
    // When no file comes back, the field keeps what it held.
    connect(browse, &QPushButton::clicked, this, [this] {
        if (const std::optional<QString> chosen =
                chooseFileToSave(this, QStringLiteral("Record into"), {QStringLiteral("text (*.txt)")}))
            file_->setText(*chosen);
    });
    auto* fileRow = new QHBoxLayout;
    fileRow->addWidget(file_);
    fileRow->addWidget(browse);

    auto* form = new QFormLayout(this);
    form->addRow(QStringLiteral("Port"), port_);
    form->addRow(QStringLiteral("Baud rate"), baudRate_);
    form->addRow(QStringLiteral("File"), fileRow);
    form->addRow(QStringLiteral("Lowest point"), lowestPoint_);
    form->addRow(QStringLiteral("Range"), range_);
    form->addRow(raw_);
    form->addRow(carriageReturns_);
    form->addRow(reconnect_);
    form->addRow(buttons_);
    carriageReturns_->setToolTip(
        QStringLiteral("For a device that ends its lines with CR alone: each CR is written as LF"));
    reconnect_->setToolTip(QStringLiteral(
        "When the port goes away, wait for it with the file open and go on recording into it"));
    // Raw bytes have no lines.
    connect(raw_, &QCheckBox::toggled, carriageReturns_, &QWidget::setDisabled);
    for (QWidget* field : std::initializer_list<QWidget*>{port_, baudRate_, lowestPoint_, range_})
        if (auto* label = qobject_cast<QLabel*>(form->labelForField(field)))
            field->setAccessibleName(label->text());
    // This field shares a nested row with Browse, so labelForField() would not find its label as
    // it does for the others; the name is set by hand.
    file_->setAccessibleName(QStringLiteral("File"));

    connect(buttons_, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons_, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(port_, &QComboBox::currentTextChanged, this, &RecordDialog::checkComplete);
    connect(baudRate_, &QComboBox::currentTextChanged, this, &RecordDialog::checkComplete);
    for (QLineEdit* edit : {file_, lowestPoint_, range_})
        connect(edit, &QLineEdit::textChanged, this, &RecordDialog::checkComplete);
    // Raw changes what counts as complete: ticking it without a header disables OK. The other two
    // boxes have no such effect and are not connected.
    connect(raw_, &QCheckBox::toggled, this, &RecordDialog::checkComplete);
    // Sets the first state of OK, which is disabled because the file field starts empty.
    checkComplete();
}

// A listed port shows its description; the name is what is opened.
QString RecordDialog::portName() const {
    // The current index can still point at a listed port after the user has typed something else,
    // so it counts only while the text matches that item. Otherwise the typed text, trimmed, is
    // the name.
    const int index = port_->currentIndex();
    if (index >= 0 && port_->currentText() == port_->itemText(index))
        return port_->itemData(index).toString();
    return port_->currentText().trimmed();
}

device::RecordingRequest RecordDialog::request() const {
    device::RecordingRequest request;
    request.port = portName();
    // toInt() gives 0 for an empty text or one too large for an int, and checkComplete() refuses
    // 0.
    request.baudRate = baudRate_->currentText().toInt();
    request.file = file_->text();
    request.format =
        raw_->isChecked() ? device::RecordingRequest::Format::Raw : device::RecordingRequest::Format::Text;
    // Raw disables this box without unticking it, so a tick counts only while the box is enabled;
    // turning Raw off brings the earlier choice back.
    request.carriageReturnsEndLines = carriageReturns_->isEnabled() && carriageReturns_->isChecked();
    request.reconnect = reconnect_->isChecked();
    // One filled field is enough to make a header here. checkComplete() keeps OK disabled for half
    // a header, so a request accepted through OK has both texts or no header.
    if (!lowestPoint_->text().isEmpty() || !range_->text().isEmpty())
        request.header = device::RecordingRequest::Header{lowestPoint_->text(), range_->text()};
    return request;
}

void RecordDialog::checkComplete() {
    const device::RecordingRequest asked = request();
    // Three cases: both texts filled is complete in either format, both empty only for text
    // recordings, and one alone never.
    const bool header = !lowestPoint_->text().isEmpty() && !range_->text().isEmpty();
    const bool noHeader = lowestPoint_->text().isEmpty() && range_->text().isEmpty();
    const bool complete = !asked.port.isEmpty() && asked.baudRate > 0 && !asked.file.isEmpty() &&
                          (header || (noHeader && !raw_->isChecked()));
    buttons_->button(QDialogButtonBox::Ok)->setEnabled(complete);
}
