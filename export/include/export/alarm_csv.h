// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <optional>
#include <vector>

#include <QString>

#include "model/alarm.h"

// Writes `excursions` to `path` as CSV (see OutputFile for "-"): the line
// "from,to,samples,seconds,extreme", then a line each, its first and last
// sample, its duration in samples and, at `rate` (readings a second), in
// seconds (empty without), and its extreme; numbers as writeCsv() writes
// them. Throws membaca::Failure "Cannot write '<path>': <the system's reason>".
void writeAlarmsCsv(const QString& path, const std::vector<model::Excursion>& excursions,
                    std::optional<double> rate);
