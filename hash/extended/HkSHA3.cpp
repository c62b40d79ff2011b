#include "hash/extended/HkSHA3.h"

#include "hash/core/HkConverters.h"

#include <algorithm>
#include <bit>

namespace {

// The round constants of iota, FIPS 202 section 3.2.5.
constexpr uint64_t kRoundConstants[24] = {
    0x0000000000000001, 0x0000000000008082, 0x800000000000808A, 0x8000000080008000, 0x000000000000808B,
    0x0000000080000001, 0x8000000080008081, 0x8000000000008009, 0x000000000000008A, 0x0000000000000088,
    0x0000000080008009, 0x000000008000000A, 0x000000008000808B, 0x800000000000008B, 0x8000000000008089,
    0x8000000000008003, 0x8000000000008002, 0x8000000000000080, 0x000000000000800A, 0x800000008000000A,
    0x8000000080008081, 0x8000000000008080, 0x0000000080000001, 0x8000000080008008,
};

constexpr int32_t kStateBytes = 200;
constexpr int32_t kMaxRateLanes = 21;

// chi on one plane: b holds the plane after theta, rho and pi.
inline void Chi(uint64_t* e, uint64_t b0, uint64_t b1, uint64_t b2, uint64_t b3, uint64_t b4)
{
    e[0] = b0 ^ (~b1 & b2);
    e[1] = b1 ^ (~b2 & b3);
    e[2] = b2 ^ (~b3 & b4);
    e[3] = b3 ^ (~b4 & b0);
    e[4] = b4 ^ (~b0 & b1);
}

// One round from lanes a into lanes e. Plane y of the result takes, through
// pi, lane (x + 3y mod 5, x) of a, rotated by that lane's rho offset.
inline void Round(const uint64_t* a, uint64_t* e, uint64_t roundConstant)
{
    using std::rotl;
    const uint64_t c0 = a[0] ^ a[5] ^ a[10] ^ a[15] ^ a[20];
    const uint64_t c1 = a[1] ^ a[6] ^ a[11] ^ a[16] ^ a[21];
    const uint64_t c2 = a[2] ^ a[7] ^ a[12] ^ a[17] ^ a[22];
    const uint64_t c3 = a[3] ^ a[8] ^ a[13] ^ a[18] ^ a[23];
    const uint64_t c4 = a[4] ^ a[9] ^ a[14] ^ a[19] ^ a[24];
    const uint64_t d0 = c4 ^ rotl(c1, 1);
    const uint64_t d1 = c0 ^ rotl(c2, 1);
    const uint64_t d2 = c1 ^ rotl(c3, 1);
    const uint64_t d3 = c2 ^ rotl(c4, 1);
    const uint64_t d4 = c3 ^ rotl(c0, 1);

    Chi(e + 0, a[0] ^ d0, rotl(a[6] ^ d1, 44), rotl(a[12] ^ d2, 43), rotl(a[18] ^ d3, 21), rotl(a[24] ^ d4, 14));
    e[0] ^= roundConstant;
    Chi(e + 5, rotl(a[3] ^ d3, 28), rotl(a[9] ^ d4, 20), rotl(a[10] ^ d0, 3), rotl(a[16] ^ d1, 45), rotl(a[22] ^ d2, 61));
    Chi(e + 10, rotl(a[1] ^ d1, 1), rotl(a[7] ^ d2, 6), rotl(a[13] ^ d3, 25), rotl(a[19] ^ d4, 8), rotl(a[20] ^ d0, 18));
    Chi(e + 15, rotl(a[4] ^ d4, 27), rotl(a[5] ^ d0, 36), rotl(a[11] ^ d1, 10), rotl(a[17] ^ d2, 15), rotl(a[23] ^ d3, 56));
    Chi(e + 20, rotl(a[2] ^ d2, 62), rotl(a[8] ^ d3, 55), rotl(a[14] ^ d4, 39), rotl(a[15] ^ d0, 41), rotl(a[21] ^ d1, 2));
}

// Keccak-f[1600]: 24 rounds, two per pass so that the lanes stay in
// registers, moving from a to e and back.
void KeccakF1600(uint64_t* state)
{
    uint64_t a[25], e[25];
    for (int32_t i = 0; i < 25; ++i)
        a[i] = state[i];
    for (int32_t round = 0; round < 24; round += 2) {
        Round(a, e, kRoundConstants[round]);
        Round(e, a, kRoundConstants[round + 1]);
    }
    for (int32_t i = 0; i < 25; ++i)
        state[i] = a[i];
}

} // namespace

TSHA3::TSHA3(uint8_t hashSize) : TBlockHash(hashSize, kStateBytes - 2 * hashSize), State(25) {}

void TSHA3::Initialize()
{
    for (uint64_t& lane : State)
        lane = 0;
    TBlockHash::Initialize();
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
    uint64_t* lanes = State.Data();
    const int32_t words = std::min(dataLength / 8, kMaxRateLanes);
    for (int32_t i = 0; i < words; ++i)
        lanes[i] ^= ReadUInt64LE(data, index + 8 * i);
    KeccakF1600(lanes);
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
