// RadioGatun (Bertoni, Daemen, Peeters, Van Assche, 2006) on either word
// width: a mill of 19 words and a belt of 13 rows of 3 words.
#pragma once

#include "hash/core/HkArrayUtils.h"
#include "hash/core/HkConverters.h"
#include "hash/core/HkHashCryptoNotBuildIn.h"
#include "platform/DynArray.h"

#include <bit>
#include <cstdint>
#include <limits>

namespace radiogatun {

// Every mill index below wraps modulo 19; the belt's 13 rows of 3 words are the only other state a
// round touches.
inline constexpr int32_t kMillWords = 19;
inline constexpr int32_t kBeltRows = 13;
inline constexpr int32_t kBeltWidth = 3;

// One belt-mill round. The belt turns by moving its rows, not their words.
template <typename Word>
void BeltMill(Word* a, TDynArray<TDynArray<Word>>& belt)
{
    // w is the word width in bits, so pi's rotations i(i + 1)/2 are reduced modulo it: i = 18
    // gives 171, which is 11 on 32-bit words and 43 on 64-bit words.
    constexpr int32_t w = std::numeric_limits<Word>::digits;
    // q holds the row that leaves the end of the belt; it becomes row 0 and, after the mill step,
    // feeds mill words 13 to 15.
    TDynArray<Word> q = belt[kBeltRows - 1];
    for (int32_t row = kBeltRows - 1; row > 0; --row)
        belt[row] = belt[row - 1];
    belt[0] = q;

    // Feedforward from mill to belt, read before gamma changes the mill: mill word i + 1 goes into
    // row i + 1, column i mod 3, e.g. mill word 5 into row 5, column 1.
    for (int32_t i = 0; i < 12; ++i)
        belt[i + 1][i % kBeltWidth] ^= a[i + 1];

    Word g[kMillWords];
    for (int32_t i = 0; i < kMillWords; ++i)
        g[i] = a[i] ^ (a[(i + 1) % kMillWords] | ~a[(i + 2) % kMillWords]);
    Word p[kMillWords];
    // Pi: position i takes word 7i mod 19 rotated right, e.g. i = 3 takes g[2] rotated by 6.
    for (int32_t i = 0; i < kMillWords; ++i)
        p[i] = std::rotr(g[(7 * i) % kMillWords], (i * (i + 1) / 2) % w);
    for (int32_t i = 0; i < kMillWords; ++i)
        a[i] = p[i] ^ p[(i + 1) % kMillWords] ^ p[(i + 4) % kMillWords];
    a[0] ^= 1;

    // The old last row, now row 0, goes into mill words 13 to 15 after the mill step, so it sees
    // the new mill, not the old one.
    for (int32_t i = 0; i < kBeltWidth; ++i)
        a[13 + i] ^= q[i];
}

// Injects one block of three words into the mill and the first belt row.
template <typename Word>
void Inject(Word* a, TDynArray<TDynArray<Word>>& belt, const Word* block)
{
    // Block words go into mill words 16 to 18 and into row 0; TransformBlock does this before each
    // round.
    for (int32_t i = 0; i < kBeltWidth; ++i) {
        a[16 + i] ^= block[i];
        belt[0][i] ^= block[i];
    }
}

template <typename Word>
TDynArray<TDynArray<Word>> NewBelt()
{
    // Sized only; Initialize zeroes the words.
    TDynArray<TDynArray<Word>> belt(kBeltRows);
    for (auto& row : belt)
        row = TDynArray<Word>(kBeltWidth);
    return belt;
}

} // namespace radiogatun

// RadioGatun on `Word`, for the two classes of the family: blocks of three
// words, 16 blank rounds after the padding, and as many output rounds as
// give 256 bits (two words each).
template <class Derived, typename Word>
class TRadioGatunOn : public TBlockHash, public virtual ICryptoHash, public virtual ITransformCore {
public:
    TRadioGatunOn() : TBlockHash(32, kBlockSize), Mill(radiogatun::kMillWords), Belt(radiogatun::NewBelt<Word>()) {}

    void Initialize() override
    {
        for (auto& word : Mill)
            word = 0;
        for (const auto& row : Belt)
            for (auto& word : row)
                word = 0;
        TBlockHash::Initialize();
    }

    // The clone gets Copy of the mill and of each row, then the block buffer and counters.
    Ref<IHash> Clone() override
    {
        auto clone = MakeRef<Derived>();
        clone->Mill = Mill.Copy();
        for (int32_t row = 0; row < radiogatun::kBeltRows; ++row)
            clone->Belt[row] = Belt[row].Copy();
        CopyBlockStateTo(*clone);
        return FinishClone(clone);
    }

protected:
    static constexpr int32_t kWordBytes = sizeof(Word);
    static constexpr int32_t kBlockSize = 3 * kWordBytes;
    // Two words per output round: 32 / 8 = 4 rounds on 32-bit words, 32 / 16 = 2 on 64-bit words.
    static constexpr int32_t kOutputRounds = 32 / (2 * kWordBytes);

    void TransformBlock(const uint8_t* data, int32_t, int32_t index) override
    {
        Word block[radiogatun::kBeltWidth];
        for (int32_t i = 0; i < radiogatun::kBeltWidth; ++i)
            block[i] = ReadLittleEndian(data, index + kWordBytes * i);
        radiogatun::Inject(Mill.Data(), Belt, block);
        radiogatun::BeltMill(Mill.Data(), Belt);
        WipeMemory(block, sizeof block);
    }

    void Finish() override
    {
        // Pads to the next block boundary, always at least one byte: on 32-bit words with 25 bytes
        // processed, 12 - 1 = 11; with 24, a whole block of 12.
        const auto padLength = static_cast<int32_t>(kBlockSize - ProcessedBytes % kBlockSize);
        TBytes pad(padLength);
        pad[0] = 0x01;
        TransformBytes(pad, 0, padLength);
        // Sixteen blank rounds with no input, before any output is taken.
        for (int32_t i = 0; i < 16; ++i)
            radiogatun::BeltMill(Mill.Data(), Belt);
    }

    TBytes GetResult() override
    {
        Word words[2 * kOutputRounds];
        for (int32_t i = 0; i < kOutputRounds; ++i) {
            // A round runs before each pair is read, so no output comes straight from the state
            // Finish leaves.
            radiogatun::BeltMill(Mill.Data(), Belt);
            words[2 * i] = Mill[1];
            words[2 * i + 1] = Mill[2];
        }
        TBytes result(32);
        for (int32_t i = 0; i < 2 * kOutputRounds; ++i)
            WriteLittleEndian(result.Data(), kWordBytes * i, words[i]);
        return result;
    }

private:
    static Word ReadLittleEndian(const uint8_t* data, int32_t index)
    {
        if constexpr (sizeof(Word) == 4)
            return ReadUInt32LE(data, index);
        else
            return ReadUInt64LE(data, index);
    }
    static void WriteLittleEndian(uint8_t* data, int32_t index, Word value)
    {
        if constexpr (sizeof(Word) == 4)
            WriteUInt32LE(data, index, value);
        else
            WriteUInt64LE(data, index, value);
    }

    TDynArray<Word> Mill;
    TDynArray<TDynArray<Word>> Belt;
};
