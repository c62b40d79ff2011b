// The AES S-box (FIPS 197) and multiplication in its field GF(2^8) modulo
// x^8 + x^4 + x^3 + x + 1, computed at compile time.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace aes {

constexpr uint8_t Multiply(uint8_t a, uint8_t b)
{
    uint8_t product = 0;
    while (b != 0) {
        if (b & 1)
            product ^= a;
        a = static_cast<uint8_t>((a << 1) ^ ((a & 0x80) ? 0x1B : 0));
        b >>= 1;
    }
    return product;
}

constexpr uint8_t Inverse(uint8_t x)
{
    if (x == 0)
        return 0;
    // x^254 is the inverse in a field of 256 elements.
    uint8_t result = 1;
    for (int32_t i = 0; i < 254; ++i)
        result = Multiply(result, x);
    return result;
}

constexpr uint8_t RotateLeft8(uint8_t x, int32_t n) { return static_cast<uint8_t>((x << n) | (x >> (8 - n))); }

constexpr std::array<uint8_t, 256> MakeSBox()
{
    std::array<uint8_t, 256> box{};
    for (int32_t x = 0; x < 256; ++x) {
        const uint8_t b = Inverse(static_cast<uint8_t>(x));
        box[static_cast<size_t>(x)] = static_cast<uint8_t>(b ^ RotateLeft8(b, 1) ^ RotateLeft8(b, 2) ^
                                                           RotateLeft8(b, 3) ^ RotateLeft8(b, 4) ^ 0x63);
    }
    return box;
}

inline constexpr std::array<uint8_t, 256> SBox = MakeSBox();

} // namespace aes
