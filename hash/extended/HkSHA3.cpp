#include "hash/extended/HkSHA3.h"

#include "hash/core/HkConverters.h"
#include "hash/core/HkCpuFeatures.h"
#include "hash/extended/HkSHA3Lanes.h"

#include <algorithm>

namespace {

constexpr int32_t kStateBytes = 200;
constexpr int32_t kMaxRateLanes = 21;

// Absorbs `count` blocks of `rateLanes` words on the best path the processor allows.
void Absorb(uint64_t* state, const uint8_t* blocks, int32_t count, int32_t rateLanes)
{
#if defined(__x86_64__) || defined(__i386__)
    if (HkCpuFeatures::Has(HkCpuFeatures::AVX512)) {
        KeccakAbsorbAvx512(state, blocks, count, rateLanes);
        return;
    }
    if (HkCpuFeatures::Has(HkCpuFeatures::AVX2 | HkCpuFeatures::BMI2)) {
        KeccakAbsorbBmi(state, blocks, count, rateLanes);
        return;
    }
#endif
    KeccakAbsorb<ScalarKeccakLanes>(state, blocks, count, rateLanes);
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
    Absorb(State.Data(), data + index, 1, std::min(dataLength / 8, kMaxRateLanes));
}

void TSHA3::TransformBlocks(const uint8_t* data, int32_t index, int32_t count)
{
    Absorb(State.Data(), data + index, count, std::min(GetBlockSize() / 8, kMaxRateLanes));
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
