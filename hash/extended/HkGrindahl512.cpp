#include "hash/extended/HkGrindahl512.h"

#include "hash/core/HkConverters.h"
#include "hash/extended/HkAesSBox.h"

#include <bit>
#include <utility>

namespace {

constexpr int32_t kColumns = 13;
constexpr int32_t kTables = 8;

using Tables = std::array<std::array<uint64_t, 256>, kTables>;

// T0 entry x has the bytes 2·S, S, S, 4·S, S, 8·S, 6·S, 12·S of S = S(x),
// most significant first; Tk is T0 with every entry rotated right by 8k bits.
// Built at compile time, so no object can see them unbuilt.
constexpr Tables BuildTables()
{
    constexpr uint8_t factors[8] = {2, 1, 1, 4, 1, 8, 6, 12};
    Tables tables{};
    for (int32_t x = 0; x < 256; ++x) {
        const uint8_t s = aes::SBox[static_cast<size_t>(x)];
        uint64_t entry = 0;
        for (const uint8_t factor : factors)
            entry = (entry << 8) | aes::Multiply(s, factor);
        for (int32_t k = 0; k < kTables; ++k)
            tables[static_cast<size_t>(k)][static_cast<size_t>(x)] = std::rotr(entry, 8 * k);
    }
    return tables;
}

constexpr Tables T = BuildTables();

} // namespace

TGrindahl512::TGrindahl512() : TBlockHash(64, 8), State(kColumns), Temp(kColumns) {}

void TGrindahl512::Initialize()
{
    for (int32_t i = 0; i < kColumns; ++i)
        State[i] = Temp[i] = 0;
    TBlockHash::Initialize();
}

Ref<IHash> TGrindahl512::Clone()
{
    auto clone = MakeRef<TGrindahl512>();
    clone->State = State.Copy();
    clone->Temp = Temp.Copy();
    CopyBlockStateTo(*clone);
    return FinishClone(clone);
}

void TGrindahl512::InjectWord(bool full)
{
    const uint64_t* s = State.Data();
    uint64_t* t = Temp.Data();
    State[12] ^= 1;
    // Row r (byte 7 - r, byte 7 most significant) is shifted by r + 1 columns.
    for (int32_t i = full ? 0 : 1; i < kColumns; ++i) {
        uint64_t value = 0;
        for (int32_t k = 0; k < kTables; ++k)
            value ^= T[static_cast<size_t>(k)][(s[(i + kColumns - 1 - k) % kColumns] >> (8 * (7 - k))) & 0xFF];
        t[i] = value;
    }
    std::swap(State, Temp);
}

void TGrindahl512::TransformBlock(const uint8_t* data, int32_t, int32_t index)
{
    State[0] = ReadUInt64BE(data, index);
    InjectWord(false);
}

void TGrindahl512::Finish()
{
    const uint64_t count = ProcessedBytes;
    const auto padLength = static_cast<int32_t>(16 - count % 8);
    TBytes pad(padLength);
    pad[0] = 0x80;
    WriteUInt64BE(pad.Data(), padLength - 8, count / 8 + 1);
    TransformBytes(pad, 0, padLength - 8);
    State[0] = ReadUInt64BE(pad.Data(), padLength - 8);
    InjectWord(true);
    for (int32_t i = 0; i < 8; ++i)
        InjectWord(true);
}

TBytes TGrindahl512::GetResult()
{
    TBytes result(64);
    CopyBigEndian64(State.Data() + 5, 0, result.Data(), 0, 64);
    return result;
}
