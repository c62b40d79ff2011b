#include "hash/extended/HkSnefru.h"

#include "hash/core/HkArrayUtils.h"
#include "hash/core/HkConverters.h"
#include "platform/Format.h"

#include <array>
#include <bit>
#include <iterator>
#include <utility>

namespace {

constexpr int32_t kMaxSecurityLevel = 8;
constexpr int32_t kSBoxWords = 256;

// S-box s is SBoxes[s * 256 .. s * 256 + 255].
constexpr uint32_t SBoxes[2 * kMaxSecurityLevel * kSBoxWords] = {
#include "hash/extended/HkSnefruSBoxes.inc"
};
static_assert(SBoxes[0] == 0x64F9001B && SBoxes[3] == 0x11D71514);

// The low byte of every S-box word, as a word of its own. The next step's
// index is the low byte of a word after the xor with an entry, computed as
// (word & 0xFF) xor this value, loaded beside the entry: from one lookup to
// the next the chain is then one load and one xor.
constexpr std::array<uint32_t, std::size(SBoxes)> BuildLowBytes()
{
    std::array<uint32_t, std::size(SBoxes)> low{};
    for (size_t i = 0; i < low.size(); ++i)
        low[i] = SBoxes[i] & 0xFF;
    return low;
}
constexpr std::array<uint32_t, std::size(SBoxes)> SBoxLowBytes = BuildLowBytes();

// One S-box with the low bytes of its words.
struct TSBox {
    const uint32_t* words;
    const uint32_t* lowBytes;
};

// The sixteen work words. They stay in memory (volatile): there are more of
// them than registers, and only the low byte that each step hands to the next
// lies on the chain of dependent lookups, so that byte goes through a register.
using TWorkArea = volatile uint32_t[16];

// Step K of a sub-round: `low`, the low byte of word K, picks an entry of S-box
// A (steps 0, 1, 4, 5, ...) or B, which changes both neighbours of word K.
// Returns the low byte of word K + 1.
template <int32_t K>
inline uint32_t Step(TWorkArea& w, const TSBox& a, const TSBox& b, uint32_t low)
{
    const TSBox& box = (K / 2) % 2 == 0 ? a : b;
    const uint32_t e = box.words[low];
    const uint32_t neighbour = w[(K + 1) % 16];
    w[(K + 1) % 16] = neighbour ^ e;
    w[(K + 15) % 16] = w[(K + 15) % 16] ^ e;
    return (neighbour & 0xFF) ^ box.lowBytes[low];
}

// The sixteen steps written out, then every word rotated right. Steps 0 to
// 14 come from Step; step 15 changes word 0, whose rotated low byte the next
// sub-round starts from, so that word is taken straight from the xor rather
// than read back from the work area. Returns that low byte.
template <int32_t Rotation, int32_t... K>
inline uint32_t SubRound(TWorkArea& w, const TSBox& a, const TSBox& b, uint32_t low,
                         std::integer_sequence<int32_t, K...>)
{
    static_assert(sizeof...(K) == 15);
    ((low = Step<K>(w, a, b, low)), ...);
    const uint32_t e = b.words[low];
    const uint32_t first = std::rotr(w[0] ^ e, Rotation);
    w[0] = first;
    w[14] = w[14] ^ e;
    for (int32_t k = 1; k < 16; ++k)
        w[k] = std::rotr(w[k], Rotation);
    return first & 0xFF;
}

// One compression of the N state words and the block of 64 - 4N bytes.
template <int32_t N>
void Compress(uint32_t* state, const uint8_t* block, int32_t passes)
{
    constexpr auto steps = std::make_integer_sequence<int32_t, 15>();
    TWorkArea w;
    for (int32_t k = 0; k < N; ++k)
        w[k] = state[k];
    for (int32_t k = N; k < 16; ++k)
        w[k] = ReadUInt32BE(block, 4 * (k - N));
    uint32_t low = w[0] & 0xFF;
    for (int32_t pass = 0; pass < passes; ++pass) {
        // The pass's two S-boxes, fetched once for its 64 lookups.
        const int32_t first = 2 * pass * kSBoxWords;
        const TSBox a{SBoxes + first, SBoxLowBytes.data() + first};
        const TSBox b{a.words + kSBoxWords, a.lowBytes + kSBoxWords};
        low = SubRound<16>(w, a, b, low, steps);
        low = SubRound<8>(w, a, b, low, steps);
        low = SubRound<16>(w, a, b, low, steps);
        low = SubRound<24>(w, a, b, low, steps);
    }
    for (int32_t k = 0; k < N; ++k)
        state[k] ^= w[15 - k];
    for (int32_t k = 0; k < 16; ++k)
        w[k] = 0;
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
    return Format("%s_%u_%u",
                  {ClassName(), static_cast<uint32_t>(SecurityLevel), static_cast<uint32_t>(GetHashSize() * 8)});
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

void TSnefru::TransformBlock(const uint8_t* data, int32_t, int32_t index)
{
    if (State.Length() == 4)
        Compress<4>(State.Data(), data + index, SecurityLevel);
    else
        Compress<8>(State.Data(), data + index, SecurityLevel);
}

TBytes TSnefru::GetResult()
{
    TBytes result(State.Length() * 4);
    CopyBigEndian32(State.Data(), 0, result.Data(), 0, result.Length());
    return result;
}
