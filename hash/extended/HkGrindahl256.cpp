/*
 * Grindahl-256 over 13 columns of 32 bits: each 4-byte block is read big-endian into column 0,
 * then one round of four table lookups per column writes Temp, and the two arrays swap. Finish
 * ends with nine full rounds, and GetResult reads columns 5 to 12 big-endian.
 */
#include "hash/extended/HkGrindahl256.h"

#include "hash/core/HkConverters.h"
#include "hash/extended/HkAesSBox.h"

#include <bit>
#include <utility>

namespace {

constexpr int32_t kColumns = 13;
constexpr int32_t kTables = 4;

using Tables = std::array<std::array<uint32_t, 256>, kTables>;

// T0 entry x has the bytes 2·S(x), S(x), S(x), 3·S(x), most significant
// first; Tk is T0 with every entry rotated right by 8k bits. Built at compile
// time, so no object can see them unbuilt.
constexpr Tables BuildTables()
{
    Tables tables{};
    for (int32_t x = 0; x < 256; ++x) {
        const uint8_t s = aes::SBox[static_cast<size_t>(x)];
        const uint32_t entry =
            (uint32_t{aes::Multiply(s, 2)} << 24) | (uint32_t{s} << 16) | (uint32_t{s} << 8) | aes::Multiply(s, 3);
        for (int32_t k = 0; k < kTables; ++k)
            tables[static_cast<size_t>(k)][static_cast<size_t>(x)] = std::rotr(entry, 8 * k);
    }
    return tables;
}

constexpr Tables T = BuildTables();

} // namespace

TGrindahl256::TGrindahl256() : TBlockHash(32, 4), State(kColumns), Temp(kColumns) {}

void TGrindahl256::Initialize()
{
    for (int32_t i = 0; i < kColumns; ++i)
        State[i] = Temp[i] = 0;
    TBlockHash::Initialize();
}

Ref<IHash> TGrindahl256::Clone()
{
    auto clone = MakeRef<TGrindahl256>();
    clone->State = State.Copy();
    clone->Temp = Temp.Copy();
    CopyBlockStateTo(*clone);
    return FinishClone(clone);
}

void TGrindahl256::InjectWord(bool full)
{
    const uint32_t* s = State.Data();
    uint32_t* t = Temp.Data();
    // The constant enters column 12 before the lookups, and s aliases State, so the round reads
    // the altered value.
    State[12] ^= 1;
    // Rows 0 to 3 are shifted by 1, 2, 4 and 10 columns.
    const auto column = [&](int32_t i) {
        return T[0][s[(i + 12) % kColumns] >> 24] ^ T[1][(s[(i + 11) % kColumns] >> 16) & 0xFF] ^
               T[2][(s[(i + 9) % kColumns] >> 8) & 0xFF] ^ T[3][s[(i + 3) % kColumns] & 0xFF];
    };
    // A message round skips column 0 because the next TransformBlock overwrites it; blank rounds
    // have no such write, so they need it computed.
    for (int32_t i = full ? 0 : 1; i < kColumns; ++i)
        t[i] = column(i);
    std::swap(State, Temp);
}

void TGrindahl256::TransformBlock(const uint8_t* data, int32_t, int32_t index)
{
    State[0] = ReadUInt32BE(data, index);
    InjectWord(false);
}

void TGrindahl256::Finish()
{
    const uint64_t count = ProcessedBytes;
    // Padding is 9 to 12 bytes. For 5 bytes processed it is 11 bytes, 0x80 first and the last
    // eight holding 5 / 4 + 1 = 2. The first 7 of them complete two buffered words, and the last 4
    // go straight into column 0.
    const auto padLength = static_cast<int32_t>(12 - count % 4);
    TBytes pad(padLength);
    pad[0] = 0x80;
    WriteUInt64BE(pad.Data(), padLength - 8, count / 4 + 1);
    TransformBytes(pad, 0, padLength - 4);
    State[0] = ReadUInt32BE(pad.Data(), padLength - 4);
    InjectWord(true);
    for (int32_t i = 0; i < 8; ++i)
        InjectWord(true);
}

TBytes TGrindahl256::GetResult()
{
    TBytes result(32);
    CopyBigEndian32(State.Data() + 5, 0, result.Data(), 0, 32);
    return result;
}
