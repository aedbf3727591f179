#pragma once

#include <optional>
#include <span>

#include <QLineF>
#include <QVector>

#include <qcustomplot.h>

#include "mainwindow/chart/point_store.h"

namespace chart {

// A chart's line series: points kept in ascending X (in a PointStore), drawn
// as a 1-pixel line from point to point, clipped to the plot area. Where the
// points outnumber the pixel columns, each column draws the span of its points
// joined to its neighbours, which is what drawing every point would give, so a
// redraw costs time in proportion to the pixels rather than the points. It can
// draw every point at one key or one value, which is how an axis with equal
// limits shows them: at its middle.
//
// It stays a QCPGraph so that the chart lists it among its graphs, but its
// points are not in QCPGraph::data(), which stays empty: read them through
// points(). The key axis is taken to run from left to right.
class LineSeries : public QCPGraph {
public:
    LineSeries(QCPAxis* keyAxis, QCPAxis* valueAxis);

    const PointStore& points() const { return points_; }
    int dataCount() const override { return static_cast<int>(points_.size()); }

    // See PointStore::append() and appendTabulatedRun().
    void appendPoint(double x, double y) { points_.append(x, y); }
    void appendTabulatedPoints(double firstX, const LowByteTable& yOfLowByte, LowByteRun lowBytes) {
        points_.appendTabulatedRun(firstX, yOfLowByte, lowBytes);
    }
    // Removes every point and releases their storage.
    void clearPoints() { points_.clear(); }

    // Draws every point at `key` and/or `value`; nullopt draws it where it is.
    void pinTo(std::optional<double> key, std::optional<double> value);

    QCPRange getKeyRange(bool& foundRange, QCP::SignDomain inSignDomain = QCP::sdBoth) const override;
    QCPRange getValueRange(bool& foundRange, QCP::SignDomain inSignDomain = QCP::sdBoth,
                           const QCPRange& inKeyRange = QCPRange()) const override;
    // Not offered: it would read QCPGraph's own, empty, data.
    QCPPlottableInterface1D* interface1D() override { return nullptr; }

protected:
    void draw(QCPPainter* painter) override;

private:
    double keyPixel(double x) const;
    double valuePixel(double y) const;
    // Segments joining the points [from, to) one by one.
    void addPointToPoint(std::size_t from, std::size_t to, QVector<QLineF>& lines) const;
    // Segments for the points [first, end), in view and denser than the
    // columns, joined to their neighbours outside the view.
    void addColumns(std::size_t first, std::size_t end, QVector<QLineF>& lines) const;

    PointStore points_;
    std::optional<double> pinnedKey_;
    std::optional<double> pinnedValue_;
};

}  // namespace chart
