// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <optional>
#include <stdexcept>
#include <utility>

#include <QSize>
#include <QString>
#include <QStringList>

#include "device/recording_request.h"
#include "model/alarm.h"

// A number given on the command line, and its text as typed, which messages
// about it quote (a value such as 99999999999999999999 is not what it reads as).
struct TypedNumber {
    double value;
    QString typed;
};

// What membaca was asked to do on its command line.
struct CommandLine {
    enum class Action {
        Window,       // the window, loading `file` at start unless it is empty
        ExportImage,  // both charts of `file` into the image `output`, without a window
        ExportCsv,    // the readings of `file` into the CSV file `output`, without a window
        Alarms,       // the excursions of `file` beyond `alarms` as CSV on standard output, no window
        Help,
        Version,
    };
    Action action = Action::Window;
    QString file;
    QString output;
    std::optional<QSize> size;  // each chart's size in an exported image, when given
    bool follow = false;        // the window follows `file` once loaded
    // The window records the device into a new file and follows it.
    std::optional<device::RecordingRequest> recording;
    std::optional<double> rate;                                  // readings a second, when given
    std::optional<std::pair<TypedNumber, TypedNumber>> cursors;  // A and B drawn into the image
    std::optional<TypedNumber> from;  // the first and last sample of an exported CSV
    std::optional<TypedNumber> to;
    QStringList compare;    // files drawn beside `file`'s curves, at most four
    bool timeAxis = false;  // the image's sample axes in time at `rate`
    // Limits on the degrees, their delay in samples, when given.
    std::optional<model::AlarmLimits> alarms;
};

// A command line that asks for nothing membaca does; what() says what is wrong.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// `arguments` are those after the program's name. Options are --follow (with
// the window's FILE only), --export IMAGE,
// --size WxH (with --export only; 1 to 10000 pixels a side), --export-csv CSV,
// --rate HZ (a positive number, at least chart::ChartCursors::lowestRate), --cursors A,B (with --export only;
// B not before A), --from A and --to B (with --export-csv only; B not before A), -h/--help and -v/--version;
// --serial PORT with --record FILE (and optionally --baud N, a whole number from 1 to 2147483647; --lowest L
// with --range R; --raw, which needs them; --cr, not with --raw; --reconnect), the window's and without FILE;
// --time-axis (with --export and --rate); --alarm-above C and --alarm-below C (below under above)
// with --alarm-after SECONDS (samples without --rate; 0 or more), with the window, --export and
// --alarms, which needs a limit; single-dash words are read as long
// options, so Qt's own (-style, -reverse...) are unknown. The exports take exactly one FILE, the window at
// most one; IMAGE must end in .png, .jpg, .jpeg, .pdf or .svg, and no name may be empty. Throws UsageError
// otherwise; an unknown option is quoted as typed ("Unknown option '--frobnicate'."), and a value forgotten
// before the next option is named ("PORT is missing after --serial.").
CommandLine parseCommandLine(const QStringList& arguments);

// The lines of usage, what --help starts with; the text of --help (the usage,
// then the options) and of --version.
QString usageText();
QString helpText();
QString versionText();

// What a wrong command line prints: "membaca: <what is wrong>", the usage and
// "See membaca --help.", each on a line.
QString usageErrorText(const UsageError& error);
