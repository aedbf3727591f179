// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <functional>
#include <optional>

#include <QString>

#include "model/curve.h"
#include "model/limits.h"

// Writes the curves of the model of what is plotted to `path` as CSV: the
// line "sample,volts,degrees", then a line per sample number in ascending
// order, its voltage point (Series1) and its degrees point (Series2) side by
// side; among points of
// equal X the first voltage goes with the first degrees, and so on. A field
// with no point to go in it is left empty ("7,1e+308," where a reading's
// degrees overflowed). Numbers are written with '.' in the fewest digits that
// read back as the very same double, whole sample numbers as integers. Lines
// end with LF. With `xRange`, only the points whose X lies
// within it, both ends included. Writes all or nothing: throws
// measurement::Failure "Cannot write '<path>': <the system's reason>".
// `keepGoing`, when given, is called after every batch of lines (about a
// megabyte) with the share of the lines written so far, 0 to 1; once it
// answers false the export stops and leaves `path` as it was. Points added
// meanwhile may be left out, and so are those removed. Returns whether the
// file was written. With `rate` (readings a second), a `seconds` column
// follows `sample`: the sample number divided by the rate.
bool writeCsv(const QString& path, const model::Curve& volts, const model::Curve& degrees,
              std::optional<model::Limits> xRange = std::nullopt,
              const std::function<bool(double share)>& keepGoing = {},
              std::optional<double> rate = std::nullopt);
