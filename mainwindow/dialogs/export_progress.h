// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "job_progress.h"

class QWidget;

// Progress of an export of data, for as long as the object lives: a
// JobProgress whose dialog, "ExportProgress", shows the share written (0 to
// 100 %). The moment of quiet counts from the object's creation.
class ExportProgress {
public:
    explicit ExportProgress(QWidget* window);

    // Called between batches of lines with the share written, 0 to 1; false
    // once the user has cancelled.
    bool keepGoing(double share);

private:
    JobProgress job_;
};
