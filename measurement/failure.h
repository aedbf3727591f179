#pragma once

#include <stdexcept>
#include <string>

namespace measurement {

// Every failure the program reports. what() is the message exactly as the user
// reads it in the error report, less the full stop the report adds.
class Failure : public std::runtime_error {
public:
    explicit Failure(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace measurement
