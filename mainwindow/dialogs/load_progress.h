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

    // Called between batches of plotted readings; the moment of quiet counts
    // from the first call. False once the user has cancelled.
    bool keepGoing(const measurement::PlotView::PlotProgress& progress);

private:
    JobProgress job_;
};
