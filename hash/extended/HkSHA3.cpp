#include "hash/extended/HkSHA3.h"

#include "hash/core/HkConverters.h"
#include "hash/core/HkCpuFeatures.h"
#include "hash/extended/HkSHA3Lanes.h"

#include <algorithm>
#include <bit>

namespace {

constexpr int32_t kStateBytes = 200;
constexpr int32_t kMaxRateLanes = 21;

// Keccak-f[1600] for processors without an and-not instruction, with
// lanes 1, 2, 8, 12, 17 and 20 held complemented. chi's a ^ (~b & c) then
// becomes, lane by lane, a ^ (b | c), a ^ (b & c) or one of them with a single
// operand complemented: one NOT per plane instead of five. theta and rho
// carry a lane's complement through unchanged, and the complemented lanes
// of chi's output are again these six.
constexpr int32_t kComplementedLanes[] = {1, 2, 8, 12, 17, 20};

// One round from lanes a into lanes e, both in the complemented form; plane
// y of e takes, through pi, lane (x + 3y mod 5, x) of a, rotated by rho.
inline void ComplementedRound(const uint64_t* a, uint64_t* e, uint64_t roundConstant)
{
    using std::rotl;
    uint64_t d0, d1, d2, d3, d4;
    KeccakTheta<ScalarKeccakLanes>(a, d0, d1, d2, d3, d4);
    {
        const uint64_t b0 = a[0] ^ d0, b1 = rotl(a[6] ^ d1, 44), b2 = rotl(a[12] ^ d2, 43);
        const uint64_t b3 = rotl(a[18] ^ d3, 21), b4 = rotl(a[24] ^ d4, 14);
        e[0] = b0 ^ (b1 | b2) ^ roundConstant;
        e[1] = b1 ^ (~b2 | b3);
        e[2] = b2 ^ (b3 & b4);
        e[3] = b3 ^ (b4 | b0);
        e[4] = b4 ^ (b0 & b1);
    }
    {
        const uint64_t b0 = rotl(a[3] ^ d3, 28), b1 = rotl(a[9] ^ d4, 20), b2 = rotl(a[10] ^ d0, 3);
        const uint64_t b3 = rotl(a[16] ^ d1, 45), b4 = rotl(a[22] ^ d2, 61);
        e[5] = b0 ^ (b1 | b2);
        e[6] = b1 ^ (b2 & b3);
        e[7] = b2 ^ (b3 | ~b4);
        e[8] = b3 ^ (b4 | b0);
        e[9] = b4 ^ (b0 & b1);
    }
    {
        const uint64_t b0 = rotl(a[1] ^ d1, 1), b1 = rotl(a[7] ^ d2, 6), b2 = rotl(a[13] ^ d3, 25);
        const uint64_t b3 = rotl(a[19] ^ d4, 8), b4 = rotl(a[20] ^ d0, 18), notB3 = ~b3;
        e[10] = b0 ^ (b1 | b2);
        e[11] = b1 ^ (b2 & b3);
        e[12] = b2 ^ (notB3 & b4);
        e[13] = notB3 ^ (b4 | b0);
        e[14] = b4 ^ (b0 & b1);
    }
    {
        const uint64_t b0 = rotl(a[4] ^ d4, 27), b1 = rotl(a[5] ^ d0, 36), b2 = rotl(a[11] ^ d1, 10);
        const uint64_t b3 = rotl(a[17] ^ d2, 15), b4 = rotl(a[23] ^ d3, 56), notB3 = ~b3;
        e[15] = b0 ^ (b1 & b2);
        e[16] = b1 ^ (b2 | b3);
        e[17] = b2 ^ (notB3 | b4);
        e[18] = notB3 ^ (b4 & b0);
        e[19] = b4 ^ (b0 | b1);
    }
    {
        const uint64_t b0 = rotl(a[2] ^ d2, 62), b1 = rotl(a[8] ^ d3, 55), b2 = rotl(a[14] ^ d4, 39);
        const uint64_t b3 = rotl(a[15] ^ d0, 41), b4 = rotl(a[21] ^ d1, 2), notB1 = ~b1;
        e[20] = b0 ^ (notB1 & b2);
        e[21] = notB1 ^ (b2 | b3);
        e[22] = b2 ^ (b3 & b4);
        e[23] = b3 ^ (b4 | b0);
        e[24] = b4 ^ (b0 & b1);
    }
}

// KeccakAbsorb with the complemented lanes: the state's six lanes are
// complemented for the call and back after it.
void AbsorbPortable(uint64_t* state, const uint8_t* blocks, int32_t count, int32_t rateLanes)
{
    for (const int32_t lane : kComplementedLanes)
        state[lane] = ~state[lane];
    KeccakAbsorb<ScalarKeccakLanes, ComplementedRound>(state, blocks, count, rateLanes);
    for (const int32_t lane : kComplementedLanes)
        state[lane] = ~state[lane];
}

using AbsorbFunction = void (*)(uint64_t* state, const uint8_t* blocks, int32_t count, int32_t rateLanes);

// The paths, fastest first.
constexpr HkCpuFeatures::TPath<AbsorbFunction> kPaths[] = {
#if defined(__x86_64__) || defined(__i386__)
    {"avx512", HkCpuFeatures::AVX512, KeccakAbsorbAvx512},
    {"avx2", HkCpuFeatures::AVX2 | HkCpuFeatures::BMI2, KeccakAbsorbBmi},
#endif
    {"portable", 0, AbsorbPortable},
};

} // namespace

TSHA3::TSHA3(uint8_t hashSize) : TBlockHash(hashSize, kStateBytes - 2 * hashSize), State(25) {}

void TSHA3::Initialize()
{
    for (uint64_t& lane : State)
        lane = 0;
    TBlockHash::Initialize();
}

std::string TSHA3::GetProvider() const { return HkCpuFeatures::ChoosePath(kPaths, CpuFeatures()).Name; }

void TSHA3::Absorb(const uint8_t* blocks, int32_t count, int32_t rateLanes)
{
    HkCpuFeatures::ChoosePath(kPaths, CpuFeatures()).Run(State.Data(), blocks, count, rateLanes);
}

uint8_t TSHA3::GetPaddingByte() { return 0x06; }

uint8_t TKeccak::GetPaddingByte() { return 0x01; }

// The domain byte at the buffer position and 0x80 in the last byte of the
// rate: both land on one byte when a single byte is left.
void TSHA3::Finish()
{
    const int32_t blockSize = GetBlockSize();
    const int32_t pos = Buffer.Pos;
    std::fill(Buffer.Data.Data() + pos, Buffer.Data.Data() + blockSize, uint8_t{0});
    Buffer.Pos = 0;
    Buffer.Data[pos] = GetPaddingByte();
    Buffer.Data[blockSize - 1] ^= 0x80;
    TransformBlock(Buffer.Data.Data(), blockSize, 0);
}

// The block's words go into the lanes straight from the caller's bytes, so no
// copy of the message is left behind.
void TSHA3::TransformBlock(const uint8_t* data, int32_t dataLength, int32_t index)
{
    Absorb(data + index, 1, std::min(dataLength / 8, kMaxRateLanes));
}

void TSHA3::TransformBlocks(const uint8_t* data, int32_t index, int32_t count)
{
    Absorb(data + index, count, std::min(GetBlockSize() / 8, kMaxRateLanes));
}

TBytes TSHA3::GetResult()
{
    TBytes result(GetHashSize());
    CopyLittleEndian64(State.Data(), 0, result.Data(), 0, result.Length());
    return result;
}

void TSHA3::CopySHA3StateTo(TSHA3& clone) const
{
    clone.State = State.Copy();
    CopyBlockStateTo(clone);
}

#define HK_DEFINE_SPONGE(Name, Base, hashSize)                                                                         \
    Name::Name() : Base(hashSize) {}                                                                                   \
    Ref<IHash> Name::Clone()                                                                                           \
    {                                                                                                                  \
        auto clone = MakeRef<Name>();                                                                                  \
        CopySHA3StateTo(*clone);                                                                                       \
        return FinishClone(clone);                                                                                     \
    }

HK_DEFINE_SPONGE(TSHA3_224, TSHA3, 28)
HK_DEFINE_SPONGE(TSHA3_256, TSHA3, 32)
HK_DEFINE_SPONGE(TSHA3_384, TSHA3, 48)
HK_DEFINE_SPONGE(TSHA3_512, TSHA3, 64)
HK_DEFINE_SPONGE(TKeccak_224, TKeccak, 28)
HK_DEFINE_SPONGE(TKeccak_256, TKeccak, 32)
HK_DEFINE_SPONGE(TKeccak_288, TKeccak, 36)
HK_DEFINE_SPONGE(TKeccak_384, TKeccak, 48)
HK_DEFINE_SPONGE(TKeccak_512, TKeccak, 64)

#undef HK_DEFINE_SPONGE
