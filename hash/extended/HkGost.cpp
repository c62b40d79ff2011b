#include "hash/extended/HkGost.h"

#include "hash/core/HkArrayUtils.h"
#include "hash/core/HkConverters.h"

#include <algorithm>
#include <array>
#include <bit>

namespace {

// The eight S-boxes of the test parameter set; S-box j substitutes nibble j
// of a word, nibble 0 the least significant.
constexpr uint8_t SBoxes[8][16] = {
    {4, 10, 9, 2, 13, 8, 0, 14, 6, 11, 1, 12, 7, 15, 5, 3}, {14, 11, 4, 12, 6, 13, 15, 10, 2, 3, 8, 1, 0, 7, 5, 9},
    {5, 8, 1, 13, 10, 3, 4, 2, 14, 15, 12, 7, 6, 0, 9, 11}, {7, 13, 10, 1, 0, 8, 9, 15, 14, 4, 6, 12, 11, 2, 5, 3},
    {6, 12, 7, 1, 5, 15, 13, 8, 4, 10, 9, 14, 0, 3, 11, 2}, {4, 11, 10, 0, 7, 2, 1, 13, 3, 6, 8, 5, 9, 12, 15, 14},
    {13, 11, 4, 1, 3, 15, 5, 9, 0, 10, 14, 7, 6, 8, 2, 12}, {1, 15, 13, 0, 5, 7, 10, 4, 9, 2, 3, 14, 6, 11, 8, 12},
};

// Table n maps byte n of a word through S-boxes 2n and 2n + 1 and applies
// the rotation by 11 of the GOST 28147-89 round, so that a round costs four
// lookups.
using SubstitutionTables = std::array<std::array<uint32_t, 256>, 4>;

constexpr SubstitutionTables BuildTables()
{
    SubstitutionTables tables{};
    for (int32_t n = 0; n < 4; ++n) {
        for (int32_t v = 0; v < 256; ++v) {
            const uint32_t substituted = uint32_t{SBoxes[2 * n][v & 15]} | uint32_t{SBoxes[2 * n + 1][v >> 4]} << 4;
            tables[n][v] = std::rotl(substituted << (8 * n), 11);
        }
    }
    return tables;
}

constexpr SubstitutionTables T = BuildTables();

inline uint32_t G(uint32_t x)
{
    return T[0][x & 0xFF] ^ T[1][(x >> 8) & 0xFF] ^ T[2][(x >> 16) & 0xFF] ^ T[3][x >> 24];
}

// One half round of each of the four encryptions: x ^= G(y + key word k).
inline void HalfRounds(uint32_t (&x)[4], const uint32_t (&y)[4], const uint32_t (&keys)[4][8], int32_t k)
{
#pragma GCC unroll 4
    for (int32_t j = 0; j < 4; ++j)
        x[j] ^= G(y[j] + keys[j][k]);
}

// GOST 28147-89 encryption of the four 64-bit values (n1 low, n2 high) of s,
// value j under key j, the key words used 0 to 7 three times and then 7 to 0.
// The four are independent: run side by side, their table lookups overlap.
inline void EncryptFour(uint32_t* s, const uint32_t (&keys)[4][8])
{
    uint32_t n1[4], n2[4];
    for (int32_t j = 0; j < 4; ++j) {
        n1[j] = s[2 * j];
        n2[j] = s[2 * j + 1];
    }
#pragma GCC unroll 3
    for (int32_t pass = 0; pass < 3; ++pass) {
#pragma GCC unroll 4
        for (int32_t k = 0; k < 8; k += 2) {
            HalfRounds(n2, n1, keys, k);
            HalfRounds(n1, n2, keys, k + 1);
        }
    }
#pragma GCC unroll 4
    for (int32_t k = 7; k > 0; k -= 2) {
        HalfRounds(n2, n1, keys, k);
        HalfRounds(n1, n2, keys, k - 1);
    }
    // The last round leaves the halves unswapped.
    for (int32_t j = 0; j < 4; ++j) {
        s[2 * j] = n2[j];
        s[2 * j + 1] = n1[j];
    }
}

// The transformation P: key word k gathers bytes k, 8 + k, 16 + k and 24 + k.
inline void P(const uint32_t* w, uint32_t* key)
{
    for (int32_t k = 0; k < 8; ++k) {
        const int32_t shift = 8 * (k & 3);
        const int32_t word = k >> 2;
        key[k] = ((w[word] >> shift) & 0xFF) | ((w[word + 2] >> shift) & 0xFF) << 8 |
                 ((w[word + 4] >> shift) & 0xFF) << 16 | ((w[word + 6] >> shift) & 0xFF) << 24;
    }
}

// The transformation A: the 64-bit parts move down one place and the top
// part becomes the xor of the two lowest.
inline void A(uint32_t* u)
{
    const uint32_t low = u[0] ^ u[2], high = u[1] ^ u[3];
    u[0] = u[2];
    u[1] = u[3];
    u[2] = u[4];
    u[3] = u[5];
    u[4] = u[6];
    u[5] = u[7];
    u[6] = low;
    u[7] = high;
}

constexpr uint32_t C3[8] = {0xFF00FF00, 0xFF00FF00, 0x00FF00FF, 0x00FF00FF,
                            0x00FFFF00, 0xFF0000FF, 0x000000FF, 0xFF00FFFF};

// psi shifts the sixteen 16-bit parts y1 .. y16 down one place and feeds
// y1 ^ y2 ^ y3 ^ y4 ^ y13 ^ y16 in at the top. It is linear, so psi^n maps
// every output part to the xor of a fixed set of input parts; the sets are
// worked out here at compile time, and Psi applies them as straight xors.
using PartMasks = std::array<uint16_t, 16>;

constexpr PartMasks PsiPower(int32_t n)
{
    PartMasks parts{};
    for (int32_t i = 0; i < 16; ++i)
        parts[i] = static_cast<uint16_t>(1u << i);
    for (int32_t step = 0; step < n; ++step) {
        const uint16_t fed = parts[0] ^ parts[1] ^ parts[2] ^ parts[3] ^ parts[12] ^ parts[15];
        for (int32_t i = 0; i < 15; ++i)
            parts[i] = parts[i + 1];
        parts[15] = fed;
    }
    return parts;
}

// Parts of eight 32-bit words: part 2i is the low half of word i.
inline uint16_t Part(const uint32_t* w, int32_t i) { return static_cast<uint16_t>(w[i >> 1] >> (16 * (i & 1))); }

template <int32_t N>
inline void Psi(const uint32_t* in, uint32_t* out)
{
    static constexpr PartMasks Masks = PsiPower(N);
    uint16_t y[16];
#pragma GCC unroll 16
    for (int32_t i = 0; i < 16; ++i)
        y[i] = Part(in, i);
#pragma GCC unroll 16
    for (int32_t i = 0; i < 16; i += 2) {
        uint32_t low = 0, high = 0;
#pragma GCC unroll 16
        for (int32_t j = 0; j < 16; ++j) {
            if (Masks[i] >> j & 1)
                low ^= y[j];
            if (Masks[i + 1] >> j & 1)
                high ^= y[j];
        }
        out[i >> 1] = low | high << 16;
    }
}

} // namespace

TGost::TGost() : TBlockHash(32, 32) {}

void TGost::Initialize()
{
    std::fill(std::begin(ControlSum), std::end(ControlSum), 0u);
    std::fill(std::begin(H), std::end(H), 0u);
    TBlockHash::Initialize();
}

Ref<IHash> TGost::Clone()
{
    auto clone = MakeRef<TGost>();
    std::copy(std::begin(ControlSum), std::end(ControlSum), clone->ControlSum);
    std::copy(std::begin(H), std::end(H), clone->H);
    CopyBlockStateTo(*clone);
    return FinishClone(clone);
}

void TGost::Compress(const uint32_t* m)
{
    uint32_t u[8], v[8], w[8], keys[4][8];
    std::copy(H, H + 8, u);
    std::copy(m, m + 8, v);
    for (int32_t j = 0; j < 4; ++j) {
        if (j > 0) {
            A(u);
            if (j == 2)
                for (int32_t i = 0; i < 8; ++i)
                    u[i] ^= C3[i];
            A(v);
            A(v);
        }
        for (int32_t i = 0; i < 8; ++i)
            w[i] = u[i] ^ v[i];
        P(w, keys[j]);
    }

    uint32_t s[8];
    std::copy(H, H + 8, s);
    EncryptFour(s, keys);

    // H := psi^61(H ^ psi(M ^ psi^12(S))).
    Psi<12>(s, w);
    for (int32_t i = 0; i < 8; ++i)
        w[i] ^= m[i];
    Psi<1>(w, s);
    for (int32_t i = 0; i < 8; ++i)
        s[i] ^= H[i];
    Psi<61>(s, H);

    WipeMemory(keys, sizeof keys);
    WipeMemory(v, sizeof v);
    WipeMemory(w, sizeof w);
    WipeMemory(s, sizeof s);
}

void TGost::TransformBlock(const uint8_t* data, int32_t, int32_t index)
{
    uint32_t m[8];
    uint64_t carry = 0;
    for (int32_t i = 0; i < 8; ++i) {
        m[i] = ReadUInt32LE(data, index + 4 * i);
        carry += uint64_t{ControlSum[i]} + m[i];
        ControlSum[i] = static_cast<uint32_t>(carry);
        carry >>= 32;
    }
    Compress(m);
    WipeMemory(m, sizeof m);
}

void TGost::Finish()
{
    const uint64_t bits = ProcessedBytes * 8;
    if (!Buffer.IsEmpty()) {
        const int32_t rest = 32 - Buffer.Pos;
        TransformBytes(TBytes(rest), 0, rest);
    }
    const uint32_t length[8] = {static_cast<uint32_t>(bits), static_cast<uint32_t>(bits >> 32)};
    Compress(length);
    Compress(ControlSum);
}

TBytes TGost::GetResult()
{
    TBytes result(32);
    CopyLittleEndian32(H, 0, result.Data(), 0, 32);
    return result;
}
