// SPDX-License-Identifier: GPL-3.0-or-later

#include "form_view.h"

#include <utility>

#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QFile>
#include <QPushButton>
#include <QTabWidget>

#include "byte_text_edit.h"
#include "chart/file_names.h"
#include "load_progress.h"
#include "open_dialog.h"
#include "playback_timer.h"
#include "window_alarms.h"

// Carries out what the measurement operations ask of the window by passing each request on to a
// widget, dialog or timer of the form, and keeps no state of its own about them. Its plot draws on
// both charts and tells the alarms when samples are taken away. The form must have built its
// charts before this object is made, because the plot takes their pointers here.
TForm1::FormView::FormView(TForm1& form) : form_(form), plot_(form) {}

TForm1::FormView::Plot::Plot(TForm1& form)
    : ChartsPlot(form.plotted_, {form.Chart1_, form.Series1_}, {form.Chart2_, form.Series2_}), form_(form) {}

// loadProgress_ is set only while runWithProgress() runs an operation. Samples plotted by a
// playback tick or a followed file outside it find it null, and plotting goes on.
bool TForm1::FormView::Plot::keepPlotting(const PlotProgress& progress) {
    return !form_.loadProgress_ || form_.loadProgress_->keepGoing(progress);
}

void TForm1::FormView::Plot::clear() {
    // First: the curves are empty even when telling the charts fails.
    form_.alarms_->cleared();
    ChartsPlot::clear();
}

// The alarms can come last here, unlike in clear(): this is noexcept, so no failure can leave it
// with the curves cut and the alarms untold.
void TForm1::FormView::Plot::clearFrom(double x) noexcept {
    ChartsPlot::clearFrom(x);
    form_.alarms_->cut();
}

ByteTextEdit* TForm1::FormView::edit(EditBox box) const {
    return box == EditBox::Edit1 ? form_.Edit1_ : form_.Edit2_;
}

const std::string& TForm1::FormView::editText(EditBox box) const { return edit(box)->bytes(); }

void TForm1::FormView::setEditText(EditBox box, std::string text) { edit(box)->setBytes(std::move(text)); }

bool TForm1::FormView::isChecked() const { return form_.CheckBox1_->isChecked(); }

void TForm1::FormView::setEnabled(Control control, bool enabled) {
    // A disabled page keeps its tab selectable; only the page's controls are
    // disabled, through the page.
    QWidget* const widgets[] = {form_.TabSheet2_, form_.TabSheet3_, form_.Button2_, form_.Button3_,
                                form_.Button4_};
    // The control's value is the index, so the array must keep the order of Control's enumerators.
    widgets[static_cast<int>(control)]->setEnabled(enabled);
}

void TForm1::FormView::setTimerRunning(bool running) {
    if (running)
        form_.Timer1_->start();
    else
        form_.Timer1_->stop();
}

bool TForm1::FormView::isTimerRunning() const { return form_.Timer1_->isRunning(); }

void TForm1::FormView::selectTab(int index) { form_.PageControl1_->setCurrentIndex(index); }

std::optional<std::string> TForm1::FormView::chooseFile() {
    const std::optional<QString> chosen = form_.OpenDialog1_->choose();
    if (!chosen)
        return std::nullopt;
    return coreFileName(*chosen);
}

void TForm1::FormView::terminate() {
    // Queued, so the event being handled completes first.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [] { QCoreApplication::quit(); }, Qt::QueuedConnection);
}

char TForm1::FormView::decimalSeparator() const {
    return static_cast<char>(form_.separators_.decimal.unicode());
}

bool TForm1::FormView::isFollowChecked() const { return form_.FollowFile_->isChecked(); }

// Unchecking a checked command emits toggled, which runs the form's followOpenFile() before this
// returns, in the middle of the operation that asked.
void TForm1::FormView::uncheckFollow() { form_.FollowFile_->setChecked(false); }
