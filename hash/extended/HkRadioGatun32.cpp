/*
 * The members of TRadioGatun32 on 32-bit words: each 12-byte block is read as three little-endian
 * words, injected into mill and belt and followed by one belt-mill round. Finish pads with 0x01
 * and zeros to a block boundary and runs 16 blank rounds. GetResult then runs four more rounds,
 * taking mill words 1 and 2 after each.
 */
#include "hash/extended/HkRadioGatun32.h"

#include "hash/core/HkArrayUtils.h"
#include "hash/core/HkConverters.h"
#include "hash/extended/HkRadioGatunRound.h"

namespace {
constexpr int32_t kBlockSize = 12;
constexpr int32_t kOutputRounds = 4;
constexpr int32_t kBlankRounds = 16;
} // namespace

TRadioGatun32::TRadioGatun32()
    : TBlockHash(32, kBlockSize), Mill(radiogatun::kMillWords), Belt(radiogatun::NewBelt<uint32_t>())
{
}

void TRadioGatun32::Initialize()
{
    ZeroFillUInt32(Mill);
    ZeroFillMatrixUInt32(Belt);
    TBlockHash::Initialize();
}

Ref<IHash> TRadioGatun32::Clone()
{
    auto clone = MakeRef<TRadioGatun32>();
    clone->Mill = Mill.Copy();
    clone->Belt = CloneMatrixUInt32(Belt);
    CopyBlockStateTo(*clone);
    return FinishClone(clone);
}

void TRadioGatun32::TransformBlock(const uint8_t* data, int32_t, int32_t index)
{
    uint32_t block[radiogatun::kBeltWidth];
    for (int32_t i = 0; i < radiogatun::kBeltWidth; ++i)
        block[i] = ReadUInt32LE(data, index + 4 * i);
    radiogatun::Inject(Mill.Data(), Belt, block);
    radiogatun::BeltMill(Mill.Data(), Belt);
    WipeMemory(block, sizeof block);
}

void TRadioGatun32::Finish()
{
    // With 30 bytes processed, 12 - 6 = 6 pad bytes; with 36, a full block of 12.
    const auto padLength = static_cast<int32_t>(kBlockSize - ProcessedBytes % kBlockSize);
    TBytes pad(padLength);
    pad[0] = 0x01;
    TransformBytes(pad, 0, padLength);
    for (int32_t i = 0; i < kBlankRounds; ++i)
        radiogatun::BeltMill(Mill.Data(), Belt);
}

TBytes TRadioGatun32::GetResult()
{
    uint32_t words[2 * kOutputRounds];
    for (int32_t i = 0; i < kOutputRounds; ++i) {
        radiogatun::BeltMill(Mill.Data(), Belt);
        words[2 * i] = Mill[1];
        words[2 * i + 1] = Mill[2];
    }
    TBytes result(32);
    CopyLittleEndian32(words, 0, result.Data(), 0, 32);
    return result;
}
