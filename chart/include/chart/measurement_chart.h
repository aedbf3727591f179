// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include <QColor>
#include <QImage>
#include <QSharedPointer>
#include <QString>
#include <QTimer>

#include <qcustomplot.h>

#include "chart/chart_scales.h"
#include "chart/number_format.h"
#include "chart/readout_line.h"
#include "model/curve.h"

namespace model {
class AlarmWatch;
}  // namespace model

namespace chart {

class AlarmLayer;
class AxisLabels;
class ChartCursors;
class ChartKeys;
class ChartMouse;
class ChartReadout;
class CursorInput;
class CursorLayer;
class LastValueLegendItem;
class LineSeries;
class ReferenceLegendItem;
class StatusLine;

// A curve of another file drawn beside a chart's own, to compare with.
struct ReferenceCurve {
    QString name;  // the legend's, elided to fit
    const model::Curve* curve;
    QColor colour;
};

// One chart of the window: a one-line title, a fixed value (left) axis, an
// automatic X (bottom) axis spanning the points of all series, line series and
// a legend at the right showing each series' last value. The legend keeps
// room for any value as large as the value axis' limits or the last values
// shown since they were set, so that the plot area stays put while the
// values change. The mouse zooms, restores and pans (see ChartMouse), and so
// do the keys once a click has focused the chart (see ChartKeys); the chart
// takes no focus from the Tab key, and shows a dotted frame just inside its
// edge while it has the focus. Hovering shows a readout of the points
// (see ChartReadout). Changes only mark the chart for redrawing; it redraws
// at most every 16 ms, and only while visible.
// A plot area's left and right edges, in pixels.
struct PlotEdges {
    int left;
    int right;
};

class MeasurementChart : public QCustomPlot {
    Q_OBJECT
public:
    MeasurementChart(const QString& title, double valueMinimum, double valueMaximum,
                     QWidget* parent = nullptr);
    ~MeasurementChart() override;

    // Adds a line series drawn in `colour` that draws `curve`, which must
    // outlive the chart (none: the series stays empty); returns its index,
    // counting from 0 in the order of adding.
    int addSeries(const QString& name, const QColor& colour, const model::Curve* curve = nullptr);

    // Draws `references` behind the chart's own curves, in their colours,
    // each with a legend row of its name after the chart's own rows, in
    // place of those drawn before; their series come after the chart's own.
    // The curves must outlive the chart or the next call.
    void setReferences(const std::vector<ReferenceCurve>& references);

    // The curves drawn have changed: points were added or cut. Only marks
    // the chart for redrawing, moving its scales once.
    void pointsChanged();
    // Every point of the curves drawn was removed; the axes are not touched.
    void pointsCleared();

    // While one lives, changes to the points move the chart's scales once,
    // when the last one ends: a burst of lines from a followed file or a
    // device is one move, not one a line. Nothing may look at the scales
    // meanwhile.
    class ScalesMovedOnce {
    public:
        explicit ScalesMovedOnce(MeasurementChart& chart);
        ~ScalesMovedOnce();
        ScalesMovedOnce(const ScalesMovedOnce&) = delete;
        ScalesMovedOnce& operator=(const ScalesMovedOnce&) = delete;

    private:
        MeasurementChart& chart_;
    };

    // The value axis' limits, as the user sees them (while zoomed or panned,
    // the zoomed ones). Throws membaca::Failure
    // "Axis Maximum Value must be >= Minimum" / "Axis Minimum Value must be <= Maximum"
    // when the new limit would cross the other one; equal is accepted, and a
    // refused limit stays as it was.
    void setValueMaximum(double value);
    void setValueMinimum(double value);
    double valueMinimum() const;
    double valueMaximum() const;

    // Separators for the axis labels and the legend ("#,##0.###"); the window
    // passes the user's, at start and whenever the system's locale changes.
    void setNumberSeparators(const NumberSeparators& separators);

    // The points the series draws (none for a series without a curve).
    const model::Curve& points(int series) const;
    // The series drawn, the chart's own and then the references'.
    int seriesCount() const { return static_cast<int>(series_.size()); }

    // The series' legend row: its last value and a blank, or empty.
    QString legendText(int series) const;

    // Draws the pending changes now rather than at the next redraw. A redraw
    // that runs out of memory draws no more, stays pending for the next
    // change, and emits outOfMemory() unless the redraw before failed too;
    // nothing is thrown, since Qt's event loop starts most redraws.
    void redrawNow();
    // The left and right edges of the plot area, in pixels, when the chart
    // is laid out for `size` pixels; the chart on the screen is left as it is.
    PlotEdges plotEdgesAt(QSize size);
    // Draws the chart into `painter`, from its origin, laid out for `size`
    // pixels with the labels a redraw at that size would choose; with
    // `edges`, its plot area spans them (edges no wider than plotEdgesAt()
    // gives leave room for the labels and the legend). The chart on the
    // screen is left as it is.
    void drawInto(QCPPainter& painter, QSize size, std::optional<PlotEdges> edges = std::nullopt);

    // The readout shown while the mouse hovers over the plot area, with its
    // lines in this order; none until set.
    void setReadout(std::vector<ReadoutLine> lines);
    // A line the readout's tooltip ends with, asked for whenever the tooltip
    // is made; an empty text adds none. None until set.
    void setReadoutNote(std::function<QString()> note);
    // The readout's tooltip for the mouse at `position` (in the chart's
    // pixels); empty where it shows nothing.
    QString readoutText(QPoint position) const;

    // Back to the scales of before the first zoom or pan, as the restore
    // gesture; nothing unless zoomed or panned.
    void restoreScales();
    // The bottom axis' limits as shown: from the smallest to the largest X of
    // the points, or where a zoom or pan left them.
    Limits visibleXRange() const { return scales_.bottom(); }

    // The cursors this chart draws, with their box, and lets the operator set
    // with the keys A and B while the readout shows (at its sample), drag and
    // move with the keys (see CursorInput); ChartCursors registers itself.
    void setCursors(ChartCursors* cursors);
    ChartCursors* cursors() const { return cursors_; }
    // The sample the readout shows for the mouse at `position`, or shows now.
    std::optional<double> sampleAt(QPoint position) const;
    std::optional<double> readoutSample() const;
    // The measurement box's rows as tab-separated text with a header row, the
    // numbers exact and ungrouped (see formatExact()); empty without a cursor.
    QString measurementText() const;

    // At a rate (readings a second), the bottom axis labelled in time at
    // round times (see timeLabels()) where they can be told; nothing: in samples.
    void setTimeAxis(std::optional<double> readingsASecond);

    // A few short lines (`text` split at its LFs) in a corner of the plot
    // area that the cursors' box leaves free (see StatusLine); empty shows none.
    void setStatusLine(const QString& text);

    // Draws the limits of `alarms` as lines and its excursions as bands
    // behind the curves (see AlarmLayer), as they are at each redraw; it
    // must outlive the chart or the next call. Nothing: none drawn. Marks
    // the chart for redrawing, as a change of its excursions needs.
    void setAlarms(const model::AlarmWatch* alarms);

signals:
    // Every point of the curves drawn was removed.
    void cleared();
    // A redraw or a paint ran out of memory, and the last redraw did not.
    void outOfMemory();
    // A redraw has drawn the chart's picture, which its next paint shows.
    void redrawn();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void layOut(const QString& title);
    // Lays the chart out for its viewport, the labels fitted to the axes.
    void settleLayout();
    // Lays the chart out for `size` pixels, as a redraw at that size would;
    // the screen's size comes back at the next redraw.
    void layOutFor(QSize size);
    void styleAxes();
    Limits pointsExtent() const;
    // The legend's room: widened to the series' last values where they are
    // larger, or fitted to the value limits and every last value.
    void widenLegend();
    void fitLegendToValueLimits();
    void keepLegendRoomFor(double magnitude);
    // Shows the scales on the axes and marks the chart for redrawing.
    void applyScales();
    void scheduleRedraw();
    // Runs `draw`; false when it ran out of memory, which is reported unless
    // the failure goes on since the last redraw that failed.
    template <class Draw>
    bool drawSurvivingOutOfMemory(const Draw& draw);

    ChartScales scales_;
    NumberSeparators separators_;
    QSharedPointer<AxisLabels> bottomLabels_;
    QSharedPointer<AxisLabels> valueLabels_;
    std::vector<LineSeries*> series_;
    QImage frame_;  // the picture drawn at the last redraw
    std::vector<LastValueLegendItem*> legendRows_;
    std::vector<ReferenceLegendItem*>
        referenceRows_;           // a reference's each, its series among the last of series_
    double legendMagnitude_ = 0;  // what the legend's rows keep room for
    QTimer redrawTimer_;
    bool redrawPending_ = true;
    int scalesHeld_ = 0;      // ScalesMovedOnce alive
    bool scalesDue_ = false;  // points came while held
    bool lastDrawFailed_ = false;
    std::unique_ptr<ChartMouse> mouse_;
    std::unique_ptr<ChartKeys> keys_;
    std::unique_ptr<ChartReadout> readout_;
    ChartCursors* cursors_ = nullptr;
    CursorLayer* cursorLayer_ = nullptr;  // owned by the chart, as its layerables are
    std::unique_ptr<CursorInput> cursorInput_;
    StatusLine* statusLine_ = nullptr;  // once set, owned as the cursor layer is
    AlarmLayer* alarmLayer_ = nullptr;  // the same
};

}  // namespace chart
