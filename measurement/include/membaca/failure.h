// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

// The program's error type, which every layer throws and one catch site
// reports (measurement/report_text.h).
namespace membaca {

// Every failure the program reports. message() is the message exactly as the
// user reads it in the error report, less the full stop the report adds; it
// may quote a line holding NUL bytes, where what() would end. The message is
// shared, not copied, when the exception is: a quoted line may be hundreds of
// megabytes, and exceptions are copied on their way to the handler.
class Failure : public std::runtime_error {
public:
    explicit Failure(std::string message)
        : std::runtime_error(std::string()),
          message_(std::make_shared<const std::string>(std::move(message))) {}
    const char* what() const noexcept override { return message_->c_str(); }

    const std::string& message() const { return *message_; }

private:
    std::shared_ptr<const std::string> message_;
};

// What the user reads when memory runs out.
inline constexpr std::string_view outOfMemoryMessage = "Out of memory";

// The failure "'<text>'<rest>", built in one allocation: the text may be a
// line of hundreds of megabytes.
inline Failure quotingFailure(std::string_view text, std::string_view rest) {
    std::string message;
    message.reserve(text.size() + 2 + rest.size());
    message.append("'").append(text).append("'").append(rest);
    return Failure(std::move(message));
}

}  // namespace membaca
