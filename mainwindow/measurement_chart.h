#pragma once

#include <QColor>
#include <QString>

#include <qcustomplot.h>

// One chart of the window: a one-line title, a fixed value (left) axis, an
// automatic X (bottom) axis following the points, line series and a legend
// showing each series' last value.
class MeasurementChart : public QCustomPlot {
    Q_OBJECT
public:
    MeasurementChart(const QString& title, double valueMinimum, double valueMaximum,
                     QWidget* parent = nullptr);

    // Adds a line series drawn in `colour`; returns its index, counting from 0
    // in the order of adding.
    int addSeries(const QString& name, const QColor& colour);

    // Keeps the series in ascending X; a point whose X equals existing points
    // goes after them. Only marks the chart for redrawing.
    void appendPoint(int series, double x, double y);

    // Removes every point of the series. Only marks the chart for redrawing.
    void clearPoints(int series);

    // The value axis' limits. Throws measurement::Failure
    // "Axis Maximum Value must be >= Minimum" / "Axis Minimum Value must be <= Maximum"
    // when the new limit would cross the other one; equal is accepted.
    void setValueMaximum(double value);
    void setValueMinimum(double value);
    double valueMinimum() const;
    double valueMaximum() const;

    // Separators for the axis labels and the legend ("#,##0.###"); the window
    // passes the user's, at start and whenever the system's locale changes.
    void setNumberSeparators(QChar decimal, QChar thousands);
};
