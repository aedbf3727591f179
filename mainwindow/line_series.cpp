#include "mainwindow/line_series.h"

#include <algorithm>

LineSeries::LineSeries(QCPAxis* keyAxis, QCPAxis* valueAxis) : QCPGraph(keyAxis, valueAxis) {}

void LineSeries::insertPoint(double x, double y) {
    QCPGraphDataContainer& points = *data();
    const QCPGraphData point(x, y);
    if (points.isEmpty() || x >= (points.constEnd() - 1)->key) {
        points.add(point);  // appends
        return;
    }
    // The container's own insert goes before equal keys; instead grow it at
    // the end (a copy of the last point appends) and move up the points of
    // greater X.
    const QCPGraphData last = *(points.constEnd() - 1);
    points.add(last);
    const auto position = std::upper_bound(points.begin(), points.end() - 1, point,
                                           qcpLessThanSortKey<QCPGraphData>);
    std::move_backward(position, points.end() - 1, points.end());
    *position = point;
}

void LineSeries::removePoints() {
    // clear() would keep the capacity.
    setData(QSharedPointer<QCPGraphDataContainer>::create());
}

void LineSeries::pinTo(std::optional<double> key, std::optional<double> value) {
    pinnedKey_ = key;
    pinnedValue_ = value;
}

void LineSeries::getOptimizedLineData(QVector<QCPGraphData>* lineData,
                                      const QCPGraphDataContainer::const_iterator& begin,
                                      const QCPGraphDataContainer::const_iterator& end) const {
    QCPGraph::getOptimizedLineData(lineData, begin, end);
    if (!pinnedKey_ && !pinnedValue_)
        return;
    for (QCPGraphData& point : *lineData) {
        point.key = pinnedKey_.value_or(point.key);
        point.value = pinnedValue_.value_or(point.value);
    }
}
