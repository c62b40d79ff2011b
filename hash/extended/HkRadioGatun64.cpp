/*
 * The members of TRadioGatun64 on 64-bit words: each 24-byte block is read as three little-endian
 * words, injected into mill and belt and followed by one belt-mill round. Finish pads with 0x01
 * and zeros to a block boundary and runs 16 blank rounds. GetResult then runs two more rounds,
 * taking mill words 1 and 2 after each.
 */
#include "hash/extended/HkRadioGatun64.h"

#include "hash/core/HkArrayUtils.h"
#include "hash/core/HkConverters.h"
#include "hash/extended/HkRadioGatunRound.h"

namespace {
constexpr int32_t kBlockSize = 24;
constexpr int32_t kOutputRounds = 2;
constexpr int32_t kBlankRounds = 16;
} // namespace

TRadioGatun64::TRadioGatun64()
    : TBlockHash(32, kBlockSize), Mill(radiogatun::kMillWords), Belt(radiogatun::NewBelt<uint64_t>())
{
}

void TRadioGatun64::Initialize()
{
    ZeroFillUInt64(Mill);
    ZeroFillMatrixUInt64(Belt);
    TBlockHash::Initialize();
}

Ref<IHash> TRadioGatun64::Clone()
{
    auto clone = MakeRef<TRadioGatun64>();
    clone->Mill = Mill.Copy();
    clone->Belt = CloneMatrixUInt64(Belt);
    CopyBlockStateTo(*clone);
    return FinishClone(clone);
}

void TRadioGatun64::TransformBlock(const uint8_t* data, int32_t, int32_t index)
{
    uint64_t block[radiogatun::kBeltWidth];
    for (int32_t i = 0; i < radiogatun::kBeltWidth; ++i)
        block[i] = ReadUInt64LE(data, index + 8 * i);
    radiogatun::Inject(Mill.Data(), Belt, block);
    radiogatun::BeltMill(Mill.Data(), Belt);
    WipeMemory(block, sizeof block);
}

void TRadioGatun64::Finish()
{
    // With 50 bytes processed, 24 - 2 = 22 pad bytes; with 48, a full block of 24.
    const auto padLength = static_cast<int32_t>(kBlockSize - ProcessedBytes % kBlockSize);
    TBytes pad(padLength);
    pad[0] = 0x01;
    TransformBytes(pad, 0, padLength);
    for (int32_t i = 0; i < kBlankRounds; ++i)
        radiogatun::BeltMill(Mill.Data(), Belt);
}

TBytes TRadioGatun64::GetResult()
{
    uint64_t words[2 * kOutputRounds];
    for (int32_t i = 0; i < kOutputRounds; ++i) {
        radiogatun::BeltMill(Mill.Data(), Belt);
        words[2 * i] = Mill[1];
        words[2 * i + 1] = Mill[2];
    }
    TBytes result(32);
    CopyLittleEndian64(words, 0, result.Data(), 0, 32);
    return result;
}
