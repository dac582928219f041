// Runtime errors raised by the value runtime and the builtins.
//
// Code_Error formats its message printf-style (at most 1,024 bytes) and hands it to the error
// machinery. Callers always pass outside text as an argument of "%s", never as the format.
// The call can return (while errors are suppressed), so a caller stops its own work after it
// and leaves its result in the state its documentation gives for the failure.
#pragma once

#include <exception>
#include <string>

// The exception that carries a runtime error's message through native frames.
class QKRuntimeError : public std::exception {
public:
    explicit QKRuntimeError(std::string message) : m_message(std::move(message)) {}
    const char* what() const noexcept override { return m_message.c_str(); }
    const std::string& Message() const { return m_message; }

private:
    std::string m_message;
};

// Largest formatted message, terminating NUL included.
constexpr int CODE_ERROR_MESSAGE_MAX = 1024;

void Code_Error(const char* format, ...) __attribute__((format(printf, 1, 2)));
