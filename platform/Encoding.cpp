/*
 * Implements the three concrete encodings behind TEncoding's factory functions, each a
 * function-local static built on its first call. Each GetBytes first passes a length measured by
 * MeasureUtf8 through ByteArrayLength, so an oversized text raises EEncodingError before any
 * conversion is done. UTF-8 goes through UTF-16 and back in both directions, so both directions
 * give the same normalised form.
 */
#include "platform/Encoding.h"

#include "platform/Format.h"
#include "platform/Unicode.h"

#include <cstdint>

int32_t ByteArrayLength(size_t count, const TEncoding& encoding)
{
    // The comparison is done on size_t, so a count of 3 GiB is refused rather than cast to a
    // negative int32_t.
    if (count > size_t{INT32_MAX})
        throw EEncodingError(Format(SEncodedTextTooLong, {INT32_MAX, encoding.EncodingName()}));
    return static_cast<int32_t>(count);
}

namespace {

TBytes BytesOf(const std::string& text, const TEncoding& encoding)
{
    return TBytes::FromRange(reinterpret_cast<const uint8_t*>(text.data()), ByteArrayLength(text.size(), encoding));
}

std::string TextOf(const TBytes& bytes)
{
    return std::string(reinterpret_cast<const char*>(bytes.Data()), static_cast<size_t>(bytes.Length()));
}

class TUtf8Encoding final : public TEncoding {
public:
    TBytes GetBytes(const std::string& text) const override
    {
        // Malformed input is normalised the same way as decoding does. The
        // length is known before the text is converted, and so is its refusal.
        ByteArrayLength(MeasureUtf8(text).utf8Bytes, *this);
        return BytesOf(Utf16ToUtf8(Utf8ToUtf16(text)), *this);
    }
    std::string GetString(const TBytes& bytes) const override { return Utf16ToUtf8(Utf8ToUtf16(TextOf(bytes))); }
    std::string EncodingName() const override { return "UTF-8"; }
};

class TUtf16Encoding final : public TEncoding {
public:
    explicit TUtf16Encoding(bool bigEndian) : bigEndian_(bigEndian) {}

    TBytes GetBytes(const std::string& text) const override
    {
        // Refused before the text is converted, from its measured length.
        TBytes bytes(ByteArrayLength(MeasureUtf8(text).utf16Units * 2, *this));
        const std::u16string units = Utf8ToUtf16(text);
        for (size_t i = 0; i < units.size(); ++i) {
            const auto hi = static_cast<uint8_t>(units[i] >> 8);
            const auto lo = static_cast<uint8_t>(units[i] & 0xFF);
            // Example: the unit U+00E9 gives hi 0x00 and lo 0xE9, stored as E9 00 in UTF-16LE and
            // as 00 E9 in UTF-16BE.
            bytes[static_cast<int32_t>(2 * i)] = bigEndian_ ? hi : lo;
            bytes[static_cast<int32_t>(2 * i + 1)] = bigEndian_ ? lo : hi;
        }
        return bytes;
    }

    std::string GetString(const TBytes& bytes) const override
    {
        std::u16string units;
        // Only whole pairs are read; the condition stops before a lone final byte, which is
        // handled below.
        for (int32_t i = 0; i + 1 < bytes.Length(); i += 2) {
            const uint8_t first = bytes[i];
            const uint8_t second = bytes[i + 1];
            units += static_cast<char16_t>(bigEndian_ ? (first << 8) | second : (second << 8) | first);
        }
        if (bytes.Length() % 2 != 0)
            units += u'\uFFFD'; // a lone trailing byte is no character
        return Utf16ToUtf8(units);
    }

    std::string EncodingName() const override { return bigEndian_ ? "UTF-16BE" : "UTF-16LE"; }

private:
    bool bigEndian_;
};

class TAsciiEncoding final : public TEncoding {
public:
    TBytes GetBytes(const std::string& text) const override
    {
        // ASCII output has one byte per character, so the character count is the encoded length.
        ByteArrayLength(MeasureUtf8(text).characters, *this); // refused before it is converted
        const std::u16string units = Utf8ToUtf16(text);
        std::string chars;
        chars.reserve(units.size());
        for (size_t i = 0; i < units.size(); ++i) {
            char16_t u = units[i];
            // A high surrogate with a unit after it takes both units and gives one '?'; one at the
            // very end gives a '?' of its own.
            if (u >= 0xD800 && u <= 0xDBFF && i + 1 < units.size())
                ++i; // a surrogate pair is one character
            chars += u < 0x80 ? static_cast<char>(u) : '?';
        }
        return BytesOf(chars, *this);
    }

    std::string GetString(const TBytes& bytes) const override
    {
        std::string text;
        for (const uint8_t b : bytes)
            text += b < 0x80 ? static_cast<char>(b) : '?';
        return text;
    }

    std::string EncodingName() const override { return "US-ASCII"; }
};

} // namespace

const TEncoding* TEncoding::UTF8()
{
    static const TUtf8Encoding encoding;
    return &encoding;
}

const TEncoding* TEncoding::Unicode()
{
    static const TUtf16Encoding encoding(false);
    return &encoding;
}

const TEncoding* TEncoding::BigEndianUnicode()
{
    static const TUtf16Encoding encoding(true);
    return &encoding;
}

const TEncoding* TEncoding::ASCII()
{
    static const TAsciiEncoding encoding;
    return &encoding;
}

const TEncoding* TEncoding::Default() { return UTF8(); }
