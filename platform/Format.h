// Message formatting with the library's patterns: %s, %d, %u, %x, an optional
// argument index ("%0:d") and "%%" for a percent sign.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <variant>

// One argument of Format: a signed or unsigned integer or a text.
class TVarRec {
public:
    TVarRec(int32_t value) : value_(int64_t{value}) {}
    TVarRec(int64_t value) : value_(value) {}
    TVarRec(uint32_t value) : value_(uint64_t{value}) {}
    TVarRec(uint64_t value) : value_(value) {}
    TVarRec(std::string value) : value_(std::move(value)) {}
    TVarRec(std::string_view value) : value_(std::string(value)) {}
    TVarRec(const char* value) : value_(std::string(value)) {}

    bool IsText() const { return std::holds_alternative<std::string>(value_); }
    bool IsInteger() const { return !IsText(); }
    const std::string& Text() const { return std::get<std::string>(value_); }
    // The integer as two's complement 64 bits; Signed() tells how to read it.
    uint64_t Bits() const;
    bool Signed() const { return std::holds_alternative<int64_t>(value_); }

private:
    std::variant<int64_t, uint64_t, std::string> value_;
};

// Fills `pattern` with `args`. A conversion without an argument or with an
// argument of the wrong kind raises EConvertError.
std::string Format(std::string_view pattern, std::initializer_list<TVarRec> args);

// The message of EConvertError for a pattern that does not fit its arguments.
inline constexpr const char* SInvalidFormat = "Format '%s' invalid or incompatible with argument";
inline constexpr const char* SArgumentMissing = "No argument for format '%s'";
