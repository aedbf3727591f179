// SPDX-License-Identifier: GPL-3.0-or-later

#include "sample_files.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>

#include "process_figures.h"
#include "sample_text.h"
#include "temp_folder.h"

namespace {

void writeSampleFile(const std::string& path, std::size_t readings) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    std::mt19937 random(42);
    std::uniform_int_distribution<int> noise(-3, 3);
    int level = 150;
    SampleText text;
    for (std::size_t i = 0; i < readings; ++i) {
        if (i % 64 == 0)
            level = std::clamp(level + noise(random), 100, 200);
        text.add(std::to_string(level + noise(random)));
        // Written in pieces so that 10^8 readings never sit in memory as text.
        if (text.text().size() > (1u << 20))
            text.moveTo(out);
    }
    text.moveTo(out);
    out.close();
    if (!out)
        throw std::runtime_error("cannot write " + path);
    // Written back now, so that the kernel's writing of hundreds of megabytes
    // does not compete with the timed runs that follow.
    flushWrittenFiles();
}

}  // namespace

std::string sampleFileWith(std::size_t readings) {
    static TempFolder folder;
    static std::map<std::size_t, std::string> written;
    if (auto found = written.find(readings); found != written.end())
        return found->second;
    const std::string path = folder.file("readings-" + std::to_string(readings) + ".txt");
    writeSampleFile(path, readings);
    written.emplace(readings, path);
    return path;
}

std::optional<std::string> keptSampleFileWith(std::size_t readings, std::uintmax_t spareBytes) {
    const std::filesystem::path folder = MEMBACA_BENCH_FOLDER;
    const std::filesystem::path path = folder / ("readings-" + std::to_string(readings) + ".txt");
    if (std::filesystem::exists(path))
        return path.string();
    if (std::filesystem::space(folder).available < spareBytes)
        return std::nullopt;
    // Named only once whole, so that a run cut short leaves no half file to reuse.
    const std::filesystem::path part = path.string() + ".part";
    writeSampleFile(part.string(), readings);
    std::filesystem::rename(part, path);
    return path.string();
}
