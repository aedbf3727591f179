// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QWidget>

#include "chart/chart_cursors.h"

// "Sample rate", named "SampleRateDialog": asks for the readings a second,
// showing the rate known, and gives it to `cursors`; an empty answer forgets
// the rate, Cancel changes nothing. The number is read with the decimal
// separator of `decimal` ('.' is taken too). Throws membaca::Failure (see
// ChartCursors::setRate()) for an answer that is not a positive number.
void askSampleRate(QWidget* window, chart::ChartCursors& cursors, QChar decimal);
