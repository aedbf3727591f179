#pragma once

#include <stdexcept>
#include <string>

namespace measurement {

// Every failure the program reports. message() is the message exactly as the
// user reads it in the error report, less the full stop the report adds; it
// may quote a line holding NUL bytes, where what() would end.
class Failure : public std::runtime_error {
public:
    explicit Failure(const std::string& message) : std::runtime_error(message), message_(message) {}

    const std::string& message() const { return message_; }

private:
    std::string message_;
};

}  // namespace measurement
