// SPDX-License-Identifier: GPL-3.0-or-later

#include "chart/measurement_chart.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <new>
#include <optional>

#include <QShortcut>

#include "alarm_layer.h"
#include "axis_labels.h"
#include "chart/chart_cursors.h"
#include "chart_keys.h"
#include "chart_mouse.h"
#include "chart_readout.h"
#include "cursor_input.h"
#include "cursor_layer.h"
#include "last_value_legend_item.h"
#include "line_series.h"
#include "measurement_table.h"
#include "reference_legend_item.h"
#include "status_line.h"

namespace chart {

namespace {

constexpr int redrawIntervalMs = 16;  // about the screen's pace

std::optional<double> commonValue(Limits limits) {
    if (limits.minimum == limits.maximum)
        return limits.minimum;
    return std::nullopt;
}

}  // namespace

MeasurementChart::MeasurementChart(const QString& title, double valueMinimum, double valueMaximum,
                                   QWidget* parent)
    : QCustomPlot(parent),
      scales_({valueMinimum, valueMaximum}),
      bottomLabels_(QSharedPointer<AxisLabels>::create(xAxis)),
      valueLabels_(QSharedPointer<AxisLabels>::create(yAxis)),
      legendMagnitude_(std::max(std::abs(valueMinimum), std::abs(valueMaximum))),
      mouse_(std::make_unique<ChartMouse>(this, scales_)),
      keys_(std::make_unique<ChartKeys>(scales_)),
      readout_(std::make_unique<ChartReadout>(*this, series_, scales_, separators_)) {
    // The plot area is see-through: it shows the panel's colour.
    setBackground(palette().window());
    // References are drawn behind the chart's own curves.
    addLayer(QStringLiteral("references"), layer(QStringLiteral("main")), QCustomPlot::limBelow);
    setAutoAddPlottableToLegend(false);
    layOut(title);
    setAccessibleName(title);
    styleAxes();
    setFocusPolicy(Qt::ClickFocus);
    setMouseTracking(true);  // for the readout

    redrawTimer_.setSingleShot(true);
    redrawTimer_.setInterval(redrawIntervalMs);
    connect(&redrawTimer_, &QTimer::timeout, this, [this] {
        if (isVisible())
            redrawNow();
    });
    applyScales();
}

void MeasurementChart::layOut(const QString& title) {
    // Where the font is missing, Qt substitutes the system's.
    QFont titleFont(QStringLiteral("Comic Sans MS"));
    titleFont.setPixelSize(16);
    titleFont.setBold(true);
    auto* titleText = new QCPTextElement(this, title, titleFont);
    titleText->setTextColor(Qt::black);

    // Title above; below it the plot area with the legend at its right.
    QCPAxisRect* plotArea = axisRect();
    plotLayout()->take(plotArea);
    plotArea->insetLayout()->take(legend);
    plotLayout()->simplify();
    plotLayout()->addElement(0, 0, titleText);
    auto* body = new QCPLayoutGrid;
    plotLayout()->addElement(1, 0, body);
    plotLayout()->setRowStretchFactor(0, 0.001);
    body->addElement(0, 0, plotArea);
    auto* side = new QCPLayoutGrid;
    body->addElement(0, 1, side);
    body->setColumnStretchFactor(1, 0.001);
    side->addElement(0, 0, legend);
    side->addElement(1, 0, new QCPLayoutElement(this));  // keeps the legend at the top
    side->setRowStretchFactor(0, 0.001);
    // The legend's top lines up with the plot area's.
    auto* tops = new QCPMarginGroup(this);
    plotArea->setMarginGroup(QCP::msTop, tops);
    side->setAutoMargins(QCP::msTop);
    side->setMarginGroup(QCP::msTop, tops);
    side->setMargins(QMargins(0, 0, 8, 0));

    legend->setVisible(true);
    legend->setIconSize(20, 10);
    legend->setBorderPen(QPen(Qt::black));
}

void MeasurementChart::styleAxes() {
    // The two far axes only draw the frame.
    for (QCPAxis* frame : {xAxis2, yAxis2}) {
        frame->setVisible(true);
        frame->setTicks(false);
        frame->setTickLabels(false);
    }
    xAxis->setTicker(bottomLabels_);
    yAxis->setTicker(valueLabels_);
    for (QCPAxis* axis : {xAxis, yAxis}) {
        axis->setSubTicks(false);
        axis->setTickLength(0, 4);
        axis->grid()->setPen(QPen(Qt::gray, 0, Qt::DotLine));
        axis->grid()->setZeroLinePen(Qt::NoPen);
    }
}

void MeasurementChart::setReferences(const std::vector<ReferenceCurve>& references) {
    // The references' series are the last of series_, a legend row each.
    for (ReferenceLegendItem* row : referenceRows_) {
        legend->removeItem(row);
        removePlottable(series_.back());
        series_.pop_back();
    }
    referenceRows_.clear();
    for (const ReferenceCurve& reference : references) {
        auto* series = new LineSeries(xAxis, yAxis, reference.curve);
        series->setName(reference.name);
        series->setLayer(QStringLiteral("references"));
        series->setPen(QPen(reference.colour, 1, Qt::SolidLine));
        series->setAntialiased(false);
        series_.push_back(series);
        auto* row = new ReferenceLegendItem(legend, series);
        legend->addItem(row);
        referenceRows_.push_back(row);
    }
    applyScales();
}

int MeasurementChart::addSeries(const QString& name, const QColor& colour, const model::Curve* curve) {
    auto* series = new LineSeries(xAxis, yAxis, curve);
    series->setName(name);
    series->setPen(QPen(colour, 1, Qt::SolidLine));
    series->setAntialiased(false);
    auto* row = new LastValueLegendItem(legend, series);
    row->setSeparators(separators_);
    row->setLargestMagnitude(legendMagnitude_);
    legend->addItem(row);
    series_.push_back(series);
    legendRows_.push_back(row);
    applyScales();
    return static_cast<int>(series_.size()) - 1;
}

void MeasurementChart::pointsChanged() {
    widenLegend();
    if (scalesHeld_ > 0)
        scalesDue_ = true;
    else
        applyScales();
}

void MeasurementChart::pointsCleared() {
    applyScales();
    emit cleared();
}

MeasurementChart::ScalesMovedOnce::ScalesMovedOnce(MeasurementChart& chart) : chart_(chart) {
    ++chart_.scalesHeld_;
}

MeasurementChart::ScalesMovedOnce::~ScalesMovedOnce() {
    if (--chart_.scalesHeld_ > 0 || !chart_.scalesDue_)
        return;
    try {
        chart_.applyScales();
    } catch (const std::bad_alloc&) {
        // Still due: the next redraw moves them.
        chart_.scheduleRedraw();
    }
}

void MeasurementChart::setValueMaximum(double value) {
    const Limits before = scales_.value();
    scales_.setValueMaximum(value);
    if (scales_.value() != before) {
        fitLegendToValueLimits();
        applyScales();
    }
}

void MeasurementChart::setValueMinimum(double value) {
    const Limits before = scales_.value();
    scales_.setValueMinimum(value);
    if (scales_.value() != before) {
        fitLegendToValueLimits();
        applyScales();
    }
}

double MeasurementChart::valueMinimum() const { return scales_.value().minimum; }

double MeasurementChart::valueMaximum() const { return scales_.value().maximum; }

void MeasurementChart::setNumberSeparators(const NumberSeparators& separators) {
    separators_ = separators;
    bottomLabels_->setSeparators(separators_);
    valueLabels_->setSeparators(separators_);
    for (LastValueLegendItem* row : legendRows_)
        row->setSeparators(separators_);
    scheduleRedraw();
}

const model::Curve& MeasurementChart::points(int series) const { return series_.at(series)->points(); }

QString MeasurementChart::legendText(int series) const { return legendRows_.at(series)->text(); }

Limits MeasurementChart::pointsExtent() const {
    // Series are sorted by X, so each one's extent is its first and last point.
    std::optional<Limits> extent;
    for (const LineSeries* series : series_) {
        const model::Curve& points = series->points();
        if (points.empty())
            continue;
        const Limits own{points.x(0), points.x(points.size() - 1)};
        extent = extent ? widened(*extent, own) : own;
    }
    return extent.value_or(Limits{});
}

void MeasurementChart::widenLegend() {
    for (const LastValueLegendItem* row : legendRows_) {
        const model::Curve& points = row->series().points();
        if (!points.empty() && std::abs(points.y(points.size() - 1)) > legendMagnitude_)
            keepLegendRoomFor(std::abs(points.y(points.size() - 1)));
    }
}

void MeasurementChart::fitLegendToValueLimits() {
    const Limits value = scales_.value();
    double magnitude = std::max(std::abs(value.minimum), std::abs(value.maximum));
    for (const LastValueLegendItem* row : legendRows_)
        if (const model::Curve& points = row->series().points(); !points.empty())
            magnitude = std::max(magnitude, std::abs(points.y(points.size() - 1)));
    keepLegendRoomFor(magnitude);
}

void MeasurementChart::keepLegendRoomFor(double magnitude) {
    legendMagnitude_ = magnitude;
    for (LastValueLegendItem* row : legendRows_)
        row->setLargestMagnitude(magnitude);
}

void MeasurementChart::applyScales() {
    scalesDue_ = false;
    scales_.setPointsExtent(pointsExtent());
    // Zoomed or panned axes are labelled down to the finest step.
    const auto steps = [](bool moved) { return moved ? LabelSteps::fromFinest : LabelSteps::fromOne; };
    const Limits bottom = showLimits(xAxis, *bottomLabels_, scales_.bottom(), steps(scales_.bottomMoved()));
    const Limits value = showLimits(yAxis, *valueLabels_, scales_.value(), steps(scales_.valueMoved()));
    for (LineSeries* series : series_)
        series->pinTo(commonValue(bottom), commonValue(value));
    scheduleRedraw();
}

void MeasurementChart::scheduleRedraw() {
    redrawPending_ = true;
    if (!redrawTimer_.isActive())
        redrawTimer_.start();
}

template <class Draw>
bool MeasurementChart::drawSurvivingOutOfMemory(const Draw& draw) {
    try {
        draw();
    } catch (const std::bad_alloc&) {
        if (!lastDrawFailed_) {
            lastDrawFailed_ = true;
            emit outOfMemory();
        }
        return false;
    }
    return true;
}

void MeasurementChart::redrawNow() {
    redrawTimer_.stop();
    redrawPending_ = false;
    const bool drawn = drawSurvivingOutOfMemory([this] {
        if (scalesDue_)
            applyScales();
        // The chart's own picture, drawn as an image of it would be: a
        // replot that ran out of memory would leave QCustomPlot refusing to
        // replot again, and a buffer of its own busy.
        const qreal ratio = devicePixelRatioF();
        const QSize pixels = (QSizeF(size()) * ratio).toSize();
        if (frame_.size() != pixels || frame_.devicePixelRatio() != ratio) {
            frame_ = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
            if (frame_.isNull())
                throw std::bad_alloc();
            frame_.setDevicePixelRatio(ratio);
        }
        // Laid out as settleLayout() does, drawn at each pass: the whole
        // plot into one painter, as toPainter() draws it but keeping the
        // labels' cache, which toPainter() turns off for every pass.
        for (int pass = 0; pass < 3; ++pass) {
            QCPPainter painter(&frame_);
            painter.fillRect(rect(), palette().window());
            draw(&painter);
            if (bottomLabels_->fitAxisLength() && valueLabels_->fitAxisLength())
                break;
        }
        readout_->refresh();
    });
    // Painting what was drawn may succeed between failing redraws: only a
    // redraw ends the failure.
    if (drawn) {
        lastDrawFailed_ = false;
        update();
        emit redrawn();
    } else {
        redrawPending_ = true;
    }
}

void MeasurementChart::settleLayout() {
    // The labels are chosen for the axis lengths of the previous layout.
    // When the layout changes those lengths, another pass settles them: a
    // third one at most, when the value labels' new width moved the bottom
    // axis.
    for (int pass = 0; pass < 3; ++pass) {
        updateLayout();
        if (bottomLabels_->fitAxisLength() && valueLabels_->fitAxisLength())
            break;
    }
}

void MeasurementChart::layOutFor(QSize size) {
    const QRect shown = viewport();
    setViewport(QRect(QPoint(), size));
    settleLayout();
    setViewport(shown);
    // Back to the labels for the screen's size, drawn at the next redraw.
    if (size != shown.size())
        scheduleRedraw();
}

PlotEdges MeasurementChart::plotEdgesAt(QSize size) {
    layOutFor(size);
    const QRect area = axisRect()->rect();
    return {area.left(), area.right()};
}

void MeasurementChart::drawInto(QCPPainter& painter, QSize size, std::optional<PlotEdges> edges) {
    QCPAxisRect* area = axisRect();
    if (edges) {
        // Margins around the plot area within its cell of the layout: the
        // cell's edges do not move with them.
        layOutFor(size);
        const QRect cell = area->outerRect();
        area->setAutoMargins(QCP::msTop | QCP::msBottom);
        area->setMargins(QMargins(edges->left - cell.left(), 0, cell.right() - edges->right, 0));
    }
    layOutFor(size);
    toPainter(&painter, size.width(), size.height());
    if (edges) {
        area->setAutoMargins(QCP::msAll);
        scheduleRedraw();
    }
}

void MeasurementChart::setReadout(std::vector<ReadoutLine> lines) {
    readout_->setLines(std::move(lines));
    readout_->refresh();
}

void MeasurementChart::setReadoutNote(std::function<QString()> note) { readout_->setNote(std::move(note)); }

QString MeasurementChart::readoutText(QPoint position) const { return readout_->textAt(position); }

void MeasurementChart::restoreScales() {
    if (!scales_.zoomedOrPanned())
        return;
    scales_.restore();
    applyScales();
    readout_->refresh();
}

void MeasurementChart::setCursors(ChartCursors* cursors) {
    cursors_ = cursors;
    cursorLayer_ = new CursorLayer(*this, series_, *cursors, separators_);
    cursorInput_ = std::make_unique<CursorInput>(*this, *cursors, *cursorLayer_);
    connect(cursors, &ChartCursors::changed, this, [this] {
        scheduleRedraw();
        readout_->refresh();
    });
    for (const auto& [key, cursor] :
         {std::pair{Qt::Key_A, ChartCursors::Cursor::A}, std::pair{Qt::Key_B, ChartCursors::Cursor::B}}) {
        // Wherever the focus is in the window: the mouse points, not the focus.
        connect(new QShortcut(QKeySequence(key), this), &QShortcut::activated, this, [this, cursor] {
            if (const std::optional<double> sample = readoutSample())
                cursors_->set(cursor, *sample);
        });
    }
}

std::optional<double> MeasurementChart::sampleAt(QPoint position) const {
    return readout_->sampleAt(position);
}

std::optional<double> MeasurementChart::readoutSample() const { return readout_->sample(); }

QString MeasurementChart::measurementText() const {
    // Ungrouped and exact, so that a spreadsheet takes every cell as the number.
    return cursors_ && cursors_->anySet()
               ? tabSeparated(measurementTable(*cursors_, separators_, TableNumbers::exact).rows)
               : QString();
}

void MeasurementChart::setTimeAxis(std::optional<double> readingsASecond) {
    if (bottomLabels_->time() == readingsASecond)
        return;
    bottomLabels_->setTime(readingsASecond);
    scheduleRedraw();
}

void MeasurementChart::setStatusLine(const QString& text) {
    if (!statusLine_) {
        if (text.isEmpty())
            return;
        statusLine_ = new StatusLine(*this, series_,
                                     [this] { return cursorLayer_ ? cursorLayer_->boxRect() : QRect(); });
    }
    if (statusLine_->text() == text)
        return;
    statusLine_->setText(text);
    scheduleRedraw();
}

void MeasurementChart::setAlarms(const model::AlarmWatch* alarms) {
    if (!alarmLayer_) {
        if (!alarms)
            return;
        // Behind the references and the curves, over the grid.
        addLayer(QStringLiteral("alarms"), layer(QStringLiteral("references")), QCustomPlot::limBelow);
        alarmLayer_ = new AlarmLayer(*this);
    }
    alarmLayer_->setAlarms(alarms);
    scheduleRedraw();
}

void MeasurementChart::showEvent(QShowEvent* event) {
    QCustomPlot::showEvent(event);
    if (redrawPending_)
        redrawNow();
}

void MeasurementChart::hideEvent(QHideEvent* event) {
    QCustomPlot::hideEvent(event);
    readout_->follow(std::nullopt);
}

void MeasurementChart::resizeEvent(QResizeEvent* event) {
    // Not QCustomPlot's, which replots into buffers the chart does not show.
    setViewport(rect());
    QWidget::resizeEvent(event);
    scheduleRedraw();
}

void MeasurementChart::paintEvent(QPaintEvent*) {
    drawSurvivingOutOfMemory([this] {
        QPainter painter(this);
        if (frame_.isNull())
            painter.fillRect(rect(), palette().window());
        else
            painter.drawImage(QPoint(), frame_);
        // Over the drawn chart, so that following the mouse redraws nothing.
        readout_->paint(painter);
        // Its keys act only while it has the focus, so it shows when it has.
        if (hasFocus()) {
            painter.setPen(QPen(palette().color(QPalette::Highlight), 1, Qt::DotLine));
            painter.drawRect(rect().adjusted(1, 1, -2, -2));
        }
    });
}

void MeasurementChart::focusInEvent(QFocusEvent* event) {
    QCustomPlot::focusInEvent(event);
    update();
}

void MeasurementChart::focusOutEvent(QFocusEvent* event) {
    QCustomPlot::focusOutEvent(event);
    update();
}

void MeasurementChart::mousePressEvent(QMouseEvent* event) {
    readout_->follow(std::nullopt);
    if (cursorInput_ && cursorInput_->press(*event))
        return;
    mouse_->press(*event, axisRect()->rect());
}

void MeasurementChart::mouseMoveEvent(QMouseEvent* event) {
    if (cursorInput_ && cursorInput_->move(*event))
        return;
    if (event->buttons() != Qt::NoButton)
        readout_->follow(std::nullopt);  // not while dragging
    else
        readout_->follow(event->position().toPoint());
    if (mouse_->move(*event))
        applyScales();
}

void MeasurementChart::mouseReleaseEvent(QMouseEvent* event) {
    if (cursorInput_ && cursorInput_->release(*event)) {
        if (event->buttons() == Qt::NoButton)
            readout_->follow(event->position().toPoint());
        return;
    }
    if (mouse_->release(*event))
        applyScales();
    if (event->buttons() == Qt::NoButton)
        readout_->follow(event->position().toPoint());
}

void MeasurementChart::leaveEvent(QEvent* event) {
    QCustomPlot::leaveEvent(event);
    readout_->follow(std::nullopt);
}

void MeasurementChart::wheelEvent(QWheelEvent* event) {
    if (mouse_->wheel(*event, axisRect()->rect())) {
        applyScales();
        readout_->refresh();
    }
}

void MeasurementChart::keyPressEvent(QKeyEvent* event) {
    if (cursorInput_ && cursorInput_->key(*event))
        return;
    if (keys_->press(*event)) {
        applyScales();
        readout_->refresh();
    }
}

MeasurementChart::~MeasurementChart() = default;

}  // namespace chart
