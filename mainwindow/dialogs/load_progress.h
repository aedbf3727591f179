// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "job_progress.h"
#include "measurement/plot_view.h"

class QWidget;

// Progress of a Load, for as long as the object lives: a JobProgress whose
// dialog, "LoadProgress", shows the share of the file read (0 to 100 %) and
// counts the readings plotted.
class LoadProgress {
public:
    explicit LoadProgress(QWidget* window) : job_(window, QStringLiteral("LoadProgress")) {}

    // The file has been chosen: the moment of quiet counts from now, or else
    // from the first call of keepGoing.
    void start() { job_.start(); }

    // Called between batches of plotted readings; false once the user has
    // cancelled.
    bool keepGoing(const measurement::PlotView::PlotProgress& progress);

private:
    JobProgress job_;
};
