/*
 * Computes MD4 over 64-byte blocks. Compress loads four state words, runs three rounds of 16 steps
 * on message words read little-endian, then adds the result back into the state. TMD4 passes its
 * State array to Compress, either one block at a time through TransformBlock or a run of
 * consecutive blocks through TransformBlocks. Clone builds a fresh instance and copies the state
 * across with CopyMDStateTo.
 */
#include "hash/digest/HkMD4.h"

#include "hash/core/HkConverters.h"

#include <bit>

namespace {

// The choice function: each bit comes from y where x has a 1 and from z where x has a 0. For bits
// x=1, y=1, z=0 it gives 0 ^ (1 & 1) = 1, which is y's bit.
inline uint32_t F(uint32_t x, uint32_t y, uint32_t z) { return z ^ (x & (y ^ z)); }
// The parity of the three words, used only by the third round.
inline uint32_t H(uint32_t x, uint32_t y, uint32_t z) { return x ^ (y ^ z); }

// A first-round step adds no constant: it adds the word and the choice of the other three, then
// rotates left by s.
inline void Round1(uint32_t& a, uint32_t b, uint32_t c, uint32_t d, uint32_t x, int s)
{
    a = std::rotl(a + x + F(b, c, d), s);
}
// G(b, c, d), the majority, is (c & d) | (b & (c ^ d)); the two terms share
// no bit, so they can be added separately and the one without b, the word
// computed last, earlier.
inline void Round2(uint32_t& a, uint32_t b, uint32_t c, uint32_t d, uint32_t x, int s)
{
    a = std::rotl((a + x + 0x5A827999 + (c & d)) + (b & (c ^ d)), s);
}
inline void Round3(uint32_t& a, uint32_t b, uint32_t c, uint32_t d, uint32_t x, int s)
{
    a = std::rotl(a + x + 0x6ED9EBA1 + H(b, c, d), s);
}

// Compresses `count` consecutive blocks; the words are read from the
// message where they are used, so no copy of them is left behind.
// clang-format off
void Compress(uint32_t* state, const uint8_t* blocks, int32_t count)
{
    // Each pass handles one 64-byte block. A count of 0 or less leaves the state untouched.
    for (; count > 0; --count, blocks += 64) {
        const auto x = [blocks](int32_t j) { return ReadUInt32LE(blocks, 4 * j); };
        // Each call writes one word, and the next call shifts the roles by one place. Four steps
        // therefore cycle a, b, c, d back into place, and each round ends aligned.
        uint32_t a = state[0], b = state[1], c = state[2], d = state[3];

        Round1(a, b, c, d, x(0), 3);   Round1(d, a, b, c, x(1), 7);
        Round1(c, d, a, b, x(2), 11);  Round1(b, c, d, a, x(3), 19);
        Round1(a, b, c, d, x(4), 3);   Round1(d, a, b, c, x(5), 7);
        Round1(c, d, a, b, x(6), 11);  Round1(b, c, d, a, x(7), 19);
        Round1(a, b, c, d, x(8), 3);   Round1(d, a, b, c, x(9), 7);
        Round1(c, d, a, b, x(10), 11); Round1(b, c, d, a, x(11), 19);
        Round1(a, b, c, d, x(12), 3);  Round1(d, a, b, c, x(13), 7);
        Round1(c, d, a, b, x(14), 11); Round1(b, c, d, a, x(15), 19);

        Round2(a, b, c, d, x(0), 3);   Round2(d, a, b, c, x(4), 5);
        Round2(c, d, a, b, x(8), 9);   Round2(b, c, d, a, x(12), 13);
        Round2(a, b, c, d, x(1), 3);   Round2(d, a, b, c, x(5), 5);
        Round2(c, d, a, b, x(9), 9);   Round2(b, c, d, a, x(13), 13);
        Round2(a, b, c, d, x(2), 3);   Round2(d, a, b, c, x(6), 5);
        Round2(c, d, a, b, x(10), 9);  Round2(b, c, d, a, x(14), 13);
        Round2(a, b, c, d, x(3), 3);   Round2(d, a, b, c, x(7), 5);
        Round2(c, d, a, b, x(11), 9);  Round2(b, c, d, a, x(15), 13);

        Round3(a, b, c, d, x(0), 3);   Round3(d, a, b, c, x(8), 9);
        Round3(c, d, a, b, x(4), 11);  Round3(b, c, d, a, x(12), 15);
        Round3(a, b, c, d, x(2), 3);   Round3(d, a, b, c, x(10), 9);
        Round3(c, d, a, b, x(6), 11);  Round3(b, c, d, a, x(14), 15);
        Round3(a, b, c, d, x(1), 3);   Round3(d, a, b, c, x(9), 9);
        Round3(c, d, a, b, x(5), 11);  Round3(b, c, d, a, x(13), 15);
        Round3(a, b, c, d, x(3), 3);   Round3(d, a, b, c, x(11), 9);
        Round3(c, d, a, b, x(7), 11);  Round3(b, c, d, a, x(15), 15);

        // Feed-forward: the block's result is added word by word to the chaining state, modulo
        // 2^32.
        state[0] += a;
        state[1] += b;
        state[2] += c;
        state[3] += d;
    }
}
// clang-format on

} // namespace

TMD4::TMD4() : TMDBase(4, 16) {}

Ref<IHash> TMD4::Clone()
{
    auto clone = MakeRef<TMD4>();
    CopyMDStateTo(*clone);
    return FinishClone(clone);
}

// The length argument is ignored: exactly one block at data + index is compressed.
void TMD4::TransformBlock(const uint8_t* data, int32_t, int32_t index) { Compress(State.Data(), data + index, 1); }

// Compresses count blocks in one call; Compress steps through them 64 bytes apart.
void TMD4::TransformBlocks(const uint8_t* data, int32_t index, int32_t count)
{
    Compress(State.Data(), data + index, count);
}
