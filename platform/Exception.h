// The root of every error the platform layer and the hash library raise.
#pragma once

#include <cstdint>
#include <exception>
#include <string>

// An error with a message text meant for the user.
class Exception : public std::exception {
public:
    explicit Exception(std::string message) : message_(std::move(message)) {}
    ~Exception() override;

    const std::string& Message() const noexcept { return message_; }
    const char* what() const noexcept override { return message_.c_str(); }

private:
    std::string message_;
};

// A format pattern that does not fit its arguments.
class EConvertError : public Exception {
public:
    using Exception::Exception;
};

// Stream and file errors.
class EStreamError : public Exception {
public:
    using Exception::Exception;
};

class EFileStreamError : public EStreamError {
public:
    // `systemError`: the system's number for the failure (errno,
    // GetLastError), 0 when none is known.
    explicit EFileStreamError(std::string message, int32_t systemError = 0)
        : EStreamError(std::move(message)), systemError_(systemError)
    {
    }
    int32_t SystemError() const noexcept { return systemError_; }

private:
    int32_t systemError_;
};

// A file that cannot be opened.
class EFOpenError : public EFileStreamError {
public:
    using EFileStreamError::EFileStreamError;
};

// A file that cannot be created.
class EFCreateError : public EFileStreamError {
public:
    using EFileStreamError::EFileStreamError;
};

// A read that failed; its bytes are not to be used.
class EReadError : public EStreamError {
public:
    using EStreamError::EStreamError;
};

// A write that failed or wrote fewer bytes than asked.
class EWriteError : public EStreamError {
public:
    using EStreamError::EStreamError;
};

// A failed call of the operating system.
class EOSError : public Exception {
public:
    EOSError(std::string message, int32_t errorCode) : Exception(std::move(message)), errorCode_(errorCode) {}
    int32_t ErrorCode() const noexcept { return errorCode_; }

private:
    int32_t errorCode_;
};
