/*
 * Builds test inputs: reproducible pseudo-random bytes, bytes from hex or text, lower-case hex
 * from bytes, UTF-16 file images, random split points, and conversions between UTF-8 strings and
 * filesystem paths. TempFolder gives each test a uniquely named directory under the system temp
 * folder. Its File and WriteFile build paths inside that directory, and its destructor deletes the
 * whole tree.
 */
#include "TestData.h"

#include <atomic>
#include <chrono>
#include <fstream>
#include <stdexcept>

TBytes TestBytes(int32_t length, uint32_t seed)
{
    TBytes bytes(length);
    // With seed 0 the state starts at 0x6D2B79F5 rather than zero, a state that xorshift would
    // keep at zero forever.
    uint32_t x = seed * 2654435761u + 0x6D2B79F5u;
    for (int32_t i = 0; i < length; ++i) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        // Each byte is the top 8 bits of the state after one xorshift step.
        bytes[i] = static_cast<uint8_t>(x >> 24);
    }
    return bytes;
}

TBytes HexToBytes(const std::string& hex)
{
    const auto nibble = [](char c) -> uint8_t {
        if (c >= '0' && c <= '9')
            return static_cast<uint8_t>(c - '0');
        if (c >= 'a' && c <= 'f')
            return static_cast<uint8_t>(c - 'a' + 10);
        if (c >= 'A' && c <= 'F')
            return static_cast<uint8_t>(c - 'A' + 10);
        throw std::invalid_argument("not a hexadecimal digit: " + std::string(1, c));
    };
    // An odd length is refused before any decoding; a bad digit throws from nibble inside the
    // loop.
    if (hex.size() % 2 != 0)
        throw std::invalid_argument("odd number of hexadecimal digits: " + hex);
    TBytes bytes(static_cast<int32_t>(hex.size() / 2));
    for (int32_t i = 0; i < bytes.Length(); ++i)
        bytes[i] = static_cast<uint8_t>((nibble(hex[2 * i]) << 4) | nibble(hex[2 * i + 1]));
    return bytes;
}

std::string ToLowerHex(const TBytes& bytes)
{
    static constexpr char digits[] = "0123456789abcdef";
    std::string text;
    for (const uint8_t b : bytes) {
        // The high nibble comes first: byte 0xA5 becomes a5.
        text += digits[b >> 4];
        text += digits[b & 15];
    }
    return text;
}

TBytes BytesOf(const std::string& text)
{
    return TBytes::FromRange(reinterpret_cast<const uint8_t*>(text.data()), static_cast<int32_t>(text.size()));
}

std::string Utf16FileBytes(std::u16string_view text, bool bigEndian, bool withMark)
{
    std::string bytes;
    const auto put = [&](char16_t unit) {
        const char high = static_cast<char>(unit >> 8), low = static_cast<char>(unit & 0xFF);
        // Big-endian puts the high byte first, so the mark U+FEFF becomes FE FF, and FF FE when
        // little-endian.
        bytes.append(1, bigEndian ? high : low).append(1, bigEndian ? low : high);
    };
    if (withMark)
        put(u'\uFEFF');
    for (const char16_t unit : text)
        put(unit);
    return bytes;
}

uint32_t SplitRandom::Below(uint32_t bound)
{
    state_ ^= state_ >> 12;
    state_ ^= state_ << 25;
    state_ ^= state_ >> 27;
    // After the xorshift64 step, the state times the constant is shifted right by 32, leaving a
    // 32-bit value that is reduced modulo bound. A bound of 0 gives 0.
    return bound == 0 ? 0 : static_cast<uint32_t>((state_ * 0x2545F4914F6CDD1Dull) >> 32) % bound;
}

std::filesystem::path PathFromUtf8(const std::string& utf8)
{
    // Going through std::u8string makes the path read the bytes as UTF-8 even where the narrow
    // encoding differs, as on Windows.
    return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

std::string PathToUtf8(const std::filesystem::path& path)
{
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

TempFolder::TempFolder()
{
    // The steady-clock stamp and the shared counter make names differ between folders. The counter
    // also advances on each attempt.
    static std::atomic<uint32_t> counter{0};
    const auto base = std::filesystem::temp_directory_path();
    const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
    for (uint32_t attempt = 0;; ++attempt) {
        const auto candidate = base / ("quarix-test-" + std::to_string(stamp) + "-" + std::to_string(counter++) + "-" +
                                       std::to_string(attempt));
        // create_directory returns false when the directory already exists and throws on other
        // failures. The loop therefore ends only with a new folder or an exception.
        if (std::filesystem::create_directory(candidate)) {
            path_ = candidate;
            return;
        }
    }
}

TempFolder::~TempFolder()
{
    std::error_code ignored;
    // The error_code overload keeps the destructor from throwing when removal fails.
    std::filesystem::remove_all(path_, ignored);
}

std::string TempFolder::File(const std::string& name) const { return PathToUtf8(path_ / PathFromUtf8(name)); }

std::string TempFolder::WriteFile(const std::string& name, const TBytes& bytes) const
{
    const auto path = path_ / PathFromUtf8(name);
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.Data()), bytes.Length());
    // A failed open or write leaves the stream in a failed state, checked once after writing.
    if (!out)
        throw std::runtime_error("cannot write test file " + PathToUtf8(path));
    return PathToUtf8(path);
}
