/*
 * Computes MD5 over 64-byte blocks: Compress reads each block's sixteen little-endian words where
 * the steps use them, runs four rounds of sixteen steps through FF, GG, HH and II, and adds the
 * working words into the chaining state. TMD5 adds only this to TMDBase, which holds the state,
 * pads and writes the digest; both transforms point Compress at data + index.
 */
#include "hash/digest/HkMD5.h"

#include "hash/core/HkConverters.h"

#include <bit>

namespace {

// The four auxiliary functions, each arranged so that the operand computed
// last (b) enters as late as possible: c and d are known a step earlier.
inline uint32_t F(uint32_t x, uint32_t y, uint32_t z) { return z ^ (x & (y ^ z)); }
inline uint32_t H(uint32_t x, uint32_t y, uint32_t z) { return x ^ (y ^ z); }
inline uint32_t I(uint32_t x, uint32_t y, uint32_t z) { return y ^ (x | ~z); }

inline void FF(uint32_t& a, uint32_t b, uint32_t c, uint32_t d, uint32_t x, int s, uint32_t t)
{
    // Each step replaces only a: b is added after the rotation, so the new a depends on b both
    // through F and through this last addition.
    a = b + std::rotl(a + x + t + F(b, c, d), s);
}
// G(b, c, d) = (b & d) | (c & ~d); the two terms share no bit, so they can be
// added separately and the one without b earlier.
inline void GG(uint32_t& a, uint32_t b, uint32_t c, uint32_t d, uint32_t x, int s, uint32_t t)
{
    a = b + std::rotl((a + x + t + (c & ~d)) + (b & d), s);
}
inline void HH(uint32_t& a, uint32_t b, uint32_t c, uint32_t d, uint32_t x, int s, uint32_t t)
{
    a = b + std::rotl(a + x + t + H(b, c, d), s);
}
inline void II(uint32_t& a, uint32_t b, uint32_t c, uint32_t d, uint32_t x, int s, uint32_t t)
{
    a = b + std::rotl(a + x + t + I(b, c, d), s);
}

// Compresses `count` consecutive blocks; the words are read from the
// message where they are used, so no copy of them is left behind.
// clang-format off
void Compress(uint32_t* state, const uint8_t* blocks, int32_t count)
{
    // A count of zero or less compresses nothing; each pass moves 64 bytes on, so count 3 reads
    // bytes 0 to 191.
    for (; count > 0; --count, blocks += 64) {
        // Word j of the current block sits at byte offset 4j, so x(15) reads bytes 60 to 63.
        const auto x = [blocks](int32_t j) { return ReadUInt32LE(blocks, 4 * j); };
        // The state is read once per block and updated only after all 64 steps, so the
        // feed-forward below adds the block's starting state.
        uint32_t a = state[0], b = state[1], c = state[2], d = state[3];

        // Each step writes its first argument; the next step shifts the roles to d, a, b, c, so no
        // word is moved and the order repeats every four steps.
        FF(a, b, c, d, x(0), 7, 0xD76AA478);   FF(d, a, b, c, x(1), 12, 0xE8C7B756);
        FF(c, d, a, b, x(2), 17, 0x242070DB);  FF(b, c, d, a, x(3), 22, 0xC1BDCEEE);
        FF(a, b, c, d, x(4), 7, 0xF57C0FAF);   FF(d, a, b, c, x(5), 12, 0x4787C62A);
        FF(c, d, a, b, x(6), 17, 0xA8304613);  FF(b, c, d, a, x(7), 22, 0xFD469501);
        FF(a, b, c, d, x(8), 7, 0x698098D8);   FF(d, a, b, c, x(9), 12, 0x8B44F7AF);
        FF(c, d, a, b, x(10), 17, 0xFFFF5BB1); FF(b, c, d, a, x(11), 22, 0x895CD7BE);
        FF(a, b, c, d, x(12), 7, 0x6B901122);  FF(d, a, b, c, x(13), 12, 0xFD987193);
        FF(c, d, a, b, x(14), 17, 0xA679438E); FF(b, c, d, a, x(15), 22, 0x49B40821);

        // Round two takes words (1 + 5i) mod 16 for step i: 1, 6, 11, 0, 5 and so on.
        GG(a, b, c, d, x(1), 5, 0xF61E2562);   GG(d, a, b, c, x(6), 9, 0xC040B340);
        GG(c, d, a, b, x(11), 14, 0x265E5A51); GG(b, c, d, a, x(0), 20, 0xE9B6C7AA);
        GG(a, b, c, d, x(5), 5, 0xD62F105D);   GG(d, a, b, c, x(10), 9, 0x02441453);
        GG(c, d, a, b, x(15), 14, 0xD8A1E681); GG(b, c, d, a, x(4), 20, 0xE7D3FBC8);
        GG(a, b, c, d, x(9), 5, 0x21E1CDE6);   GG(d, a, b, c, x(14), 9, 0xC33707D6);
        GG(c, d, a, b, x(3), 14, 0xF4D50D87);  GG(b, c, d, a, x(8), 20, 0x455A14ED);
        GG(a, b, c, d, x(13), 5, 0xA9E3E905);  GG(d, a, b, c, x(2), 9, 0xFCEFA3F8);
        GG(c, d, a, b, x(7), 14, 0x676F02D9);  GG(b, c, d, a, x(12), 20, 0x8D2A4C8A);

        // Round three takes words (5 + 3i) mod 16: 5, 8, 11, 14, 1 and so on.
        HH(a, b, c, d, x(5), 4, 0xFFFA3942);   HH(d, a, b, c, x(8), 11, 0x8771F681);
        HH(c, d, a, b, x(11), 16, 0x6D9D6122); HH(b, c, d, a, x(14), 23, 0xFDE5380C);
        HH(a, b, c, d, x(1), 4, 0xA4BEEA44);   HH(d, a, b, c, x(4), 11, 0x4BDECFA9);
        HH(c, d, a, b, x(7), 16, 0xF6BB4B60);  HH(b, c, d, a, x(10), 23, 0xBEBFBC70);
        HH(a, b, c, d, x(13), 4, 0x289B7EC6);  HH(d, a, b, c, x(0), 11, 0xEAA127FA);
        HH(c, d, a, b, x(3), 16, 0xD4EF3085);  HH(b, c, d, a, x(6), 23, 0x04881D05);
        HH(a, b, c, d, x(9), 4, 0xD9D4D039);   HH(d, a, b, c, x(12), 11, 0xE6DB99E5);
        HH(c, d, a, b, x(15), 16, 0x1FA27CF8); HH(b, c, d, a, x(2), 23, 0xC4AC5665);

        // Round four takes words 7i mod 16: 0, 7, 14, 5, 12 and so on.
        II(a, b, c, d, x(0), 6, 0xF4292244);   II(d, a, b, c, x(7), 10, 0x432AFF97);
        II(c, d, a, b, x(14), 15, 0xAB9423A7); II(b, c, d, a, x(5), 21, 0xFC93A039);
        II(a, b, c, d, x(12), 6, 0x655B59C3);  II(d, a, b, c, x(3), 10, 0x8F0CCC92);
        II(c, d, a, b, x(10), 15, 0xFFEFF47D); II(b, c, d, a, x(1), 21, 0x85845DD1);
        II(a, b, c, d, x(8), 6, 0x6FA87E4F);   II(d, a, b, c, x(15), 10, 0xFE2CE6E0);
        II(c, d, a, b, x(6), 15, 0xA3014314);  II(b, c, d, a, x(13), 21, 0x4E0811A1);
        II(a, b, c, d, x(4), 6, 0xF7537E82);   II(d, a, b, c, x(11), 10, 0xBD3AF235);
        II(c, d, a, b, x(2), 15, 0x2AD7D2BB);  II(b, c, d, a, x(9), 21, 0xEB86D391);

        state[0] += a;
        state[1] += b;
        state[2] += c;
        state[3] += d;
    }
}
// clang-format on

} // namespace

TMD5::TMD5() : TMDBase(4, 16) {}

Ref<IHash> TMD5::Clone()
{
    auto clone = MakeRef<TMD5>();
    CopyMDStateTo(*clone);
    return FinishClone(clone);
}

// Reads exactly one 64-byte block starting at data[index]; the length argument is not consulted.
void TMD5::TransformBlock(const uint8_t* data, int32_t, int32_t index) { Compress(State.Data(), data + index, 1); }

void TMD5::TransformBlocks(const uint8_t* data, int32_t index, int32_t count)
{
    Compress(State.Data(), data + index, count);
}
