/*
 * Computes GOST R 34.11-2012 digests over a stream. TransformBytes gathers input into 64-byte
 * blocks, and ProcessBlock compresses each one into H, adds 512 to the bit counter N and adds the
 * block into Sigma. TransformFinal pads the bytes still waiting and compresses them. It then
 * compresses N and Sigma into H with a zero counter, keeps the top digest bytes and calls
 * Initialize so the object can be used again. The compression is built from compile-time tables
 * that fold the substitution, the byte transposition and the linear map into lookups. The two
 * subclasses differ only in digest size and the byte that fills the starting value.
 */
#include "hash/extended/HkGOST3411_2012.h"

#include "hash/core/HkArrayUtils.h"
#include "hash/core/HkConverters.h"
#include "hash/core/HkHashKitTypes.h"
#include "hash/core/HkHashResult.h"
#include "platform/Format.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace {

// The substitution pi of the standard.
// clang-format off
constexpr uint8_t Pi[256] = {
    0xFC, 0xEE, 0xDD, 0x11, 0xCF, 0x6E, 0x31, 0x16, 0xFB, 0xC4, 0xFA, 0xDA, 0x23, 0xC5, 0x04, 0x4D,
    0xE9, 0x77, 0xF0, 0xDB, 0x93, 0x2E, 0x99, 0xBA, 0x17, 0x36, 0xF1, 0xBB, 0x14, 0xCD, 0x5F, 0xC1,
    0xF9, 0x18, 0x65, 0x5A, 0xE2, 0x5C, 0xEF, 0x21, 0x81, 0x1C, 0x3C, 0x42, 0x8B, 0x01, 0x8E, 0x4F,
    0x05, 0x84, 0x02, 0xAE, 0xE3, 0x6A, 0x8F, 0xA0, 0x06, 0x0B, 0xED, 0x98, 0x7F, 0xD4, 0xD3, 0x1F,
    0xEB, 0x34, 0x2C, 0x51, 0xEA, 0xC8, 0x48, 0xAB, 0xF2, 0x2A, 0x68, 0xA2, 0xFD, 0x3A, 0xCE, 0xCC,
    0xB5, 0x70, 0x0E, 0x56, 0x08, 0x0C, 0x76, 0x12, 0xBF, 0x72, 0x13, 0x47, 0x9C, 0xB7, 0x5D, 0x87,
    0x15, 0xA1, 0x96, 0x29, 0x10, 0x7B, 0x9A, 0xC7, 0xF3, 0x91, 0x78, 0x6F, 0x9D, 0x9E, 0xB2, 0xB1,
    0x32, 0x75, 0x19, 0x3D, 0xFF, 0x35, 0x8A, 0x7E, 0x6D, 0x54, 0xC6, 0x80, 0xC3, 0xBD, 0x0D, 0x57,
    0xDF, 0xF5, 0x24, 0xA9, 0x3E, 0xA8, 0x43, 0xC9, 0xD7, 0x79, 0xD6, 0xF6, 0x7C, 0x22, 0xB9, 0x03,
    0xE0, 0x0F, 0xEC, 0xDE, 0x7A, 0x94, 0xB0, 0xBC, 0xDC, 0xE8, 0x28, 0x50, 0x4E, 0x33, 0x0A, 0x4A,
    0xA7, 0x97, 0x60, 0x73, 0x1E, 0x00, 0x62, 0x44, 0x1A, 0xB8, 0x38, 0x82, 0x64, 0x9F, 0x26, 0x41,
    0xAD, 0x45, 0x46, 0x92, 0x27, 0x5E, 0x55, 0x2F, 0x8C, 0xA3, 0xA5, 0x7D, 0x69, 0xD5, 0x95, 0x3B,
    0x07, 0x58, 0xB3, 0x40, 0x86, 0xAC, 0x1D, 0xF7, 0x30, 0x37, 0x6B, 0xE4, 0x88, 0xD9, 0xE7, 0x89,
    0xE1, 0x1B, 0x83, 0x49, 0x4C, 0x3F, 0xF8, 0xFE, 0x8D, 0x53, 0xAA, 0x90, 0xCA, 0xD8, 0x85, 0x61,
    0x20, 0x71, 0x67, 0xA4, 0x2D, 0x2B, 0x09, 0x5B, 0xCB, 0x9B, 0x25, 0xD0, 0xBE, 0xE5, 0x6C, 0x52,
    0x59, 0xA6, 0x74, 0xD2, 0xE6, 0xF4, 0xB4, 0xC0, 0xD1, 0x66, 0xAF, 0xC2, 0x39, 0x4B, 0x63, 0xB6,
};
// clang-format on

// The matrix A of the linear map l: bit i of a 64-bit word (bit 0 the least
// significant) contributes row A[63 - i].
// clang-format off
constexpr uint64_t A[64] = {
    0x8e20faa72ba0b470, 0x47107ddd9b505a38, 0xad08b0e0c3282d1c, 0xd8045870ef14980e,
    0x6c022c38f90a4c07, 0x3601161cf205268d, 0x1b8e0b0e798c13c8, 0x83478b07b2468764,
    0xa011d380818e8f40, 0x5086e740ce47c920, 0x2843fd2067adea10, 0x14aff010bdd87508,
    0x0ad97808d06cb404, 0x05e23c0468365a02, 0x8c711e02341b2d01, 0x46b60f011a83988e,
    0x90dab52a387ae76f, 0x486dd4151c3dfdb9, 0x24b86a840e90f0d2, 0x125c354207487869,
    0x092e94218d243cba, 0x8a174a9ec8121e5d, 0x4585254f64090fa0, 0xaccc9ca9328a8950,
    0x9d4df05d5f661451, 0xc0a878a0a1330aa6, 0x60543c50de970553, 0x302a1e286fc58ca7,
    0x18150f14b9ec46dd, 0x0c84890ad27623e0, 0x0642ca05693b9f70, 0x0321658cba93c138,
    0x86275df09ce8aaa8, 0x439da0784e745554, 0xafc0503c273aa42a, 0xd960281e9d1d5215,
    0xe230140fc0802984, 0x71180a8960409a42, 0xb60c05ca30204d21, 0x5b068c651810a89e,
    0x456c34887a3805b9, 0xac361a443d1c8cd2, 0x561b0d22900e4669, 0x2b838811480723ba,
    0x9bcf4486248d9f5d, 0xc3e9224312c8c1a0, 0xeffa11af0964ee50, 0xf97d86d98a327728,
    0xe4fa2054a80b329c, 0x727d102a548b194e, 0x39b008152acb8227, 0x9258048415eb419d,
    0x492c024284fbaec0, 0xaa16012142f35760, 0x550b8e9e21f7a530, 0xa48b474f9ef5dc18,
    0x70a6a56e2440598e, 0x3853dc371220a247, 0x1ca76e95091051ad, 0x0edd37c48a08a6d8,
    0x07e095624504536c, 0x8d70c431ac02a736, 0xc83862965601dd1b, 0x641c314b2b8ee083,
};
// clang-format on

using Word512 = std::array<uint64_t, 8>;

// A 512-bit number written in hexadecimal, most significant digit first, as
// the standard prints its constants.
constexpr Word512 FromHex(std::string_view hex)
{
    // Digit 0 is the last character of the string and lands in the low nibble of words[0], while
    // character 0 (digit 127) lands in the top nibble of words[7]; each word takes 16 digits. The
    // string must hold exactly 128 characters, each a digit or a lowercase letter a to f.
    Word512 words{};
    for (int32_t digit = 0; digit < 128; ++digit) {
        const char c = hex[static_cast<size_t>(127 - digit)];
        const uint64_t value = c <= '9' ? uint64_t(c - '0') : uint64_t(c - 'a' + 10);
        words[digit / 16] |= value << (4 * (digit % 16));
    }
    return words;
}

// The iteration constants C1 to C12.
constexpr Word512 C[12] = {
    FromHex("b1085bda1ecadae9ebcb2f81c0657c1f2f6a76432e45d016714eb88d7585c4fc"
            "4b7ce09192676901a2422a08a460d31505767436cc744d23dd806559f2a64507"),
    FromHex("6fa3b58aa99d2f1a4fe39d460f70b5d7f3feea720a232b9861d55e0f16b50131"
            "9ab5176b12d699585cb561c2db0aa7ca55dda21bd7cbcd56e679047021b19bb7"),
    FromHex("f574dcac2bce2fc70a39fc286a3d843506f15e5f529c1f8bf2ea7514b1297b7b"
            "d3e20fe490359eb1c1c93a376062db09c2b6f443867adb31991e96f50aba0ab2"),
    FromHex("ef1fdfb3e81566d2f948e1a05d71e4dd488e857e335c3c7d9d721cad685e353f"
            "a9d72c82ed03d675d8b71333935203be3453eaa193e837f1220cbebc84e3d12e"),
    FromHex("4bea6bacad4747999a3f410c6ca923637f151c1f1686104a359e35d7800fffbd"
            "bfcd1747253af5a3dfff00b723271a167a56a27ea9ea63f5601758fd7c6cfe57"),
    FromHex("ae4faeae1d3ad3d96fa4c33b7a3039c02d66c4f95142a46c187f9ab49af08ec6"
            "cffaa6b71c9ab7b40af21f66c2bec6b6bf71c57236904f35fa68407a46647d6e"),
    FromHex("f4c70e16eeaac5ec51ac86febf240954399ec6c7e6bf87c9d3473e33197a93c9"
            "0992abc52d822c3706476983284a05043517454ca23c4af38886564d3a14d493"),
    FromHex("9b1f5b424d93c9a703e7aa020c6e41414eb7f8719c36de1e89b4443b4ddbc49a"
            "f4892bcb929b069069d18d2bd1a5c42f36acc2355951a8d9a47f0dd4bf02e71e"),
    FromHex("378f5a541631229b944c9ad8ec165fde3a7d3a1b258942243cd955b7e00d0984"
            "800a440bdbb2ceb17b2b8a9aa6079c540e38dc92cb1f2a607261445183235adb"),
    FromHex("abbedea680056f52382ae548b2e4f3f38941e71cff8a78db1fffe18a1b336103"
            "9fe76702af69334b7a1e6c303b7652f43698fad1153bb6c374b4c7fb98459ced"),
    FromHex("7bcd9ed0efc889fb3002c6cd635afe94d8fa6bbbebab07612001802114846679"
            "8a1d71efea48b9caefbacd1d7d476e98dea2594ac06fd85d6bcaa4cd81f32d1b"),
    FromHex("378ee767f11631bad21380b00449b17acda43c32bcdf1d77f82012d430219f9b"
            "5d80ef9d1891cc86e71da4aa88e12852faf417d5d9b21b9948bc924af11bd720"),
};

// S, P and L in one: table j maps byte j of an input word, after pi, through
// l at its place, so LPS costs 64 lookups.
using LPSTables = std::array<std::array<uint64_t, 256>, 8>;

// Table j is used for byte j of an output word. Bit `bit` of Pi[b] sits at word bit 8j + bit, so
// it contributes row A[63 - (8j + bit)]. For example, in table 0 a byte b with Pi[b] == 0x01 maps
// to A[63] alone.
constexpr LPSTables BuildLPSTables()
{
    LPSTables tables{};
    for (int32_t j = 0; j < 8; ++j) {
        for (int32_t b = 0; b < 256; ++b) {
            uint64_t row = 0;
            for (int32_t bit = 0; bit < 8; ++bit)
                if (Pi[b] >> bit & 1)
                    row ^= A[63 - (8 * j + bit)];
            tables[j][b] = row;
        }
    }
    return tables;
}

// Built at compile time: 8 tables of 256 words, 16 KiB.
constexpr LPSTables T = BuildLPSTables();

// P transposes the 8 x 8 byte matrix of the words, so output word i is made
// from byte i of every input word.
inline void LPS(const uint64_t* in, uint64_t* out)
{
    // Output word i takes byte i of each input word (shift 8i); T[k] both substitutes that byte
    // and applies l to it at byte position k. For i = 1 the shift is 8, so byte 1 of in[0] to
    // in[7] is used.
    for (int32_t i = 0; i < 8; ++i) {
        const int32_t shift = 8 * i;
        out[i] = T[0][(in[0] >> shift) & 0xFF] ^ T[1][(in[1] >> shift) & 0xFF] ^ T[2][(in[2] >> shift) & 0xFF] ^
                 T[3][(in[3] >> shift) & 0xFF] ^ T[4][(in[4] >> shift) & 0xFF] ^ T[5][(in[5] >> shift) & 0xFF] ^
                 T[6][(in[6] >> shift) & 0xFF] ^ T[7][(in[7] >> shift) & 0xFF];
    }
}

inline void XorLPS(const uint64_t* a, const uint64_t* b, uint64_t* out)
{
    // The XOR goes to a local copy first, so `out` may be the same array as `a` or `b`, as
    // Compress relies on for key and state.
    uint64_t x[8];
    for (int32_t i = 0; i < 8; ++i)
        x[i] = a[i] ^ b[i];
    LPS(x, out);
}

// The compression g_N(h, m) = E(LPS(h ^ N), m) ^ h ^ m, in place on h.
void Compress(uint64_t* h, const uint64_t* n, const uint64_t* m)
{
    // key starts as K1 = LPS(h ^ N), and state = LPS(K1 ^ m) is the first round of E. Each loop
    // pass derives the next key from C[i] and applies one more round, so after i = 10 the state
    // has had 12 rounds and key is K12. C[11] then yields K13, whose XOR is the last step of E.
    uint64_t key[8], state[8];
    XorLPS(h, n, key);
    XorLPS(key, m, state);
    for (int32_t i = 0; i < 11; ++i) {
        XorLPS(key, C[i].data(), key);
        XorLPS(state, key, state);
    }
    XorLPS(key, C[11].data(), key);
    // The final XOR with h and m is the feed-forward; the stored h is overwritten only here, so a
    // failure before this leaves H unchanged.
    for (int32_t i = 0; i < 8; ++i)
        h[i] ^= state[i] ^ key[i] ^ m[i];
    WipeMemory(key, sizeof key);
    WipeMemory(state, sizeof state);
}

// a := (a + b) mod 2^512.
void AddMod512(uint64_t* a, const uint64_t* b)
{
    // `carry` is 0 or 1. A sum that wraps is at most 2^64 - 2, so adding the carry cannot wrap it
    // again. For example, a[i] = 2^64 - 1, b[i] = 1 gives sum 0 < a[i], so carry is 1. The carry
    // out of word 7 is dropped, which is the reduction mod 2^512.
    uint64_t carry = 0;
    for (int32_t i = 0; i < 8; ++i) {
        const uint64_t sum = a[i] + b[i];
        const uint64_t total = sum + carry;
        carry = uint64_t{sum < a[i]} | uint64_t{total < sum};
        a[i] = total;
    }
}

void AddMod512(uint64_t* a, uint64_t small)
{
    // Only word 0 gets `small`; the aggregate initializer zeroes the other seven.
    const uint64_t b[8] = {small};
    AddMod512(a, b);
}

TBytes Filled(uint8_t value)
{
    TBytes bytes(64);
    std::fill(bytes.begin(), bytes.end(), value);
    return bytes;
}

} // namespace

TGOST3411_2012::TGOST3411_2012(int32_t hashSize, const TBytes& iv) : THash(hashSize, 64)
{
    // Checked before anything is copied, so a wrong length leaves IV and H at their zero
    // initializers and throws.
    if (iv.Length() != 64)
        throw EArgumentInvalidHashKitException(Format(hkgost3411_2012::SInvalidIVLength, {iv.Length()}));
    CopyLittleEndian64(iv.Data(), 0, IV, 0, 64);
    // H starts at the IV here, so a new object can take data without calling Initialize first.
    std::copy(std::begin(IV), std::end(IV), H);
}

void TGOST3411_2012::Initialize()
{
    std::fill(std::begin(N), std::end(N), 0u);
    std::fill(std::begin(Sigma), std::end(Sigma), 0u);
    std::copy(std::begin(IV), std::end(IV), H);
    WipeMemory(Block, sizeof Block);
    BlockLength = 0;
}

void TGOST3411_2012::ProcessBlock(const uint8_t* block)
{
    uint64_t m[8];
    for (int32_t i = 0; i < 8; ++i)
        m[i] = ReadUInt64LE(block, 8 * i);
    // N is still the bit count before this block when it is compressed; it is advanced afterwards
    // by the block's 512 bits.
    Compress(H, N, m);
    AddMod512(N, 512);
    AddMod512(Sigma, m);
    WipeMemory(m, sizeof m);
}

void TGOST3411_2012::TransformBytes(const TBytes& data, int32_t index, int32_t length)
{
    CheckRange(data, index, length);
    const uint8_t* bytes = data.Data();
    // Bytes left from earlier calls are topped up first; if this data cannot complete the block,
    // it is only buffered.
    if (BlockLength > 0) {
        const int32_t n = std::min(length, 64 - BlockLength);
        std::copy(bytes + index, bytes + index + n, Block + BlockLength);
        BlockLength += n;
        index += n;
        length -= n;
        if (BlockLength < 64)
            return;
        ProcessBlock(Block);
        BlockLength = 0;
    }
    // Whole blocks straight from the caller's array.
    for (; length >= 64; index += 64, length -= 64)
        ProcessBlock(bytes + index);
    // At most 63 bytes remain, so Block never holds a whole block between calls. A message whose
    // length is a multiple of 64 leaves BlockLength at 0.
    std::copy(bytes + index, bytes + index + length, Block);
    BlockLength = length;
}

// BlockLength is 0 to 63 here, so last[BlockLength] stays in range. With 3 waiting bytes, last[3]
// = 0x01 and N grows by 24. With none, the padded block is just 0x01 followed by zeros, and N
// grows by 0.
Ref<IHashResult> TGOST3411_2012::TransformFinal()
{
    // The padding bit sits just above the waiting bytes.
    uint8_t last[64] = {};
    std::copy(Block, Block + BlockLength, last);
    last[BlockLength] = 0x01;
    uint64_t m[8];
    for (int32_t i = 0; i < 8; ++i)
        m[i] = ReadUInt64LE(last, 8 * i);
    Compress(H, N, m);
    AddMod512(N, 8 * static_cast<uint64_t>(BlockLength));
    AddMod512(Sigma, m);

    // The last two compressions use a zero counter, with N and then Sigma as the message.
    const uint64_t zero[8] = {};
    Compress(H, zero, N);
    Compress(H, zero, Sigma);

    uint8_t full[64];
    CopyLittleEndian64(H, 0, full, 0, 64);
    // The digest is the most significant bytes: for a 32-byte size, bytes 32 to 63 of `full`.
    const TBytes digest = TBytes::FromRange(full + 64 - GetHashSize(), GetHashSize());
    WipeMemory(last, sizeof last);
    WipeMemory(m, sizeof m);
    Initialize();
    return Ref<IHashResult>(new THashResult(digest));
}

void TGOST3411_2012::CopyStateTo(TGOST3411_2012& clone) const
{
    // IV is copied too, so the clone keeps this object's starting value for its own later
    // Initialize calls.
    std::copy(std::begin(IV), std::end(IV), clone.IV);
    std::copy(std::begin(N), std::end(N), clone.N);
    std::copy(std::begin(Sigma), std::end(Sigma), clone.Sigma);
    std::copy(std::begin(H), std::end(H), clone.H);
    std::copy(std::begin(Block), std::end(Block), clone.Block);
    clone.BlockLength = BlockLength;
}

// A 32-byte digest, whose starting value has every byte 0x01.
TGOST3411_2012_256::TGOST3411_2012_256() : TGOST3411_2012(32, Filled(0x01)) {}

Ref<IHash> TGOST3411_2012_256::Clone()
{
    // The new object is built with the same sizes and IV, then receives this object's running
    // state.
    auto clone = MakeRef<TGOST3411_2012_256>();
    CopyStateTo(*clone);
    return FinishClone(clone);
}

// A 64-byte digest, whose starting value has every byte 0x00.
TGOST3411_2012_512::TGOST3411_2012_512() : TGOST3411_2012(64, Filled(0x00)) {}

Ref<IHash> TGOST3411_2012_512::Clone()
{
    auto clone = MakeRef<TGOST3411_2012_512>();
    CopyStateTo(*clone);
    return FinishClone(clone);
}
