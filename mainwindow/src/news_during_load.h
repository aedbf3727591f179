// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <functional>
#include <optional>

#include <QString>

// What a recording or the followed file tells the window. A Load lets the
// window handle events while it reads its own file, so news that comes then
// is kept and acted on once the Load is done: it may tell of bytes the Load
// did not read, and a second Load may not start inside the first.
class NewsDuringLoad {
public:
    enum class News {
        RecordingStarted,  // a recording's file is ready to be loaded and followed
        FileChanged,       // the followed file grew
        RecordingEnded,    // a recording's file is complete
    };
    using Act = std::function<void(News, const QString& file)>;

    // `loading` tells whether a Load runs; `act` acts on a piece of news.
    NewsDuringLoad(std::function<bool()> loading, Act act)
        : loading_(std::move(loading)), act_(std::move(act)) {}

    // Acts on `news` (of `file`, for a recording) at once, or keeps it while
    // a Load runs: the latest of each kind.
    void arrive(News news, const QString& file = {});

    // The Load is done: acts on what was kept, in the order things happen to
    // a recording's file (loaded, grown, ended), and forgets it.
    void loadDone();

private:
    std::function<bool()> loading_;
    Act act_;
    std::optional<QString> started_;
    bool changed_ = false;
    std::optional<QString> ended_;
};
