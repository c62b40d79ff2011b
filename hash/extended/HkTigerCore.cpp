/*
 * Tiger's compression function and its S-boxes. Compress reads a 64-byte block as eight
 * little-endian words, runs at least three passes of eight S-box rounds over three 64-bit words
 * with a key schedule between passes, and feeds the result forward into the state. The four
 * S-boxes are not stored but built on first use by Generate, which runs this same compression with
 * the boxes built so far. Callers start a message with LoadInitialValue, call Compress once per
 * block, and take the digest from Result.
 */
#include "hash/extended/HkTigerCore.h"

#include "hash/core/HkArrayUtils.h"
#include "hash/core/HkConverters.h"

namespace hktigercore {

namespace {

// These three words also seed the generator's state in Generate.
constexpr uint64_t InitialA = 0x0123456789ABCDEF;
constexpr uint64_t InitialB = 0xFEDCBA9876543210;
constexpr uint64_t InitialC = 0xF096A5B4C3B2E187;

constexpr uint8_t ByteOf(uint64_t word, int32_t i) { return static_cast<uint8_t>(word >> (8 * i)); }

// One round on (a, b, c) with message word x and multiplier m.
[[gnu::always_inline]] constexpr void Round(const TSBoxes& t, uint64_t& a, uint64_t& b, uint64_t& c, uint64_t x,
                                            uint64_t m)
{
    c ^= x;
    // Even bytes of c select from boxes 0 to 3 for a, and odd bytes select from the boxes in
    // reverse order for b.
    a -= t[0][ByteOf(c, 0)] ^ t[1][ByteOf(c, 2)] ^ t[2][ByteOf(c, 4)] ^ t[3][ByteOf(c, 6)];
    b += t[3][ByteOf(c, 1)] ^ t[2][ByteOf(c, 3)] ^ t[1][ByteOf(c, 5)] ^ t[0][ByteOf(c, 7)];
    // The multiplier is 5, 7 or 9, depending on the pass.
    b *= m;
}

[[gnu::always_inline]] constexpr void Pass(const TSBoxes& t, uint64_t& a, uint64_t& b, uint64_t& c,
                                           const uint64_t (&x)[8], uint64_t m)
{
    Round(t, a, b, c, x[0], m);
    // The roles of the three words rotate each round. After eight rounds they have moved on by
    // two, which is why the next pass starts as (c, a, b).
    Round(t, b, c, a, x[1], m);
    Round(t, c, a, b, x[2], m);
    Round(t, a, b, c, x[3], m);
    Round(t, b, c, a, x[4], m);
    Round(t, c, a, b, x[5], m);
    Round(t, a, b, c, x[6], m);
    Round(t, b, c, a, x[7], m);
}

// This changes x in place, so a block's words are used up by one compression; Generate rebuilds x
// before each call.
[[gnu::always_inline]] constexpr void KeySchedule(uint64_t (&x)[8])
{
    x[0] -= x[7] ^ 0xA5A5A5A5A5A5A5A5;
    x[1] ^= x[0];
    x[2] += x[1];
    x[3] -= x[2] ^ (~x[1] << 19);
    x[4] ^= x[3];
    x[5] += x[4];
    x[6] -= x[5] ^ (~x[4] >> 23);
    x[7] ^= x[6];
    x[0] += x[7];
    x[1] -= x[0] ^ (~x[7] << 19);
    x[2] ^= x[1];
    x[3] += x[2];
    x[4] -= x[3] ^ (~x[2] >> 23);
    x[5] ^= x[4];
    x[6] += x[5];
    x[7] -= x[6] ^ 0x0123456789ABCDEF;
}

[[gnu::always_inline]] constexpr void CompressWords(const TSBoxes& t, uint64_t (&state)[3], uint64_t (&x)[8],
                                                    int32_t passes)
{
    uint64_t a = state[0], b = state[1], c = state[2];
    Pass(t, a, b, c, x, 5);
    KeySchedule(x);
    Pass(t, c, a, b, x, 7);
    KeySchedule(x);
    Pass(t, b, c, a, x, 9);
    // Any passes value of 3 or below still runs three passes; 5 runs this loop twice. Each extra
    // pass leaves the roles shifted by two, so the words are renamed to start the next pass as (a,
    // b, c).
    for (int32_t done = 3; done < passes; ++done) {
        KeySchedule(x);
        Pass(t, a, b, c, x, 9);
        const uint64_t oldA = a;
        a = c;
        c = b;
        b = oldA;
    }
    // Feed-forward: the first word is xored, the second becomes the new value minus the old one,
    // and the third is added.
    state[0] ^= a;
    state[1] = b - state[1];
    state[2] += c;
}

// The generator of the Tiger paper: every byte column of the four boxes
// starts as the identity permutation and is shuffled by swaps chosen from
// the state of a 3-pass Tiger that repeatedly compresses the text below with
// the boxes built so far, for five rounds over the whole table.
TSBoxes Generate()
{
    // The 64 characters plus the terminating NUL make 65 bytes. Byte i is packed into word i / 8
    // at bit 8 * (i % 8); for example, text[9] goes into bits 8 to 15 of message[1].
    constexpr char text[] = "Tiger - A Fast New Hash Function, by Ross Anderson and Eli Biham";
    static_assert(sizeof text == 65);
    uint64_t message[8] = {};
    for (int32_t i = 0; i < 64; ++i)
        message[i / 8] |= uint64_t{static_cast<uint8_t>(text[i])} << (8 * (i % 8));

    TSBoxes t{};
    for (auto& box : t)
        for (int32_t i = 0; i < 256; ++i)
            box[static_cast<size_t>(i)] = 0x0101010101010101ull * static_cast<uint64_t>(i);

    uint64_t state[3] = {InitialA, InitialB, InitialC};
    // Starting at 2 makes the first increment compress before any swap. After that, state words 0,
    // 1 and 2 serve three boxes in turn, giving 1707 compressions over the 5120 entry visits.
    int32_t word = 2;
    for (int32_t round = 0; round < 5; ++round)
        for (int32_t i = 0; i < 256; ++i)
            for (auto& box : t) {
                if (++word == 3) {
                    word = 0;
                    uint64_t x[8] = {message[0], message[1], message[2], message[3],
                                     message[4], message[5], message[6], message[7]};
                    CompressWords(t, state, x, 3);
                }
                for (int32_t column = 0; column < 8; ++column) {
                    const uint64_t mask = uint64_t{0xFF} << (8 * column);
                    uint64_t& here = box[static_cast<size_t>(i)];
                    // The column's byte of the state word picks the partner entry. Swapping only
                    // that byte keeps every column a permutation, and picking the entry itself
                    // changes nothing.
                    uint64_t& there = box[ByteOf(state[word], column)];
                    const uint64_t hereByte = here & mask, thereByte = there & mask;
                    here = (here & ~mask) | thereByte;
                    there = (there & ~mask) | hereByte;
                }
            }
    return t;
}

} // namespace

const TSBoxes& SBoxes()
{
    // Built once, at the first call, and shared by every later Compress.
    static const TSBoxes boxes = Generate();
    return boxes;
}

void LoadInitialValue(uint64_t* state)
{
    state[0] = InitialA;
    state[1] = InitialB;
    state[2] = InitialC;
}

void Compress(uint64_t* state, const uint8_t* data, int32_t index, int32_t passes)
{
    uint64_t x[8];
    // The caller must supply 64 bytes from data + index.
    for (int32_t j = 0; j < 8; ++j)
        x[j] = ReadUInt64LE(data, index + 8 * j);
    uint64_t words[3] = {state[0], state[1], state[2]};
    CompressWords(SBoxes(), words, x, passes);
    state[0] = words[0];
    state[1] = words[1];
    state[2] = words[2];
    WipeMemory(x, sizeof x);
}

TBytes Result(const uint64_t* state, int32_t hashSize)
{
    TBytes result(hashSize);
    // The digest is the first hashSize bytes of the three words written little-endian; 20 bytes
    // are two whole words plus four bytes of the third.
    CopyLittleEndian64(state, 0, result.Data(), 0, hashSize);
    return result;
}

} // namespace hktigercore
