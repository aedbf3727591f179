// SPDX-License-Identifier: GPL-3.0-or-later

#include "export_progress.h"

ExportProgress::ExportProgress(QWidget* window) : job_(window, QStringLiteral("ExportProgress")) {
    job_.start();
}

bool ExportProgress::keepGoing(double share) {
    // The conversion cuts off decimals, so 0.999 shows 99 and only a full share shows 100.
    return job_.keepGoing(qBound(0, int(share * 100), 100), QStringLiteral("Exporting data\u2026"));
}
