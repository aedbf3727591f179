// SPDX-License-Identifier: GPL-3.0-or-later

#include "command_line.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include <QCommandLineParser>
#include <QRegularExpression>

#include "chart/chart_cursors.h"
#include "command_line_options.h"
#include "export/chart_image.h"
#include "model/references.h"

namespace {

// Turns the arguments after the program's name into one CommandLine, and writes the usage, help,
// version and error texts. parseCommandLine lets Qt split the arguments, settles the action first,
// and then hands the parser to helpers that read the numbers, the alarm limits and the serial
// options. The order matters: those helpers check the action already chosen, and the alarm delay
// is computed from the rate read before it. Whatever does not fit together is thrown as
// UsageError, whose text usageErrorText wraps for printing. The help text is built from the same
// option list as the parsing.
constexpr int largestSide = 10000;

// Shared by parseCommandLine and helpText, so an option cannot be parsed without being listed in
// the help, or the reverse.
void describe(QCommandLineParser& parser, const CommandLineOptions& options) {
    // Without this mode Qt would read -rate as the short options r, a, t and e; with it, -rate
    // means --rate.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.setApplicationDescription(
        QStringLiteral("Shows the readings of a measuring device as volts and degrees by sample number."));
    parser.addOptions(options.all());
    parser.addPositionalArgument(QStringLiteral("FILE"),
                                 QStringLiteral("A sample file, loaded as \"Load\" does with \"don't "
                                                "simulate\" checked."),
                                 QStringLiteral("[FILE]"));
}

QSize sizeOf(const QString& text) {
    // Nine digits at most keep toInt() from overflowing: 999999999 still fits an int. Signs and
    // spaces inside the text do not match.
    static const QRegularExpression pattern(QStringLiteral("^([0-9]{1,9})x([0-9]{1,9})$"));
    const QRegularExpressionMatch match = pattern.match(text);
    // A text that does not match gives QSize(), which is -1 by -1, so the range check below
    // refuses it with the same message as 0x600 or 10001x500.
    const QSize size =
        match.hasMatch() ? QSize(match.captured(1).toInt(), match.captured(2).toInt()) : QSize();
    if (size.width() < 1 || size.height() < 1 || size.width() > largestSide || size.height() > largestSide)
        throw UsageError(QStringLiteral("--size takes WxH, each from 1 to %1 pixels, not '%2'.")
                             .arg(largestSide)
                             .arg(text)
                             .toStdString());
    return size;
}

// A finite number in the C locale's notation.
double numberOf(const QString& option, const QString& text) {
    // Surrounding blanks are dropped, so the B of "1, 5" reads as 5. An empty text leaves ok
    // false.
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(value))
        throw UsageError(QStringLiteral("%1 takes a number, not '%2'.").arg(option, text).toStdString());
    return value;
}

// Keeps the text beside the value, so that a later range error can quote what was typed rather
// than a rounded double.
TypedNumber typedNumberOf(const QString& option, const QString& text) {
    return {numberOf(option, text), text};
}

// Reads the rate, cursors, CSV range and time axis into `line`. The action must be set before the
// call, since three of the four are tied to one kind of export.
void readMeasuring(const QCommandLineParser& parser, const CommandLineOptions& options, CommandLine& line) {
    if (parser.isSet(options.rate)) {
        line.rate = numberOf(QStringLiteral("--rate"), parser.value(options.rate));
        // Tested before the lowest rate so that 0 and negative numbers get the plainer message.
        if (*line.rate <= 0)
            throw UsageError("--rate takes a positive number of readings a second.");
        if (*line.rate < chart::ChartCursors::lowestRate)
            throw UsageError(QStringLiteral("--rate takes at least %1 readings a second, not '%2'.")
                                 .arg(chart::ChartCursors::lowestRate)
                                 .arg(parser.value(options.rate))
                                 .toStdString());
    }
    if (parser.isSet(options.cursors)) {
        if (line.action != CommandLine::Action::ExportImage)
            throw UsageError("--cursors goes with --export.");
        // The comma always separates A from B: "1,5" is A = 1 and B = 5, not one and a half. "5"
        // gives one part and "1,2,3" three, and both are refused; "5," gives two, but its empty
        // second part fails in numberOf.
        const QStringList ends = parser.value(options.cursors).split(QLatin1Char(','));
        if (ends.size() != 2)
            throw UsageError(QStringLiteral("--cursors takes A,B, not '%1'.")
                                 .arg(parser.value(options.cursors))
                                 .toStdString());
        // The braces evaluate from left to right, so when both ends are wrong, A is the one
        // reported.
        line.cursors = {typedNumberOf(QStringLiteral("--cursors"), ends[0]),
                        typedNumberOf(QStringLiteral("--cursors"), ends[1])};
        // Equal ends pass: A and B may stand on the same sample.
        if (line.cursors->second.value < line.cursors->first.value)
            throw UsageError("--cursors takes A,B with B not before A.");
    }
    // Pairs each option with the field it fills, so both ends go through the same checks. An end
    // not given stays empty, which writeCsvOf takes as open.
    for (const auto& [option, end] :
         {std::pair{&options.from, &line.from}, std::pair{&options.to, &line.to}}) {
        if (!parser.isSet(*option))
            continue;
        if (line.action != CommandLine::Action::ExportCsv)
            throw UsageError("--from and --to go with --export-csv.");
        *end = typedNumberOf(QStringLiteral("--") + option->names().constFirst(), parser.value(*option));
    }
    // Waits until both ends are read, because either may be given alone. Equal ends are accepted.
    if (line.from && line.to && line.to->value < line.from->value)
        throw UsageError("--to must not come before --from.");
    if (parser.isSet(options.timeAxis)) {
        if (line.action != CommandLine::Action::ExportImage)
            throw UsageError("--time-axis goes with --export.");
        // Relies on the rate having been read at the top of this function; a time axis has no
        // scale without it.
        if (!line.rate)
            throw UsageError("--time-axis needs --rate.");
        line.timeAxis = true;
    }
}

// The alarm's limits, once the action and the rate are known.
void readAlarms(const QCommandLineParser& parser, const CommandLineOptions& options, CommandLine& line) {
    // One limit is enough for an alarm. Without any, `line.alarms` stays empty, and a delay or
    // --alarms given alone is refused, having nothing to apply to.
    const bool limited = parser.isSet(options.alarmAbove) || parser.isSet(options.alarmBelow);
    if (line.action == CommandLine::Action::Alarms && !limited)
        throw UsageError("--alarms needs --alarm-above or --alarm-below.");
    if (parser.isSet(options.alarmAfter) && !limited)
        throw UsageError("--alarm-after needs --alarm-above or --alarm-below.");
    if (!limited)
        return;
    if (line.action == CommandLine::Action::ExportCsv)
        throw UsageError("--alarm-above and --alarm-below go with the window, --export or --alarms.");
    model::AlarmLimits limits;
    if (parser.isSet(options.alarmAbove))
        limits.above = numberOf(QStringLiteral("--alarm-above"), parser.value(options.alarmAbove));
    if (parser.isSet(options.alarmBelow))
        limits.below = numberOf(QStringLiteral("--alarm-below"), parser.value(options.alarmBelow));
    // Equal limits are refused as well: above 50 with below 50 fails, while above 50 with below
    // 49.9 passes.
    if (limits.above && limits.below && !(*limits.below < *limits.above))
        throw UsageError("--alarm-below must lie below --alarm-above.");
    if (parser.isSet(options.alarmAfter)) {
        const QString typed = parser.value(options.alarmAfter);
        const double after = numberOf(QStringLiteral("--alarm-after"), typed);
        // The delay is stored in samples: 2 seconds at 10 readings a second become 20, and without
        // a rate 2 stays 2. This is why readMeasuring must run first.
        limits.after = line.rate ? after * *line.rate : after;
        // Two finite numbers can still overflow when multiplied, such as 1e308 seconds at 1000
        // readings a second, so the product is tested again.
        if (after < 0 || !std::isfinite(limits.after))
            throw UsageError(QStringLiteral("--alarm-after takes 0 or more seconds (samples without "
                                            "--rate), not '%1'.")
                                 .arg(typed)
                                 .toStdString());
    }
    line.alarms = limits;
}

// --serial and the options that go with it; nothing when not given.
std::optional<device::RecordingRequest> recordingOf(const QCommandLineParser& parser,
                                                    const CommandLineOptions& options) {
    // Refuses the dependent options before looking at --serial itself, so a stray --baud is
    // reported instead of silently ignored. An option added for recording belongs in the list
    // below too.
    const bool serial = parser.isSet(options.serial);
    for (const QCommandLineOption* option : {&options.baud, &options.record, &options.lowest, &options.range,
                                             &options.raw, &options.reconnect, &options.carriageReturns})
        if (parser.isSet(*option) && !serial)
            throw UsageError(
                QStringLiteral("--%1 goes with --serial.").arg(option->names().constFirst()).toStdString());
    if (!serial)
        return std::nullopt;
    device::RecordingRequest request;
    request.port = parser.value(options.serial);
    if (!parser.isSet(options.record))
        throw UsageError("--serial needs --record FILE.");
    request.file = parser.value(options.record);
    if (parser.isSet(options.baud)) {
        // toInt() clears `number` for text, fractions and values beyond an int, so 2147483648 is
        // refused here as well as 0. When --baud is absent, the request keeps its own default.
        bool number = false;
        request.baudRate = parser.value(options.baud).toInt(&number);
        if (!number || request.baudRate < 1)
            throw UsageError(QStringLiteral("--baud takes a whole number of bits a second from 1 to "
                                            "2147483647, not '%1'.")
                                 .arg(parser.value(options.baud))
                                 .toStdString());
    }
    // True when exactly one of the two is given; after this check, testing --lowest alone stands
    // for both.
    if (parser.isSet(options.lowest) != parser.isSet(options.range))
        throw UsageError("--lowest and --range go together.");
    // Both values are passed on as typed, without being read as numbers here.
    if (parser.isSet(options.lowest))
        request.header =
            device::RecordingRequest::Header{parser.value(options.lowest), parser.value(options.range)};
    if (parser.isSet(options.raw)) {
        // `header` is filled just above, so this block must stay after it.
        if (!request.header)
            throw UsageError("--raw needs --lowest and --range.");
        request.format = device::RecordingRequest::Format::Raw;
    }
    if (parser.isSet(options.carriageReturns)) {
        // Looks at the format set by the --raw block, so it has to follow that block.
        if (request.format == device::RecordingRequest::Format::Raw)
            throw UsageError("--cr goes with text, not with --raw.");
        request.carriageReturnsEndLines = true;
    }
    request.reconnect = parser.isSet(options.reconnect);
    return request;
}

// Qt takes the argument after an option as its value even when it is the next
// option, or empty: the value was forgotten, and is named as the help names it.
void requireValues(const QCommandLineParser& parser, const CommandLineOptions& options) {
    // A copy of the list, which the lambda captures by reference and the loop below walks.
    const QList<QCommandLineOption> all = options.all();
    // Tells whether a value is really the next option. "--rate=10" is cut to "rate", which is a
    // name, so it counts as one. "-5" is cut to "5" and a lone "-" to nothing, neither of which is
    // a name, so negative numbers and the dash for standard output remain usable values.
    const auto namesAnOption = [&all](QString text) {
        if (!text.startsWith(QLatin1Char('-')))
            return false;
        while (text.startsWith(QLatin1Char('-')))
            text.remove(0, 1);
        text = text.section(QLatin1Char('='), 0, 0);
        return std::any_of(all.begin(), all.end(), [&text](const QCommandLineOption& option) {
            return option.names().contains(text);
        });
    };
    for (const QCommandLineOption& option : all) {
        // Flags have no value name and so nothing to miss.
        if (option.valueName().isEmpty() || !parser.isSet(option))
            continue;
        const QString value = parser.value(option);
        if (value.isEmpty() || namesAnOption(value))
            throw UsageError(QStringLiteral("%1 is missing after --%2.")
                                 .arg(option.valueName(), option.names().constLast())
                                 .toStdString());
    }
}

// Qt names an unknown option without its dashes; the user reads it as typed
// (up to an "=" and its value).
QString errorAsTyped(const QCommandLineParser& parser, const QStringList& arguments) {
    // Empty when the parse failed for another reason, such as a last option without its value;
    // Qt's own text serves then.
    const QStringList unknown = parser.unknownOptionNames();
    if (unknown.isEmpty())
        return parser.errorText();
    for (const QString& argument : arguments) {
        // What follows "--" is an operand, even when it begins with a dash.
        if (argument == QLatin1String("--"))
            break;
        // "--frob=3" is compared by its name "frob" but quoted as "--frob". The dash is required,
        // so a file called frob earlier on the line is not taken for the option.
        const QString typed = argument.section(QLatin1Char('='), 0, 0);
        QString name = typed;
        while (name.startsWith(QLatin1Char('-')))
            name.remove(0, 1);
        if (typed.startsWith(QLatin1Char('-')) && name == unknown.first())
            return QStringLiteral("Unknown option '%1'.").arg(typed);
    }
    return parser.errorText();
}

}  // namespace

CommandLine parseCommandLine(const QStringList& arguments) {
    QCommandLineParser parser;
    const CommandLineOptions options;
    // The options must be added before parse(), which would otherwise call every one of them
    // unknown. parse() also reports failure by its result, where process() would end the program.
    describe(parser, options);
    // parse() skips the program's name.
    if (!parser.parse(QStringList{QStringLiteral("membaca")} + arguments))
        throw UsageError(errorAsTyped(parser, arguments).toStdString());

    CommandLine line;
    // Help, then version, win over the checks that follow, so "--help --size 5" still shows the
    // help. An argument the parser itself refuses fails before this.
    if (parser.isSet(options.help)) {
        line.action = CommandLine::Action::Help;
        return line;
    }
    if (parser.isSet(options.version)) {
        line.action = CommandLine::Action::Version;
        return line;
    }
    // Has to come before any value is used: in "--rate --help" Qt takes "--help" as the rate, so
    // help is not set, and the user is told that HZ is missing after --rate.
    requireValues(parser, options);
    const bool image = parser.isSet(options.exportImage);
    const bool csv = parser.isSet(options.exportCsv);
    if (image && csv)
        throw UsageError("--export and --export-csv cannot be given together.");
    if (parser.isSet(options.alarms) && (image || csv))
        throw UsageError("--alarms cannot be given with --export or --export-csv.");
    if (parser.isSet(options.alarms))
        line.action = CommandLine::Action::Alarms;
    if (parser.isSet(options.size) && !image)
        throw UsageError("--size goes with --export.");
    if (image) {
        line.action = CommandLine::Action::ExportImage;
        line.output = parser.value(options.exportImage);
        // The ending is checked here, before a file is loaded, so a wrong name fails at once.
        if (!imageFormatOf(line.output))
            throw UsageError((unknownImageFormatText(line.output) + QLatin1Char('.')).toStdString());
        if (parser.isSet(options.size))
            line.size = sizeOf(parser.value(options.size));
    } else if (csv) {
        line.action = CommandLine::Action::ExportCsv;
        line.output = parser.value(options.exportCsv);
    }

    // Runs after the action is settled, because the window alone may start without a file.
    const QStringList operands = parser.positionalArguments();
    if (line.action != CommandLine::Action::Window && operands.isEmpty())
        throw UsageError("FILE is missing.");
    if (operands.size() > 1)
        throw UsageError(QStringLiteral("One FILE only, not also '%1'.").arg(operands[1]).toStdString());
    // value(0) gives an empty string when there is no operand, which is how the window learns to
    // load nothing.
    line.file = operands.value(0);
    line.follow = parser.isSet(options.follow);
    if (line.follow && (line.action != CommandLine::Action::Window || line.file.isEmpty()))
        throw UsageError("--follow goes with FILE alone, without an export.");
    // These calls keep their order: readAlarms multiplies the delay by the rate that readMeasuring
    // stores.
    readMeasuring(parser, options, line);
    readAlarms(parser, options, line);
    line.recording = recordingOf(parser, options);
    // A recording supplies its own file to follow, so a second one, --follow or another action
    // would compete with it.
    if (line.recording && (line.action != CommandLine::Action::Window || !line.file.isEmpty() || line.follow))
        throw UsageError("--serial records into --record FILE alone, without FILE, --follow or an export.");
    // values() collects every occurrence in the order typed, where value() would give just the
    // last.
    line.compare = parser.values(options.compare);
    if (line.action == CommandLine::Action::Alarms && !line.compare.isEmpty())
        throw UsageError("--compare does not go with --alarms.");
    if (line.compare.size() > qsizetype(model::References::most))
        throw UsageError(QStringLiteral("--compare takes four files at most, not %1.")
                             .arg(line.compare.size())
                             .toStdString());
    return line;
}

// Ends with a line break, which both callers need: helpText appends Qt's text and usageErrorText
// its closing line directly after it.
QString usageText() {
    return QStringLiteral(
        "Usage: membaca [FILE]\n"
        "       membaca [--rate HZ] [--compare FILE]... [ALARM] [--follow] FILE\n"
        "       membaca [--rate HZ] [--compare FILE]... [ALARM] --serial PORT [--baud N] --record FILE\n"
        "               [--lowest L --range R [--raw]] [--cr] [--reconnect]\n"
        "       membaca --export IMAGE [--size WxH] [--cursors A,B] [--rate HZ [--time-axis]]\n"
        "               [--compare FILE]... [ALARM] FILE\n"
        "       membaca --export-csv CSV [--from A] [--to B] [--rate HZ] [--compare FILE]... FILE\n"
        "       membaca --alarms [--rate HZ] ALARM FILE\n"
        "where ALARM is --alarm-above C and/or --alarm-below C [--alarm-after SECONDS]\n");
}

QString helpText() {
    QCommandLineParser parser;
    const CommandLineOptions options;
    describe(parser, options);
    // Qt's own first line names the program as "<executable_name>" before the
    // application exists.
    const QString text = parser.helpText();
    // Cuts Qt's first line at its line break and puts the usage in its place. If there were no
    // line break, indexOf() gives -1, the cut starts at 0 and the whole text is kept.
    return usageText() + text.mid(text.indexOf(QLatin1Char('\n')) + 1);
}

QString usageErrorText(const UsageError& error) {
    // Both texts go into one arg() call, so a "%2" in something the user typed is not itself
    // replaced. The message is read as UTF-8 because toStdString() wrote it so.
    return QStringLiteral("membaca: %1\n%2See membaca --help.\n")
        .arg(QString::fromUtf8(error.what()), usageText());
}

// The literals are joined at compile time, so MEMBACA_VERSION must be defined as a string literal.
QString versionText() { return QStringLiteral("membaca " MEMBACA_VERSION "\n"); }
