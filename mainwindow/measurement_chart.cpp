/*
 * Draws line series under a title, over a value axis whose limits the caller sets and an X axis
 * that fits itself to the points. Adding a series returns its index, which the calls that append
 * or clear points take. Each change asks for a repaint.
 */
#include "mainwindow/measurement_chart.h"

#include "measurement/failure.h"

MeasurementChart::MeasurementChart(const QString& title, double valueMinimum,
                                   double valueMaximum, QWidget* parent)
    : QCustomPlot(parent) {
    plotLayout()->insertRow(0);
    plotLayout()->addElement(0, 0, new QCPTextElement(this, title));
    yAxis->setRange(valueMinimum, valueMaximum);
}

int MeasurementChart::addSeries(const QString& name, const QColor& colour) {
    QCPGraph* graph = addGraph();
    graph->setName(name);
    graph->setPen(QPen(colour));
    return graphCount() - 1;
}

void MeasurementChart::appendPoint(int series, double x, double y) {
    graph(series)->addData(x, y);
    xAxis->rescale();
    update();
}

void MeasurementChart::clearPoints(int series) {
    graph(series)->data()->clear();
    update();
}

void MeasurementChart::setValueMaximum(double value) {
    // Checked before the axis changes, so a refused limit leaves it as it was. Moving from 0..5 to
    // 10..15 therefore takes the maximum first.
    if (value < valueMinimum())
        throw measurement::Failure("Axis Maximum Value must be >= Minimum");
    yAxis->setRangeUpper(value);
    update();
}

void MeasurementChart::setValueMinimum(double value) {
    if (value > valueMaximum())
        throw measurement::Failure("Axis Minimum Value must be <= Maximum");
    yAxis->setRangeLower(value);
    update();
}

double MeasurementChart::valueMinimum() const { return yAxis->range().lower; }

double MeasurementChart::valueMaximum() const { return yAxis->range().upper; }

void MeasurementChart::setNumberSeparators(QChar, QChar) {}
