#pragma once

#include <QChar>
#include <QString>

// The user's number separators, as the system's locale gives them now. This is
// the only place that asks the locale; callers ask again when it changes.
struct RegionalSeparators {
    // For reading sample files and for the charts: the system's separator when
    // it is one character of one byte (code below 256), else '.'.
    QChar decimal;
    // Only shown in the charts: the system's separator when it is one
    // character, else ','.
    QChar thousands;
};

RegionalSeparators userSeparators();

// The decimal rule on its own: `separator` when it is one character coded below
// 256, else '.'.
QChar singleByteDecimalSeparator(const QString& separator);
