// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <string>

#include "measurement/sample_file.h"

namespace measurement {

// What lives as long as the program, starting zero-filled.
struct MeasurementState {
    double LowestPoint = 0.0;  // volts, from Edit1
    double Range = 0.0;        // volts, from Edit2
    double SampleX = 0.0;      // X of the most recently plotted sample
    SampleFile DataFile;       // the one data file that can be open
    std::string LineText;      // the line most recently read from DataFile
    bool FileOpen = false;     // a file is open and its header converted
};

}  // namespace measurement
