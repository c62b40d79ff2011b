// Text encodings: strings (UTF-8 in memory) to bytes and back.
#pragma once

#include "platform/DynArray.h"
#include "platform/Exception.h"

#include <string>

inline constexpr const char* SEncodedTextTooLong = "The text needs more than %d bytes in %s";

// A text whose bytes in an encoding would not fit in a byte array.
class EEncodingError : public Exception {
public:
    using Exception::Exception;
};

class TEncoding {
public:
    virtual ~TEncoding() = default;

    // The bytes of `text` (UTF-8) in this encoding; more than a byte array
    // holds (INT32_MAX) raise EEncodingError.
    virtual TBytes GetBytes(const std::string& text) const = 0;
    // The text (as UTF-8) of `bytes` in this encoding.
    virtual std::string GetString(const TBytes& bytes) const = 0;
    virtual std::string EncodingName() const = 0;

    static const TEncoding* UTF8();
    static const TEncoding* Unicode(); // UTF-16, least significant byte first
    static const TEncoding* BigEndianUnicode(); // UTF-16, most significant byte first
    static const TEncoding* ASCII(); // 7 bits; other characters become '?'
    static const TEncoding* Default(); // the default code page: UTF-8
};

// A count of encoded bytes as a byte array's length: up to INT32_MAX; a count
// beyond raises EEncodingError rather than being cut to its low 32 bits.
int32_t ByteArrayLength(size_t count, const TEncoding& encoding);
