#include "hash/extended/HkSnefru.h"

#include "hash/core/HkArrayUtils.h"
#include "hash/core/HkConverters.h"
#include "platform/Format.h"

#include <bit>
#include <utility>

namespace {

constexpr int32_t kMaxSecurityLevel = 8;
constexpr int32_t kSBoxWords = 256;

// S-box s is SBoxes[s * 256 .. s * 256 + 255].
constexpr uint32_t SBoxes[2 * kMaxSecurityLevel * kSBoxWords] = {
#include "hash/extended/HkSnefruSBoxes.inc"
};
static_assert(SBoxes[0] == 0x64F9001B && SBoxes[3] == 0x11D71514);

// The right rotation of every work word after each of the four sub-rounds of a pass.
constexpr int32_t Rotations[4] = {16, 8, 16, 24};

// Step K of a sub-round: the low byte of word K picks an entry of S-box A
// (steps 0, 1, 4, 5, ...) or B, which changes both neighbours of word K.
template <int32_t K>
inline void Step(uint32_t* w, const uint32_t* a, const uint32_t* b)
{
    const uint32_t* box = (K / 2) % 2 == 0 ? a : b;
    const uint32_t e = box[w[K] & 0xFF];
    w[(K + 1) % 16] ^= e;
    w[(K + 15) % 16] ^= e;
}

// The sixteen steps written out, so that every word index is a constant and
// the work words can stay in registers.
template <int32_t... K>
inline void SubRound(uint32_t* w, const uint32_t* a, const uint32_t* b, std::integer_sequence<int32_t, K...>)
{
    (Step<K>(w, a, b), ...);
}

inline void RotateAll(uint32_t* w, int32_t amount)
{
    for (int32_t k = 0; k < 16; ++k)
        w[k] = std::rotr(w[k], amount);
}

// The block size that goes with the hash size, once both arguments are known
// to be usable; checked before the base allocates its buffer.
int32_t CheckedBlockSize(int32_t securityLevel, uint8_t hashSize)
{
    if (securityLevel < 1 || securityLevel > kMaxSecurityLevel)
        throw EArgumentInvalidHashKitException(Format(hksnefru::SInvalidSecurityLevel, {securityLevel}));
    if (hashSize != 16 && hashSize != 32)
        throw EArgumentInvalidHashKitException(Format(hksnefru::SInvalidHashSize, {int32_t{hashSize}}));
    return 64 - hashSize;
}

} // namespace

TSnefru::TSnefru(int32_t securityLevel, uint8_t hashSize)
    : TBlockHash(hashSize, CheckedBlockSize(securityLevel, hashSize)), State(GetHashSize() / 4),
      SecurityLevel(securityLevel)
{
}

std::string TSnefru::GetName()
{
    return Format("%s_%u_%u", {ClassName(), static_cast<uint32_t>(SecurityLevel), static_cast<uint32_t>(GetHashSize() * 8)});
}

void TSnefru::Initialize()
{
    ZeroFillUInt32(State);
    TBlockHash::Initialize();
}

Ref<IHash> TSnefru::Clone()
{
    const int32_t hashSize = GetHashSize();
    if (hashSize != 16 && hashSize != 32)
        throw EArgumentInvalidHashKitException(Format(hksnefru::SInvalidHashSize, {hashSize}));
    auto clone = MakeRef<TSnefru>(SecurityLevel, static_cast<uint8_t>(hashSize));
    clone->State = State.Copy();
    CopyBlockStateTo(*clone);
    return FinishClone(clone);
}

void TSnefru::Finish()
{
    const uint64_t bits = ProcessedBytes * 8;
    const int32_t blockSize = GetBlockSize();
    const int32_t pos = Buffer.Pos;
    // The last partial block is completed with zeros; a block of zeros ending
    // in the bit count follows.
    const int32_t length = pos == 0 ? blockSize : 2 * blockSize - pos;
    TBytes pad(length);
    WriteUInt64BE(pad.Data(), length - 8, bits);
    TransformBytes(pad, 0, length);
}

void TSnefru::TransformBlock(const uint8_t* data, int32_t dataLength, int32_t index)
{
    const int32_t n = State.Length();
    uint32_t w[16];
    for (int32_t k = 0; k < n; ++k)
        w[k] = State[k];
    for (int32_t k = 0; k < dataLength / 4; ++k)
        w[n + k] = ReadUInt32BE(data, index + 4 * k);

    constexpr auto steps = std::make_integer_sequence<int32_t, 16>();
    for (int32_t pass = 0; pass < SecurityLevel; ++pass) {
        // Fetched once per pass for its 64 lookups.
        const uint32_t* const a = SBoxes + (2 * pass) * kSBoxWords;
        const uint32_t* const b = SBoxes + (2 * pass + 1) * kSBoxWords;
        for (const int32_t rotation : Rotations) {
            SubRound(w, a, b, steps);
            RotateAll(w, rotation);
        }
    }

    for (int32_t k = 0; k < n; ++k)
        State[k] ^= w[15 - k];
    WipeMemory(w, sizeof w);
}

TBytes TSnefru::GetResult()
{
    TBytes result(State.Length() * 4);
    CopyBigEndian32(State.Data(), 0, result.Data(), 0, result.Length());
    return result;
}
