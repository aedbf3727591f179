// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <chrono>
#include <cstddef>
#include <optional>
#include <vector>

#include "answered_form.h"

// The window, noting when each point of the samples 0 to readings - 1 reaches
// the model of what is plotted, one by one or in a batch.
class TimedForm : public AnsweredForm {
public:
    using Clock = std::chrono::steady_clock;

    explicit TimedForm(std::size_t readings) : arrived(readings) {}

    std::vector<Clock::time_point> arrived;  // none where it has not
    std::size_t count = 0;

    void append(double x, double volts, std::optional<double> degrees) override {
        AnsweredForm::append(x, volts, degrees);
        note(x, 1);
    }
    void appendReadings(double firstX, const measurement::LowByteTable& volts,
                        const measurement::LowByteTable& degrees, measurement::LowBytes lowBytes,
                        const measurement::BatchSummary* summary) override {
        AnsweredForm::appendReadings(firstX, volts, degrees, lowBytes, summary);
        note(firstX, lowBytes.size());
    }

private:
    void note(double firstX, std::size_t points) {
        const Clock::time_point now = Clock::now();
        for (std::size_t i = 0; i < points; ++i)
            if (const double x = firstX + double(i); x >= 0 && x < double(arrived.size())) {
                arrived[static_cast<std::size_t>(x)] = now;
                ++count;
            }
    }
};
