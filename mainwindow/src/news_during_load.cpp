// SPDX-License-Identifier: GPL-3.0-or-later

#include "news_during_load.h"

#include <utility>

void NewsDuringLoad::arrive(News news, const QString& file) {
    if (!loading_()) {
        act_(news, file);
        return;
    }
    switch (news) {
    case News::RecordingStarted:
        started_ = file;
        break;
    case News::FileChanged:
        changed_ = true;
        break;
    case News::RecordingEnded:
        ended_ = file;
        break;
    }
}

// Each act may start a Load of its own, which keeps its news afresh.
void NewsDuringLoad::loadDone() {
    if (const auto started = std::exchange(started_, std::nullopt))
        arrive(News::RecordingStarted, *started);
    if (std::exchange(changed_, false))
        arrive(News::FileChanged);
    if (const auto ended = std::exchange(ended_, std::nullopt))
        arrive(News::RecordingEnded, *ended);
}
