// SPDX-License-Identifier: GPL-3.0-or-later

#include "load_progress.h"

#include <algorithm>
#include <cstdint>
#include <optional>

bool LoadProgress::keepGoing(const measurement::PlotView::PlotProgress& progress) {
    // A file whose size the system does not tell (as in /proc) shows a busy bar.
    std::optional<int> percent;
    if (progress.fileBytes > 0)
        percent = int(std::min<std::uint64_t>(progress.bytesRead * 100 / progress.fileBytes, 100));
    return job_.keepGoing(percent, QStringLiteral("%L1 readings").arg(qulonglong(progress.readings)));
}
