// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include <QPainter>
#include <QPoint>
#include <QString>

#include "chart/chart_scales.h"
#include "chart/number_format.h"
#include "chart/readout_line.h"

namespace chart {

class LineSeries;
class MeasurementChart;

// What a chart shows while the mouse hovers over its plot area: the point
// nearest in X to the mouse among the chart's own series in the readout
// lines, at X n, marked by a thin vertical line at n and a dot in each own
// series' colour on its point there, and a tooltip "sample n" followed by one
// line per readout line: the Y of that series' last point at X n in the
// number format and at full precision (after the sample, its time in
// seconds when the cursors know the sample rate: "sample 500 (0.25 s)") (the shortest text that reads back as
// the same double), e.g. "2.51 V (2.5098039215686274)"; a series without a
// point at n is left out; then the note, if any. Nothing shows outside the plot area, where the
// nearest point lies outside the bottom axis' limits, or without lines.
class ChartReadout {
public:
    // `series`: the chart's own, in their order of adding.
    ChartReadout(MeasurementChart& chart, const std::vector<LineSeries*>& series, const ChartScales& scales,
                 const NumberSeparators& separators);

    void setLines(std::vector<ReadoutLine> lines) { lines_ = std::move(lines); }
    // The tooltip's last line, when it gives one.
    void setNote(std::function<QString()> note) { note_ = std::move(note); }

    // The tooltip's text for the mouse at `position` (in the chart's pixels);
    // empty where nothing shows. Logarithmic time in the points.
    QString textAt(QPoint position) const;

    // The sample the readout shows for the mouse at `position`, or shows now.
    std::optional<double> sampleAt(QPoint position) const {
        const std::optional<Shown> shown = shownAt(position);
        return shown ? std::optional(shown->x) : std::nullopt;
    }
    std::optional<double> sample() const { return shown_ ? std::optional(shown_->x) : std::nullopt; }

    // Shows the readout for the mouse at `position`, or hides it (nullopt).
    void follow(std::optional<QPoint> position);
    // Shows it again where the mouse was, after the points or axes changed.
    void refresh() { follow(position_); }

    // Draws the line and the dots, if shown, over the chart.
    void paint(QPainter& painter) const;

private:
    struct Shown {
        double x;
        std::vector<std::pair<const LineSeries*, double>> dots;  // an own series and its Y at x
        QString text;
    };
    std::optional<Shown> shownAt(QPoint position) const;

    MeasurementChart& chart_;
    const std::vector<LineSeries*>& series_;
    const ChartScales& scales_;
    const NumberSeparators& separators_;
    std::vector<ReadoutLine> lines_;
    std::function<QString()> note_;
    std::optional<QPoint> position_;
    std::optional<Shown> shown_;
};

}  // namespace chart
