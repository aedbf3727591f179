#pragma once

#include <optional>

#include <qcustomplot.h>

// A chart's line series: points kept in ascending X, drawn as a line from
// point to point. It can draw every point at one key or one value, which is
// how an axis with equal limits shows them: at its middle.
class LineSeries : public QCPGraph {
public:
    LineSeries(QCPAxis* keyAxis, QCPAxis* valueAxis);

    // After all points of equal X; constant time (amortised) at the end,
    // linear in the points that move up elsewhere.
    void insertPoint(double x, double y);
    // Removes every point and releases their storage.
    void removePoints();

    // Draws every point at `key` and/or `value`; nullopt draws it where it is.
    void pinTo(std::optional<double> key, std::optional<double> value);

protected:
    void getOptimizedLineData(QVector<QCPGraphData>* lineData,
                              const QCPGraphDataContainer::const_iterator& begin,
                              const QCPGraphDataContainer::const_iterator& end) const override;

private:
    std::optional<double> pinnedKey_;
    std::optional<double> pinnedValue_;
};
