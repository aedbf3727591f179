// SPDX-License-Identifier: GPL-3.0-or-later

#include "window_alarms.h"

#include <new>
#include <utility>

#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

#include "alarm_dialog.h"
#include "alarm_notifier.h"
#include "alarms_dialog.h"
#include "chart/chart_cursors.h"
#include "chart/measurement_chart.h"
#include "excursion_list.h"

namespace {

// Watches the degree curve for excursions beyond the set limits and hands them to the chart, the
// notifier and the lists. setLimits() starts a new watch over the whole curve, and look() brings
// it up to date as the curve changes. cleared() and cut() emit nothing themselves: while limits
// are set, a look() has to follow before listeners of changed() hear of the loss.
const std::vector<model::Excursion> none;

QAction* command(QObject* parent, const QString& text) {
    auto* action = new QAction(text, parent);
    action->setObjectName(text);
    return action;
}

}  // namespace

WindowAlarms::WindowAlarms(QWidget* window, const model::Curve& degrees, chart::MeasurementChart* chart,
                           const chart::ChartCursors& cursors, const chart::NumberSeparators& separators)
    : QObject(window),
      window_(window),
      degrees_(degrees),
      chart_(chart),
      cursors_(cursors),
      separators_(separators),
      alarm_(command(this, QStringLiteral("Alarm\u2026"))),
      alarms_(command(this, QStringLiteral("Alarms\u2026"))),
      notifier_(desktopNotifier()) {
    setObjectName(QStringLiteral("Alarms"));
    alarms_->setEnabled(false);
    connect(alarm_, &QAction::triggered, this, &WindowAlarms::ask);
    connect(alarms_, &QAction::triggered, this, &WindowAlarms::list);
}

// The window's charts, which draw the watch, are gone before this.
WindowAlarms::~WindowAlarms() = default;

void WindowAlarms::setLimits(std::optional<model::AlarmLimits> limits) {
    // Limits with neither side set count as no alarm, so a watch exists only where there is
    // something to exceed.
    if (limits && !limits->any())
        limits.reset();
    // The chart holds a pointer into watch_, so it has to let go before reset() destroys what it
    // points to.
    chart_->setAlarms(nullptr);
    watch_.reset();
    if (limits) {
        watch_.emplace(*limits);
        try {
            watch_->takeIn(degrees_);
        } catch (const std::bad_alloc&) {
            // Taken in again at the next look.
        }
        chart_->setAlarms(&*watch_);
    }
    // What the curve already held counts as seen, so setting limits notifies of no old excursions.
    points_ = degrees_.size();
    excursions_ = excursions().size();
    last_ = excursions().empty() ? std::nullopt : std::optional(excursions().back());
    alarms_->setEnabled(watch_.has_value());
    emit changed();
}

std::optional<model::AlarmLimits> WindowAlarms::limits() const {
    return watch_ ? std::optional(watch_->limits()) : std::nullopt;
}

// Without a watch the reference is to the shared empty vector. With one it refers into watch_, so
// it must not be kept across setLimits().
const std::vector<model::Excursion>& WindowAlarms::excursions() const {
    return watch_ ? watch_->excursions() : none;
}

void WindowAlarms::look(bool notify) {
    // The size alone would miss a curve cut from 500 points to 400 and grown back to 500; dirty_
    // lets that look through.
    if (!watch_ || (!dirty_ && degrees_.size() == points_))
        return;
    dirty_ = false;
    std::vector<model::Excursion> began;
    try {
        began = watch_->look(degrees_);
    } catch (const std::bad_alloc&) {
        // The watch starts again at the next look, telling nothing twice.
        dirty_ = true;
        return;
    }
    points_ = degrees_.size();
    if (notify)
        for (const model::Excursion& excursion : began)
            tell(excursion);
    const std::vector<model::Excursion>& now = watch_->excursions();
    const std::optional<model::Excursion> last = now.empty() ? std::nullopt : std::optional(now.back());
    // The count can stay at 3 while the third excursion goes on, so the last one is compared as
    // well.
    if (now.size() != excursions_ || last != last_) {
        excursions_ = now.size();
        last_ = last;
        // A band grew or came: the chart redraws it.
        chart_->setAlarms(&*watch_);
        emit changed();
    }
}

void WindowAlarms::cleared() noexcept {
    if (watch_)
        watch_->clear();
    dirty_ = true;
}

// Call this after the curve has shrunk, since the watch is cut to the size the curve has now.
void WindowAlarms::cut() noexcept {
    if (watch_)
        watch_->cut(degrees_.size());
    dirty_ = true;
}

void WindowAlarms::setNotifier(std::unique_ptr<AlarmNotifier> notifier) { notifier_ = std::move(notifier); }

void WindowAlarms::tell(const model::Excursion& excursion) {
    const bool above = excursion.side == model::Excursion::Side::above;
    const model::AlarmLimits& limits = watch_->limits();
    const QString summary = QStringLiteral("Degrees %1 %2 °C")
                                .arg(above ? QStringLiteral("above") : QStringLiteral("below"),
                                     chart::formatFigure(above ? *limits.above : *limits.below, separators_));
    QString since = chart::formatFigure(excursion.from, separators_);
    // The time is the sample number divided by the rate: sample 500 at 100 samples a second adds 5
    // s in brackets.
    if (const std::optional<double> rate = cursors_.rate())
        since += QStringLiteral(" (%1 s)").arg(chart::formatFigure(excursion.from / *rate, separators_));
    notifier_->notify(summary, QStringLiteral("Since sample %1 for %2, reaching %3 °C.")
                                   .arg(since, durationOf(excursion, cursors_.rate(), separators_),
                                        chart::formatFigure(excursion.extreme, separators_)));
}

void WindowAlarms::ask() {
    AlarmDialog dialog(window_, limits(), cursors_.rate(), separators_.decimal);
    // Cancelling leaves the running watch alone, while accepting starts a new one even if the
    // limits are the same.
    if (dialog.exec() == QDialog::Accepted)
        setLimits(dialog.limits());
}

void WindowAlarms::list() {
    if (!watch_)
        return;
    AlarmsDialog dialog(window_, watch_->limits(), watch_->excursions(), cursors_.rate(), separators_);
    dialog.exec();
}

// The group is made without a parent, so the caller has to take ownership of it.
QWidget* WindowAlarms::recordingSection() {
    auto* section = new QGroupBox(QStringLiteral("Alarms"));
    section->setObjectName(QStringLiteral("AlarmSection"));
    auto* layout = new QVBoxLayout(section);
    auto* count = new QLabel(section);
    count->setObjectName(QStringLiteral("AlarmCount"));
    count->setWordWrap(true);
    layout->addWidget(count);
    auto* list = new ExcursionList(section);
    list->setObjectName(QStringLiteral("AlarmList"));
    list->setAccessibleName(section->title());
    layout->addWidget(list);
    const auto update = [this, count, list] {
        const std::optional<model::AlarmLimits> set = limits();
        count->setText(set ? QStringLiteral("%1: %2.").arg(alarmText(*set, cursors_.rate(), separators_),
                                                           excursionCount(excursions().size(), separators_))
                           : QStringLiteral("No alarm set (\u201cAlarm\u2026\u201d in the charts' menu)."));
        list->setVisible(set.has_value());
        list->showExcursions(excursions(), cursors_.rate(), separators_);
    };
    // The section is the context of both connections, so they end with it and the lambda never
    // reaches a deleted label or list.
    connect(this, &WindowAlarms::changed, section, update);
    connect(&cursors_, &chart::ChartCursors::changed, section, update);
    // Neither signal has fired for this new section yet, so the first fill is done by hand.
    update();
    return section;
}
