#include "hash/extended/HkWhirlPool.h"

#include "hash/core/HkArrayUtils.h"
#include "hash/core/HkConverters.h"

#include <algorithm>
#include <array>
#include <bit>

namespace {

// The S-box is built from the 4-bit mini-boxes E, its inverse and R of the
// Whirlpool design, as the standard defines it.
constexpr uint8_t E[16] = {0x1, 0xB, 0x9, 0xC, 0xD, 0x6, 0xF, 0x3, 0xE, 0x8, 0x7, 0x4, 0xA, 0x2, 0x5, 0x0};
constexpr uint8_t R[16] = {0x7, 0xC, 0xB, 0xD, 0xE, 0x4, 0x9, 0xF, 0x6, 0x3, 0x8, 0xA, 0x2, 0x5, 0x1, 0x0};

constexpr std::array<uint8_t, 256> BuildSBox()
{
    uint8_t inverseE[16] = {};
    for (uint8_t i = 0; i < 16; ++i)
        inverseE[E[i]] = i;
    std::array<uint8_t, 256> box{};
    for (int32_t u = 0; u < 256; ++u) {
        const uint8_t high = E[u >> 4], low = inverseE[u & 15];
        const uint8_t r = R[high ^ low];
        box[u] = static_cast<uint8_t>(E[high ^ r] << 4 | inverseE[low ^ r]);
    }
    return box;
}

constexpr std::array<uint8_t, 256> SBox = BuildSBox();
static_assert(SBox[0] == 0x18 && SBox[1] == 0x23 && SBox[2] == 0xC6 && SBox[3] == 0xE8);

// Multiplication in GF(2^8) modulo x^8 + x^4 + x^3 + x^2 + 1.
constexpr uint8_t Times(uint8_t a, uint8_t b)
{
    uint8_t product = 0;
    for (; b != 0; b >>= 1) {
        if (b & 1)
            product ^= a;
        a = static_cast<uint8_t>(a << 1 ^ (a & 0x80 ? 0x1D : 0));
    }
    return product;
}

// Table k applies the S-box and the circulant row 1, 1, 4, 1, 8, 5, 2, 9 to
// the byte that lands in column k, so a round is 64 lookups and no rotation.
using RoundTables = std::array<std::array<uint64_t, 256>, 8>;

constexpr RoundTables BuildTables()
{
    constexpr uint8_t Row[8] = {1, 1, 4, 1, 8, 5, 2, 9};
    RoundTables tables{};
    for (int32_t x = 0; x < 256; ++x) {
        uint64_t word = 0;
        for (const uint8_t factor : Row)
            word = word << 8 | Times(SBox[x], factor);
        for (int32_t k = 0; k < 8; ++k)
            tables[k][x] = std::rotr(word, 8 * k);
    }
    return tables;
}

constexpr RoundTables C = BuildTables();

// The round constants: row 0 of round r's constant holds S-box entries
// 8(r - 1) .. 8(r - 1) + 7.
constexpr std::array<uint64_t, 11> BuildRoundConstants()
{
    std::array<uint64_t, 11> rc{};
    for (int32_t r = 1; r <= 10; ++r)
        for (int32_t k = 0; k < 8; ++k)
            rc[r] = rc[r] << 8 | SBox[8 * (r - 1) + k];
    return rc;
}

constexpr std::array<uint64_t, 11> RC = BuildRoundConstants();

// One round: SubBytes, ShiftColumns and MixRows through the tables, then
// the addition of `key`.
inline void Round(const uint64_t* in, const uint64_t* key, uint64_t* y)
{
    // Locals, so that the stores to y cannot force reloads of the input.
    uint64_t x[8];
    std::copy(in, in + 8, x);
#pragma GCC unroll 8
    for (int32_t j = 0; j < 8; ++j) {
        y[j] = C[0][x[j] >> 56] ^ C[1][(x[(j + 7) & 7] >> 48) & 0xFF] ^ C[2][(x[(j + 6) & 7] >> 40) & 0xFF] ^
               C[3][(x[(j + 5) & 7] >> 32) & 0xFF] ^ C[4][(x[(j + 4) & 7] >> 24) & 0xFF] ^
               C[5][(x[(j + 3) & 7] >> 16) & 0xFF] ^ C[6][(x[(j + 2) & 7] >> 8) & 0xFF] ^ C[7][x[(j + 1) & 7] & 0xFF] ^
               key[j];
    }
}

} // namespace

TWhirlPool::TWhirlPool() : TBlockHash(64, 64) {}

void TWhirlPool::Initialize()
{
    std::fill(std::begin(Hash), std::end(Hash), 0u);
    TBlockHash::Initialize();
}

Ref<IHash> TWhirlPool::Clone()
{
    auto clone = MakeRef<TWhirlPool>();
    std::copy(std::begin(Hash), std::end(Hash), clone->Hash);
    CopyBlockStateTo(*clone);
    return FinishClone(clone);
}

void TWhirlPool::TransformBlock(const uint8_t* data, int32_t, int32_t index)
{
    uint64_t m[8], key[8], state[8];
    for (int32_t i = 0; i < 8; ++i) {
        m[i] = ReadUInt64BE(data, index + 8 * i);
        key[i] = Hash[i];
        state[i] = m[i] ^ key[i];
    }
    for (int32_t r = 1; r <= 10; ++r) {
        const uint64_t constant[8] = {RC[r]};
        Round(key, constant, key);
        Round(state, key, state);
    }
    for (int32_t i = 0; i < 8; ++i)
        Hash[i] ^= state[i] ^ m[i];
    WipeMemory(m, sizeof m);
    WipeMemory(key, sizeof key);
    WipeMemory(state, sizeof state);
}

void TWhirlPool::Finish()
{
    const uint64_t bits = ProcessedBytes * 8;
    const int32_t pos = Buffer.Pos;
    // The 256-bit length field ends the last block; only its low 64 bits can be non-zero.
    const int32_t off = pos <= 31 ? 56 - pos : 120 - pos;
    TBytes pad(off + 8);
    pad[0] = 0x80;
    WriteUInt64BE(pad.Data(), off, bits);
    TransformBytes(pad, 0, off + 8);
}

TBytes TWhirlPool::GetResult()
{
    TBytes result(64);
    CopyBigEndian64(Hash, 0, result.Data(), 0, 64);
    return result;
}
