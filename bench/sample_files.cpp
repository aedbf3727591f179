// SPDX-License-Identifier: GPL-3.0-or-later

#include "sample_files.h"

#include <algorithm>
#include <map>
#include <random>

#include <unistd.h>

#include "temp_folder.h"

std::string sampleFileWith(std::size_t readings) {
    static TempFolder folder;
    static std::map<std::size_t, std::string> written;
    if (auto found = written.find(readings); found != written.end())
        return found->second;

    const std::string name = "readings-" + std::to_string(readings) + ".txt";
    const std::string path = folder.write(name, "");
    std::mt19937 random(42);
    std::uniform_int_distribution<int> noise(-3, 3);
    int level = 150;
    std::string chunk = "0\n5\n";
    for (std::size_t i = 0; i < readings; ++i) {
        if (i % 64 == 0)
            level = std::clamp(level + noise(random), 100, 200);
        chunk += std::to_string(level + noise(random));
        chunk += '\n';
        // Written in pieces so that 10^8 readings never sit in memory as text.
        if (chunk.size() > (1u << 20)) {
            folder.append(name, chunk);
            chunk.clear();
        }
    }
    folder.append(name, chunk);
    // Written back now, so that the kernel's writing of hundreds of megabytes
    // does not compete with the timed runs that follow.
    ::sync();
    written.emplace(readings, path);
    return path;
}
