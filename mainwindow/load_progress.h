#pragma once

#include <cstddef>

#include <QElapsedTimer>
#include <QPointer>

class QProgressDialog;
class QWidget;

// Progress of a long Load: once plotting a file has taken longer than a moment,
// a modal dialog counts the readings and offers Cancel, and the window keeps
// painting meanwhile.
class LoadProgress {
public:
    explicit LoadProgress(QWidget* window) : window_(window) {}
    ~LoadProgress();

    // A Load starts now.
    void restart();

    // Called between batches of plotted readings: shows or updates the dialog
    // when due and lets the window paint. False once the user has cancelled.
    bool keepGoing(std::size_t readingsPlotted);

    // The Load has ended, however: the dialog goes.
    void finish();

private:
    QWidget* window_;
    QElapsedTimer sinceStart_;
    QPointer<QProgressDialog> dialog_;
};
