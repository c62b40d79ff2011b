/*
 * Runs the SHA-2 compression for 32-bit words that SHA-224 and SHA-256 share. It holds the round
 * constants K, the word functions of the portable path, and the eight-word state over 64-byte
 * blocks. Data reaches Compress through TransformBlock or TransformBlocks, and each call picks its
 * path from kPaths by the object's CpuFeatures. Start must load an initial value before any data.
 * Finish hands the padding to PadWithBitLength, and StateBytes then reads the result out
 * big-endian.
 */
#include "hash/digest/HkSHA2_256Base.h"

#include "hash/core/HkArrayUtils.h"
#include "hash/core/HkConverters.h"
#include "hash/core/HkCpuFeatures.h"
#include "hash/digest/HkSHA2_portable.h"
#include "hash/digest/HkSHA0.h"

#include <algorithm>
#include <bit>

namespace HkSHA2_256Compress {

// One constant per round, outside the anonymous namespace so the ShaNi and AVX2 files reach it
// through the header's extern declaration.
const uint32_t K[64] = {
    0x428A2F98, 0x71374491, 0xB5C0FBCF, 0xE9B5DBA5, 0x3956C25B, 0x59F111F1, 0x923F82A4, 0xAB1C5ED5,
    0xD807AA98, 0x12835B01, 0x243185BE, 0x550C7DC3, 0x72BE5D74, 0x80DEB1FE, 0x9BDC06A7, 0xC19BF174,
    0xE49B69C1, 0xEFBE4786, 0x0FC19DC6, 0x240CA1CC, 0x2DE92C6F, 0x4A7484AA, 0x5CB0A9DC, 0x76F988DA,
    0x983E5152, 0xA831C66D, 0xB00327C8, 0xBF597FC7, 0xC6E00BF3, 0xD5A79147, 0x06CA6351, 0x14292967,
    0x27B70A85, 0x2E1B2138, 0x4D2C6DFC, 0x53380D13, 0x650A7354, 0x766A0ABB, 0x81C2C92E, 0x92722C85,
    0xA2BFE8A1, 0xA81A664B, 0xC24B8B70, 0xC76C51A3, 0xD192E819, 0xD6990624, 0xF40E3585, 0x106AA070,
    0x19A4C116, 0x1E376C08, 0x2748774C, 0x34B0BCB5, 0x391C0CB3, 0x4ED8AA4A, 0x5B9CCA4F, 0x682E6FF3,
    0x748F82EE, 0x78A5636F, 0x84C87814, 0x8CC70208, 0x90BEFFFA, 0xA4506CEB, 0xBEF9A3F7, 0xC67178F2,
};

} // namespace HkSHA2_256Compress

namespace {

// The word functions of FIPS 180-4 for 32-bit words.
struct Sha256Words {
    using Word = uint32_t;
    // Sixty-four rounds, matching the 64 entries of K.
    static constexpr int32_t kRounds = 64;
    // The rotations nested, ((x >>> 9 ^ x) >>> 11 ^ x) >>> 2 for Σ0: where an
    // instruction overwrites its operand, that takes one copy of x, not three.
    static uint32_t Sigma0(uint32_t x) { return std::rotr(std::rotr(std::rotr(x, 9) ^ x, 11) ^ x, 2); }
    // Nested like Sigma0: ((x >>> 14 ^ x) >>> 5 ^ x) >>> 6 equals x >>> 6 ^ x >>> 11 ^ x >>> 25.
    static uint32_t Sigma1(uint32_t x) { return std::rotr(std::rotr(std::rotr(x, 14) ^ x, 5) ^ x, 6); }
    static uint32_t SmallSigma0(uint32_t x) { return std::rotr(x, 7) ^ std::rotr(x, 18) ^ (x >> 3); }
    static uint32_t SmallSigma1(uint32_t x) { return std::rotr(x, 17) ^ std::rotr(x, 19) ^ (x >> 10); }
    static Word Read(const uint8_t* block, int32_t index) { return ReadUInt32BE(block, index); }
};

} // namespace

// Blocks are 64 bytes, and State holds eight 32-bit words.
TSHA2_256Base::TSHA2_256Base(int32_t hashSize) : TBlockHash(hashSize, 64), State(8) {}

void TSHA2_256Base::CopySHA2StateTo(TSHA2_256Base& clone) const
{
    clone.State = State.Copy();
    CopyBlockStateTo(clone);
}

void TSHA2_256Base::Start(const uint32_t (&initial)[8])
{
    // The state words come first, then TBlockHash::Initialize resets the buffered data.
    std::copy(initial, initial + 8, State.Data());
    TBlockHash::Initialize();
}

TBytes TSHA2_256Base::StateBytes(int32_t words)
{
    // Four bytes per word: SHA-224 passes 7 for 28 bytes, SHA-256 passes 8 for 32.
    TBytes result(4 * words);
    CopyBigEndian32(State.Data(), 0, result.Data(), 0, result.Length());
    return result;
}

void TSHA2_256Base::Finish() { PadWithBitLength(0x80, TLengthOrder::BigEndian); }

namespace {

// The path in kPaths that needs no features (0), so it runs wherever the other two can't.
void CompressPortable(uint32_t* state, const uint8_t* blocks, int32_t count)
{
    HkSHA2Portable::Compress<Sha256Words>(state, blocks, count, HkSHA2_256Compress::K);
}

using CompressFunction = void (*)(uint32_t* state, const uint8_t* blocks, int32_t count);

// The paths, fastest first.
constexpr HkCpuFeatures::TPath<CompressFunction> kPaths[] = {
#if defined(__x86_64__) || defined(__i386__)
    {"shani", HkCpuFeatures::SHA | HkCpuFeatures::SSE41, HkSHA2_256Compress::CompressShaNi},
#endif
#if defined(__x86_64__)
    {"avx2", HkCpuFeatures::AVX2 | HkCpuFeatures::BMI2, HkSHA2_256Compress::CompressAvx2},
#endif
    {"portable", 0, CompressPortable},
};

} // namespace

// Names the path that Compress would take, using the same choice from the same features.
std::string TSHA2_256Base::GetProvider() const { return HkCpuFeatures::ChoosePath(kPaths, CpuFeatures()).Name; }

// Ignores the length and compresses the one 64-byte block at data + index.
void TSHA2_256Base::TransformBlock(const uint8_t* data, int32_t, int32_t index) { Compress(data + index, 1); }

void TSHA2_256Base::TransformBlocks(const uint8_t* data, int32_t index, int32_t count)
{
    // The count blocks lie back to back; for example, count 3 covers data[index .. index + 191].
    Compress(data + index, count);
}

void TSHA2_256Base::Compress(const uint8_t* blocks, int32_t count)
{
    // The path is chosen anew on each call from the object's CpuFeatures and runs directly on
    // State.
    HkCpuFeatures::ChoosePath(kPaths, CpuFeatures()).Run(State.Data(), blocks, count);
}
