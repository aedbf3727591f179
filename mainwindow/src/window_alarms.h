// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstddef>
#include <memory>
#include <optional>

#include <QObject>

#include "chart/number_format.h"
#include "model/alarm.h"
#include "model/curve.h"

namespace chart {
class ChartCursors;
class MeasurementChart;
}  // namespace chart
class AlarmNotifier;
class QAction;
class QWidget;

// The window's alarm on the degrees, named "Alarms": "Alarm…" asks for its
// limits (AlarmDialog), "Alarms…" lists its excursions (AlarmsDialog,
// disabled without limits). The degree chart draws them, and a section of
// the Recording window (recordingSection()) lists and counts them. Told of
// every change of the curve, it looks only at what was added; an excursion
// that begins among points read while following (a followed file, a
// recording) is told to the notifier once. Nothing is kept after the program
// ends.
class WindowAlarms : public QObject {
    Q_OBJECT
public:
    // `degrees` is the curve `chart` draws; the rate is the cursors', the
    // separators the charts'.
    WindowAlarms(QWidget* window, const model::Curve& degrees, chart::MeasurementChart* chart,
                 const chart::ChartCursors& cursors, const chart::NumberSeparators& separators);
    ~WindowAlarms() override;

    QAction* alarmAction() const { return alarm_; }
    QAction* alarmsAction() const { return alarms_; }

    // The limits, after in samples; nothing (or none given) for no alarm.
    void setLimits(std::optional<model::AlarmLimits> limits);
    std::optional<model::AlarmLimits> limits() const;
    // Empty without limits.
    const std::vector<model::Excursion>& excursions() const;

    // Takes in what the curve gained since the last look; with `notify`,
    // excursions that began meanwhile are told.
    void look(bool notify);
    // The curve lost all its points, or those past its size now.
    void cleared() noexcept;
    void cut() noexcept;

    // How alarms are told: desktopNotifier() until given another.
    void setNotifier(std::unique_ptr<AlarmNotifier> notifier);

    // A new "Alarms" group listing and counting the excursions, kept up to date.
    QWidget* recordingSection();

signals:
    // The limits or the excursions changed.
    void changed();

private:
    void ask();
    void list();
    void tell(const model::Excursion& excursion);

    QWidget* window_;
    const model::Curve& degrees_;
    chart::MeasurementChart* chart_;
    const chart::ChartCursors& cursors_;
    const chart::NumberSeparators& separators_;
    QAction* alarm_;
    QAction* alarms_;
    std::optional<model::AlarmWatch> watch_;
    std::unique_ptr<AlarmNotifier> notifier_;
    // What the last look saw, so that a look with nothing new does nothing.
    std::size_t points_ = 0;
    std::size_t excursions_ = 0;
    std::optional<model::Excursion> last_;
    bool dirty_ = false;  // cleared or cut since
};
