// Placeholder until the number rules land.
#include "measurement/numbers.h"

#include <string>

#include "measurement/failure.h"

namespace measurement {

std::int32_t toInteger(std::string_view text) {
    return std::stoi(std::string(text));
}

double toReal(std::string_view text, char) {
    return std::stod(std::string(text));
}

}  // namespace measurement
