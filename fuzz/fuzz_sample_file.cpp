// SPDX-License-Identifier: GPL-3.0-or-later

// The reader against the line and end rules. The input after its first byte is
// written to a file and read line by line until the end. A first byte of
// 128 + k puts bufferSize - k filler bytes before it, so that its k-th byte
// starts the reader's second buffer: terminators, CR LF pairs and Ctrl-Z then
// meet the buffer boundary.
// The lines, read with both forms of readLine in turn and then with the reader
// moved to another after the first line, must be the file's data (up to its
// end or a Ctrl-Z at a line start) with every CR removed, split at LF, with no
// extra line for a final terminator; once at its end the reader stays there
// and reads "".

#include <unistd.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "measurement/sample_file.h"
#include "property.h"
#include "scratch_file.h"

namespace {

constexpr char ctrlZ = 26;

// The lines the rules give for the file, as views into storage.
std::vector<std::string_view> expectedLines(std::string_view file, std::string& storage) {
    std::size_t end = 0;
    while (end < file.size() && file[end] != ctrlZ) {
        const auto lf = file.find('\n', end);
        end = lf == std::string_view::npos ? file.size() : lf + 1;
    }
    const std::string_view data = file.substr(0, end);

    std::vector<std::string_view> lines;
    if (data.empty())
        return lines;
    // A lone CR after the last LF is a line of its own, so the final terminator
    // is looked for before the CRs go.
    std::string_view kept = data.substr(0, data.size() - (data.ends_with('\n') ? 1 : 0));
    storage.clear();
    for (auto cr = kept.find('\r'); cr != std::string_view::npos; cr = kept.find('\r')) {
        storage += kept.substr(0, cr);
        kept.remove_prefix(cr + 1);
    }
    storage += kept;
    const std::string_view rest = storage;
    std::size_t start = 0;
    for (;;) {
        const auto lf = rest.find('\n', start);
        lines.push_back(rest.substr(start, lf - start));
        if (lf == std::string_view::npos)
            return lines;
        start = lf + 1;
    }
}

// A line for the report; filler lines are too long to show whole.
std::string shown(std::string_view line) {
    if (line.size() <= 200)
        return '"' + fuzz::escaped(line) + '"';
    return '"' + fuzz::escaped(line.substr(0, 40)) + "\"...(" + std::to_string(line.size()) + " bytes)...\"" +
           fuzz::escaped(line.substr(line.size() - 100)) + '"';
}

void requireExhausted(measurement::SampleFile& reader, const char* when, std::string_view input) {
    for (int i = 0; i < 3; ++i) {
        if (!reader.atEnd())
            fuzz::violated(std::string("atEnd became false again ") + when, input);
        std::string text = "stale";
        reader.readLine(text);
        if (!text.empty() || !reader.readLine().empty())
            fuzz::violated(std::string("reading past the end gave text ") + when, input);
    }
}

// Compares the reader's lines one by one with the expected ones.
class LineCheck {
public:
    LineCheck(const std::vector<std::string_view>& expected, const char* pass, std::string_view input)
        : expected_(expected), pass_(pass), input_(input) {}

    void next(std::string_view line) {
        if (count_ == expected_.size())
            fail("an extra line after the " + std::to_string(count_) + " expected");
        if (line != expected_[count_])
            fail("line " + std::to_string(count_) + " read as " + shown(line) + ", expected " +
                 shown(expected_[count_]));
        ++count_;
    }

    void atEnd() {
        if (count_ != expected_.size())
            fail("at the end after " + std::to_string(count_) + " lines, expected " +
                 std::to_string(expected_.size()));
    }

    std::size_t count() const { return count_; }

private:
    [[noreturn]] void fail(const std::string& what) { fuzz::violated(pass_ + (": " + what), input_); }

    const std::vector<std::string_view>& expected_;
    std::string pass_;
    std::string_view input_;
    std::size_t count_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    // Long-lived buffers: a fresh 256 KiB allocation per input is most of the run time.
    static std::string file;
    static std::string storage;
    static std::string line;
    file.assign(data[0] >= 128 ? measurement::SampleFile::bufferSize - (data[0] - 128) : 0, 'a');
    file += input.substr(1);

    fuzz::writeScratch(file);
    const std::vector<std::string_view> expected = expectedLines(file, storage);

    // One reader for all inputs: each open must forget the file before.
    static measurement::SampleFile reader;

    // Both ways of reading, taking turns; the filler line always goes to the
    // reusing readLine, which must not keep the previous text.
    reader.open(fuzz::scratchPath());
    LineCheck mixed(expected, "readLine both ways in turn", input);
    while (!reader.atEnd()) {
        if (mixed.count() % 2 == 0)
            reader.readLine(line);
        else
            line = reader.readLine();
        mixed.next(line);
    }
    mixed.atEnd();
    requireExhausted(reader, "at the end", input);

    // The reader moved after the first line: the new owner reads on, the old
    // one is left without a file.
    reader.open(fuzz::scratchPath());
    LineCheck moving(expected, "readLine with the reader moved", input);
    if (!reader.atEnd())
        moving.next(reader.readLine());
    measurement::SampleFile moved = std::move(reader);
    while (!moved.atEnd())
        moving.next(moved.readLine());
    moving.atEnd();
    if (reader.isOpen() || !reader.atEnd() || !reader.readLine().empty())
        fuzz::violated("the moved-from reader still reads", input);
    requireExhausted(moved, "after moving", input);
    // Handed back so that the buffer is reused.
    reader = std::move(moved);

    reader.close();
    requireExhausted(reader, "after close", input);
    // libFuzzer may end the process without running exit handlers.
    ::unlink(fuzz::scratchPath().c_str());
    return 0;
}
