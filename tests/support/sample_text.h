// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstddef>
#include <ostream>
#include <string>
#include <string_view>

#include "temp_folder.h"

// The text of a sample file as tests and benchmarks write it: the header's two
// lines (the lowest point, then the range, in volts), then one line a reading.
// Every line added is ended by LF; one given ending in "\r" ends in CR LF.
class SampleText {
public:
    explicit SampleText(std::string_view lowestPoint = "0", std::string_view range = "5") {
        add(lowestPoint).add(range);
    }

    SampleText& add(std::string_view line) {
        text_ += line;
        text_ += '\n';
        return *this;
    }

    // Adds `count` lines `line`.
    SampleText& repeat(std::size_t count, std::string_view line) {
        text_.reserve(text_.size() + count * (line.size() + 1));
        for (std::size_t i = 0; i < count; ++i)
            add(line);
        return *this;
    }

    // Adds `count` lines, the i-th (from 0) being `line(i)`.
    template <class Line>
    SampleText& lines(std::size_t count, Line&& line) {
        for (std::size_t i = 0; i < count; ++i)
            add(line(i));
        return *this;
    }

    const std::string& text() const { return text_; }

    // Writes the text to the file `name` in `folder`, replacing it; returns
    // its path.
    std::string writeTo(const TempFolder& folder, const std::string& name) const {
        return folder.write(name, text_);
    }

    // Moves the text added so far to `out` and goes on empty, so that a file
    // too large for memory can be written in pieces.
    void moveTo(std::ostream& out) {
        out.write(text_.data(), static_cast<std::streamsize>(text_.size()));
        text_.clear();
    }

private:
    std::string text_;
};
