// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QCommandLineOption>
#include <QList>

// Every option membaca takes, with the text --help gives it.
struct CommandLineOptions {
    // The long name stands last. Messages that need an option's name take the first or the last of
    // its names, which are the same for options with a single one.
    QCommandLineOption help{{QStringLiteral("h"), QStringLiteral("help")},
                            QStringLiteral("Shows this help.")};
    QCommandLineOption version{{QStringLiteral("v"), QStringLiteral("version")},
                               QStringLiteral("Shows the version.")};
    // Without a value name an option is a flag: the parser takes no argument for it, and
    // requireValues passes over it.
    QCommandLineOption follow{QStringLiteral("follow"),
                              QStringLiteral("Keeps following FILE once loaded: readings appended to it are "
                                             "plotted as they arrive (\"Follow file\" in the window).")};
    // The last argument makes the option take a value, and is also the word in "IMAGE is missing
    // after --export.".
    QCommandLineOption exportImage{
        QStringLiteral("export"),
        QStringLiteral("Writes both charts of FILE, Voltage above Degree, into IMAGE (.png, .jpg, .jpeg, "
                       ".pdf or .svg) without opening a window."),
        QStringLiteral("IMAGE")};
    // The sizes in the text are fixed words, while writeImageOf doubles the charts' actual sizes:
    // 1042x500 stands for a chart of 521x250. A change to the charts needs a change here.
    QCommandLineOption size{QStringLiteral("size"),
                            QStringLiteral("Each chart's size in the image (default: twice its size in the "
                                           "window, 1042x500 and 1026x594)."),
                            QStringLiteral("WxH")};
    // A lone dash gets through requireValues because no option has an empty name.
    QCommandLineOption exportCsv{
        QStringLiteral("export-csv"),
        QStringLiteral("Writes every reading of FILE as sample,volts,degrees into CSV (- for standard "
                       "output) without opening a window."),
        QStringLiteral("CSV")};
    // Also changes the meaning of --alarm-after, which counts samples when no rate is given.
    QCommandLineOption rate{QStringLiteral("rate"),
                            QStringLiteral("Readings a second: the readout, the cursors' measurement and CSV "
                                           "exports also give time (\"Sample rate…\" in the window)."),
                            QStringLiteral("HZ")};
    // Numbers here use a point for decimals whatever the user's regional settings, since the comma
    // separates A from B.
    QCommandLineOption cursors{QStringLiteral("cursors"),
                               QStringLiteral("Draws cursors A and B at those samples, with their "
                                              "measurement, into the IMAGE of --export."),
                               QStringLiteral("A,B")};
    // May be given without --to, and the other way round; the missing end is then open.
    QCommandLineOption from{QStringLiteral("from"),
                            QStringLiteral("The CSV of --export-csv starts at sample A."),
                            QStringLiteral("A")};
    QCommandLineOption to{QStringLiteral("to"), QStringLiteral("The CSV of --export-csv ends at sample B."),
                          QStringLiteral("B")};
    // The switch for the seven options after it, down to the one for carriage returns: each is
    // refused without it.
    QCommandLineOption serial{QStringLiteral("serial"),
                              QStringLiteral("Records the device on the serial port PORT (ttyUSB0 or "
                                             "/dev/ttyUSB0) into --record FILE, following it as it grows."),
                              QStringLiteral("PORT")};
    QCommandLineOption baud{QStringLiteral("baud"), QStringLiteral("The port's baud rate (default 115200)."),
                            QStringLiteral("N")};
    // Required with --serial, though a parser cannot express that; recordingOf checks it.
    QCommandLineOption record{
        QStringLiteral("record"),
        QStringLiteral("The new sample file the device is recorded into; an existing file is refused."),
        QStringLiteral("FILE")};
    // Bound to --range: one without the other is refused. The text is passed on as typed.
    QCommandLineOption lowest{QStringLiteral("lowest"),
                              QStringLiteral("With --range, for a device that sends no header: the lowest "
                                             "point written as the file's first line."),
                              QStringLiteral("L")};
    QCommandLineOption range{QStringLiteral("range"),
                             QStringLiteral("With --lowest: the range written as the file's second line."),
                             QStringLiteral("R")};
    // Excludes --cr, since bytes that are readings have no line ends.
    QCommandLineOption raw{
        QStringLiteral("raw"),
        QStringLiteral("Every byte the device sends is one reading, recorded as a line of its "
                       "decimal value (needs --lowest and --range).")};
    QCommandLineOption reconnect{
        QStringLiteral("reconnect"),
        QStringLiteral("When the device goes away, waits for PORT to return and records on into FILE.")};
    // Typed as --cr although the member is named in full; messages use the typed name.
    QCommandLineOption carriageReturns{
        QStringLiteral("cr"),
        QStringLiteral(
            "The device ends its lines with CR alone: each CR is recorded as LF (not with --raw).")};
    QCommandLineOption timeAxis{
        QStringLiteral("time-axis"),
        QStringLiteral(
            "Labels the sample axes of --export's IMAGE in time at --rate (\"Time axis\" in the window).")};

    // The one option whose repeats are all used, through values(). The number in the text must
    // agree with model::References::most, which sets the limit.
    QCommandLineOption compare{
        QStringLiteral("compare"),
        QStringLiteral("Draws the curves of the sample file FILE, numbered from sample 0, beside FILE's, "
                       "and adds them to the readout, the cursors' measurement and CSV exports "
                       "(\"Compare with file…\" in the window); up to four times."),
        QStringLiteral("FILE")};

    // The exit code 3 comes from runHeadlessExport and lets a script tell an alarm from success
    // (0) and from failure (1 or 2).
    QCommandLineOption alarms{
        QStringLiteral("alarms"),
        QStringLiteral("Prints the excursions of FILE's degrees beyond the alarm's limits as CSV "
                       "(from,to,samples,seconds,extreme) without opening a window; exits with 3 when "
                       "there are any.")};
    // A negative limit such as -5 is accepted as a value, because no option is named 5.
    QCommandLineOption alarmAbove{QStringLiteral("alarm-above"),
                                  QStringLiteral("An alarm when the degrees rise above C (\"Alarm…\" in "
                                                 "the window); drawn into --export's IMAGE."),
                                  QStringLiteral("C")};
    // When both limits are given, this one must be strictly lower than the other.
    QCommandLineOption alarmBelow{QStringLiteral("alarm-below"),
                                  QStringLiteral("An alarm when the degrees fall below C."),
                                  QStringLiteral("C")};
    // Turned into samples while parsing: 3 at 50 readings a second is stored as 150. Refused
    // unless a limit is given with it.
    QCommandLineOption alarmAfter{
        QStringLiteral("alarm-after"),
        QStringLiteral("Only once beyond a limit for this long: seconds at --rate, else samples "
                       "(default 0)."),
        QStringLiteral("SECONDS")};

    // The parser and requireValues see just what is listed here, so a new member must be added or
    // it is unknown on the command line. The order is that of the help text. The options are
    // returned as copies.
    QList<QCommandLineOption> all() const {
        return {help,     version, follow, exportImage, size,       exportCsv,
                rate,     cursors, from,   to,          serial,     baud,
                record,   lowest,  range,  raw,         reconnect,  carriageReturns,
                timeAxis, compare, alarms, alarmAbove,  alarmBelow, alarmAfter};
    }
};
