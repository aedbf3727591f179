// SPDX-License-Identifier: GPL-3.0-or-later

#include "export/alarm_csv.h"

#include <string>
#include <string_view>

#include "csv_numbers.h"
#include "export/output_file.h"

void writeAlarmsCsv(const QString& path, const std::vector<model::Excursion>& excursions,
                    std::optional<double> rate) {
    OutputFile file(path);
    std::string text = "from,to,samples,seconds,extreme\n";
    char line[5 * (csv::longestNumber + 1)];
    for (const model::Excursion& excursion : excursions) {
        char* at = csv::writeSample(line, excursion.from);
        *at++ = ',';
        at = csv::writeSample(at, excursion.to);
        *at++ = ',';
        at = csv::writeSample(at, excursion.samples());
        *at++ = ',';
        if (rate)
            at = csv::writeNumber(at, excursion.samples() / *rate);
        *at++ = ',';
        at = csv::writeNumber(at, excursion.extreme);
        *at++ = '\n';
        text.append(line, at);
        if (text.size() >= std::size_t{1} << 20) {
            file.write(text);
            text.clear();
        }
    }
    file.write(text);
    file.commit();
}
