/*
 * Runs the SHA-2 compression for 64-bit words that SHA-384 and SHA-512 share. It holds the round
 * constants K, the word functions of the portable path, and an eight-word state over 128-byte
 * blocks. Data reaches Compress through TransformBlock or TransformBlocks, and each call picks its
 * path from kPaths, fastest first, by the object's CpuFeatures. Start must load an initial value
 * before any data. Finish builds its own padding with a 128-bit length and feeds it back through
 * TransformBytes. StateBytes then reads the state big-endian, cut to the hash size.
 */
#include "hash/digest/HkSHA2_512Base.h"
#include "hash/digest/HkSHA2_512Base_compress.h"

#include "hash/core/HkArrayUtils.h"
#include "hash/core/HkConverters.h"
#include "hash/core/HkCpuFeatures.h"
#include "hash/digest/HkSHA2_portable.h"

#include <algorithm>
#include <bit>

namespace HkSHA2_512Compress {

// Eighty constants, one per round, outside the anonymous namespace so the instruction-set files
// reach them through HkSHA2_512Compress.
const uint64_t K[80] = {
    0x428A2F98D728AE22, 0x7137449123EF65CD, 0xB5C0FBCFEC4D3B2F, 0xE9B5DBA58189DBBC, 0x3956C25BF348B538,
    0x59F111F1B605D019, 0x923F82A4AF194F9B, 0xAB1C5ED5DA6D8118, 0xD807AA98A3030242, 0x12835B0145706FBE,
    0x243185BE4EE4B28C, 0x550C7DC3D5FFB4E2, 0x72BE5D74F27B896F, 0x80DEB1FE3B1696B1, 0x9BDC06A725C71235,
    0xC19BF174CF692694, 0xE49B69C19EF14AD2, 0xEFBE4786384F25E3, 0x0FC19DC68B8CD5B5, 0x240CA1CC77AC9C65,
    0x2DE92C6F592B0275, 0x4A7484AA6EA6E483, 0x5CB0A9DCBD41FBD4, 0x76F988DA831153B5, 0x983E5152EE66DFAB,
    0xA831C66D2DB43210, 0xB00327C898FB213F, 0xBF597FC7BEEF0EE4, 0xC6E00BF33DA88FC2, 0xD5A79147930AA725,
    0x06CA6351E003826F, 0x142929670A0E6E70, 0x27B70A8546D22FFC, 0x2E1B21385C26C926, 0x4D2C6DFC5AC42AED,
    0x53380D139D95B3DF, 0x650A73548BAF63DE, 0x766A0ABB3C77B2A8, 0x81C2C92E47EDAEE6, 0x92722C851482353B,
    0xA2BFE8A14CF10364, 0xA81A664BBC423001, 0xC24B8B70D0F89791, 0xC76C51A30654BE30, 0xD192E819D6EF5218,
    0xD69906245565A910, 0xF40E35855771202A, 0x106AA07032BBD1B8, 0x19A4C116B8D2D0C8, 0x1E376C085141AB53,
    0x2748774CDF8EEB99, 0x34B0BCB5E19B48A8, 0x391C0CB3C5C95A63, 0x4ED8AA4AE3418ACB, 0x5B9CCA4F7763E373,
    0x682E6FF3D6B2B8A3, 0x748F82EE5DEFB2FC, 0x78A5636F43172F60, 0x84C87814A1F0AB72, 0x8CC702081A6439EC,
    0x90BEFFFA23631E28, 0xA4506CEBDE82BDE9, 0xBEF9A3F7B2C67915, 0xC67178F2E372532B, 0xCA273ECEEA26619C,
    0xD186B8C721C0C207, 0xEADA7DD6CDE0EB1E, 0xF57D4F7FEE6ED178, 0x06F067AA72176FBA, 0x0A637DC5A2C898A6,
    0x113F9804BEF90DAE, 0x1B710B35131C471B, 0x28DB77F523047D84, 0x32CAAB7B40C72493, 0x3C9EBE0A15C9BEBC,
    0x431D67C49C100D4C, 0x4CC5D4BECB3E42B6, 0x597F299CFC657E2A, 0x5FCB6FAB3AD6FAEC, 0x6C44198C4A475817,
};

} // namespace HkSHA2_512Compress

namespace {

// The word functions of FIPS 180-4 for 64-bit words.
struct Sha512Words {
    using Word = uint64_t;
    // Eighty rounds, matching the 80 entries of K.
    static constexpr int32_t kRounds = 80;
    // The rotations nested, ((x >>> 5 ^ x) >>> 6 ^ x) >>> 28 for Σ0: where an
    // instruction overwrites its operand, that takes one copy of x, not three.
    static uint64_t Sigma0(uint64_t x) { return std::rotr(std::rotr(std::rotr(x, 5) ^ x, 6) ^ x, 28); }
    // Nested like Sigma0: ((x >>> 23 ^ x) >>> 4 ^ x) >>> 14 equals x >>> 14 ^ x >>> 18 ^ x >>> 41.
    static uint64_t Sigma1(uint64_t x) { return std::rotr(std::rotr(std::rotr(x, 23) ^ x, 4) ^ x, 14); }
    static uint64_t SmallSigma0(uint64_t x) { return std::rotr(x, 1) ^ std::rotr(x, 8) ^ (x >> 7); }
    static uint64_t SmallSigma1(uint64_t x) { return std::rotr(x, 19) ^ std::rotr(x, 61) ^ (x >> 6); }
    static Word Read(const uint8_t* block, int32_t index) { return ReadUInt64BE(block, index); }
};

} // namespace

// Blocks are 128 bytes, and State holds eight 64-bit words.
TSHA2_512Base::TSHA2_512Base(int32_t hashSize) : TBlockHash(hashSize, 128), State(8) {}

void TSHA2_512Base::CopySHA2StateTo(TSHA2_512Base& clone) const
{
    clone.State = State.Copy();
    CopyBlockStateTo(clone);
}

void TSHA2_512Base::Start(const uint64_t (&initial)[8])
{
    std::copy(initial, initial + 8, State.Data());
    // The state words come first, then TBlockHash::Initialize resets the buffered data.
    TBlockHash::Initialize();
}

TBytes TSHA2_512Base::StateBytes(int32_t words)
{
    // Eight bytes per word, then cut to GetHashSize. SHA-384 passes 6 words for 48 bytes and
    // SHA-512 passes 8 for 64, so the cut matches 8 * words in both.
    TBytes result(8 * words);
    CopyBigEndian64(State.Data(), 0, result.Data(), 0, result.Length());
    result.SetLength(GetHashSize());
    return result;
}

void TSHA2_512Base::Finish()
{
    const uint64_t n = ProcessedBytes;
    const int32_t pos = Buffer.Pos;
    // l carries the buffered bytes, marker included, up to 112 mod 128, which leaves 16 bytes for
    // the length. For pos 100, l is 12 and the pad is 28 bytes, giving 128. For pos 112, l is 128
    // and the pad is 144 bytes, reaching 256, two blocks. l is never below 113 - 0 = 1 on the
    // second branch, so the 0x80 marker always has room.
    const int32_t l = pos < 112 ? 112 - pos : 240 - pos;
    TBytes pad(l + 16);
    pad[0] = 0x80;
    // The 128-bit bit count n × 8, big-endian: its high word is the top three bits of n, its low
    // word n << 3. For n = 3, that gives 0 and 24.
    WriteUInt64BE(pad.Data(), l, n >> 61);
    WriteUInt64BE(pad.Data(), l + 8, n << 3);
    TransformBytes(pad, 0, l + 16);
}

// Ignores the length and compresses the one 128-byte block at data + index.
void TSHA2_512Base::TransformBlock(const uint8_t* data, int32_t, int32_t index) { Compress(data + index, 1); }

void TSHA2_512Base::TransformBlocks(const uint8_t* data, int32_t index, int32_t count)
{
    // The count blocks lie back to back, 128 bytes each, from data + index.
    Compress(data + index, count);
}

namespace {

void CompressPortable(uint64_t* state, const uint8_t* blocks, int32_t count)
{
    // The path in kPaths that needs no features (0), so it runs wherever AVX-512 and AVX2 can't.
    HkSHA2Portable::Compress<Sha512Words>(state, blocks, count, HkSHA2_512Compress::K);
}

using CompressFunction = void (*)(uint64_t* state, const uint8_t* blocks, int32_t count);

// The paths, fastest first.
constexpr HkCpuFeatures::TPath<CompressFunction> kPaths[] = {
#if defined(__x86_64__)
    {"avx512", HkCpuFeatures::AVX512 | HkCpuFeatures::BMI2, HkSHA2_512Compress::CompressAvx512},
    {"avx2", HkCpuFeatures::AVX2 | HkCpuFeatures::BMI2, HkSHA2_512Compress::CompressAvx2},
#endif
    {"portable", 0, CompressPortable},
};

} // namespace

// Names the path that Compress would take, using the same choice from the same features.
std::string TSHA2_512Base::GetProvider() const { return HkCpuFeatures::ChoosePath(kPaths, CpuFeatures()).Name; }

void TSHA2_512Base::Compress(const uint8_t* blocks, int32_t count)
{
    // The path is chosen anew on each call from the object's CpuFeatures and runs directly on
    // State.
    HkCpuFeatures::ChoosePath(kPaths, CpuFeatures()).Run(State.Data(), blocks, count);
}
