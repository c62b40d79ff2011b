#include "Oracles.h"

#include "hash/checksum/HkAdler32.h"
#include "hash/checksum/HkFNV1a64.h"
#include "hash/checksum/HkFNV64.h"
#include "hash/checksum/HkMurmur2_64.h"
#include "hash/checksum/HkMurmurHash3_x64_128.h"
#include "hash/checksum/HkMurmurHash3_x86_128.h"
#include "hash/checksum/HkSipHash.h"
#include "hash/checksum/HkXXHash32.h"
#include "hash/checksum/HkXXHash64.h"
#include "hash/core/HkConverters.h"
#include "hash/core/HkCpuFeatures.h"
#include "support/CpuPaths.h"
#include "support/TestData.h"
#include "support/TestStreams.h"

#include <crypto++/adler32.h>
#include <crypto++/siphash.h>
#include <gtest/gtest.h>
#include <murmurhash.h>
#include <sodium.h>
#include <xxhash.h>
#include <zlib.h>

namespace {

// A fresh object of class T with the key bytes set.
template <class T, class... Args>
HashMaker Keyed(const TBytes& key, Args... args)
{
    return [=] {
        Ref<T> hash(new T(args...));
        hash->SetKey(key);
        return Ref<IHash>(hash);
    };
}

// A fresh object made while only `features` may be used, so that it keeps
// the path chosen then.
template <class T>
HashMaker WithFeatures(uint32_t features)
{
    return [=] {
        HkCpuFeatures::ScopedAllow guard(features);
        return Ref<IHash>(new T());
    };
}

template <class Word>
TBytes BigEndianWords(std::initializer_list<Word> words)
{
    TBytes bytes(static_cast<int32_t>(words.size() * sizeof(Word)));
    int32_t at = 0;
    for (const Word word : words) {
        if constexpr (sizeof(Word) == 4)
            WriteUInt32BE(bytes.Data(), at, word);
        else
            WriteUInt64BE(bytes.Data(), at, word);
        at += static_cast<int32_t>(sizeof(Word));
    }
    return bytes;
}

Oracle XXH32Oracle(uint32_t seed)
{
    return [=](const TBytes& m) {
        XXH32_canonical_t canonical;
        XXH32_canonicalFromHash(&canonical, XXH32(m.Data(), static_cast<size_t>(m.Length()), seed));
        return TBytes::FromRange(canonical.digest, 4);
    };
}

Oracle XXH64Oracle(uint64_t seed)
{
    return [=](const TBytes& m) {
        XXH64_canonical_t canonical;
        XXH64_canonicalFromHash(&canonical, XXH64(m.Data(), static_cast<size_t>(m.Length()), seed));
        return TBytes::FromRange(canonical.digest, 8);
    };
}

Oracle MurmurX86Oracle(uint32_t seed)
{
    return [=](const TBytes& m) {
        uint32_t out[4];
        lmmh_x86_128(m.Data(), static_cast<unsigned int>(m.Length()), seed, out);
        return BigEndianWords<uint32_t>({out[0], out[1], out[2], out[3]});
    };
}

Oracle MurmurX64Oracle(uint32_t seed)
{
    return [=](const TBytes& m) {
        uint64_t out[2];
        lmmh_x64_128(m.Data(), static_cast<unsigned int>(m.Length()), seed, out);
        return BigEndianWords<uint64_t>({out[0], out[1]});
    };
}

Oracle SodiumSipHashOracle(const TBytes& key)
{
    return [=](const TBytes& m) {
        if (sodium_init() < 0)
            throw std::runtime_error("libsodium failed to initialise");
        TBytes out(crypto_shorthash_siphash24_BYTES);
        crypto_shorthash_siphash24(out.Data(), m.Data(), static_cast<unsigned long long>(m.Length()), key.Data());
        return out;
    };
}

TBytes ZlibAdler32(const TBytes& m)
{
    const auto value = adler32(1, m.Data(), static_cast<uInt>(m.Length()));
    return BigEndianWords<uint32_t>({static_cast<uint32_t>(value)});
}

// FNV from its definition, for want of a library: FNV-1 multiplies then
// xors, FNV-1a xors then multiplies.
template <bool XorFirst>
Oracle FnvOracle(uint64_t offsetBasis)
{
    return [=](const TBytes& m) {
        uint64_t h = offsetBasis;
        for (int32_t i = 0; i < m.Length(); ++i)
            h = XorFirst ? (h ^ m[i]) * 0x100000001B3ull : (h * 0x100000001B3ull) ^ m[i];
        return BigEndianWords<uint64_t>({h});
    };
}

const TBytes SipKey0To15 = HexToBytes("000102030405060708090a0b0c0d0e0f");
const TBytes SipOtherKey = HexToBytes("f0e1d2c3b4a5968778695a4b3c2d1e0f");

} // namespace

QUARIX_DIFFERENTIAL_ROW(
    "TXXHash32_libxxhash", [] { return Ref<IHash>(new TXXHash32()); }, XXH32Oracle(0));
QUARIX_DIFFERENTIAL_ROW("TXXHash32_Keyed_libxxhash", Keyed<TXXHash32>(HexToBytes("78563412")), XXH32Oracle(0x12345678));
QUARIX_DIFFERENTIAL_ROW(
    "TXXHash64_libxxhash", [] { return Ref<IHash>(new TXXHash64()); }, XXH64Oracle(0));
QUARIX_DIFFERENTIAL_ROW("TXXHash64_Keyed_libxxhash", Keyed<TXXHash64>(HexToBytes("efcdab8967452301")),
                        XXH64Oracle(0x0123456789ABCDEFull));

QUARIX_DIFFERENTIAL_ROW(
    "TMurmurHash3_x86_128_libmurmurhash", [] { return Ref<IHash>(new TMurmurHash3_x86_128()); }, MurmurX86Oracle(0));
QUARIX_DIFFERENTIAL_ROW("TMurmurHash3_x86_128_Keyed_libmurmurhash", Keyed<TMurmurHash3_x86_128>(HexToBytes("ffeeddcc")),
                        MurmurX86Oracle(0xCCDDEEFF));
QUARIX_DIFFERENTIAL_ROW(
    "TMurmurHash3_x64_128_libmurmurhash", [] { return Ref<IHash>(new TMurmurHash3_x64_128()); }, MurmurX64Oracle(0));
QUARIX_DIFFERENTIAL_ROW("TMurmurHash3_x64_128_Keyed_libmurmurhash", Keyed<TMurmurHash3_x64_128>(HexToBytes("01000080")),
                        MurmurX64Oracle(0x80000001));

// The built-in key is 00 01 .. 0F.
QUARIX_DIFFERENTIAL_ROW(
    "TSipHash2_4_libsodium", [] { return Ref<IHash>(new TSipHash2_4(2, 4)); }, SodiumSipHashOracle(SipKey0To15));
QUARIX_DIFFERENTIAL_ROW("TSipHash2_4_Keyed_libsodium", Keyed<TSipHash2_4>(SipOtherKey, 2, 4),
                        SodiumSipHashOracle(SipOtherKey));
QUARIX_DIFFERENTIAL_ROW("TSipHash2_4_Keyed_Cryptopp", Keyed<TSipHash2_4>(SipOtherKey, 2, 4),
                        CryptoppOracle<CryptoPP::SipHash<2, 4, false>>(SipOtherKey.Data(), 16u));

// Every update path, with lengths around its runs between reductions
// (32 KiB for SSSE3, 64 KiB for AVX2, 1 MiB for AVX-512) and the portable
// 3800-byte chunks.
const std::vector<int32_t> Adler32Lengths = {3799,  3800,  3801,        7600,    32767,  32768,
                                             32769, 65599, 131072 + 45, 1048576, 1048641};
const uint32_t Adler32Ssse3 = HkCpuFeatures::SSE2 | HkCpuFeatures::SSSE3;
QUARIX_DIFFERENTIAL_ROW(
    "TAdler32_zlib", [] { return Ref<IHash>(new TAdler32()); }, ZlibAdler32, Adler32Lengths);
QUARIX_DIFFERENTIAL_ROW(
    "TAdler32_Cryptopp", [] { return Ref<IHash>(new TAdler32()); }, CryptoppOracle<CryptoPP::Adler32>());
QUARIX_DIFFERENTIAL_ROW("TAdler32_Portable_zlib", WithFeatures<TAdler32>(0), ZlibAdler32, Adler32Lengths);
QUARIX_DIFFERENTIAL_ROW("TAdler32_SSSE3_zlib", WithFeatures<TAdler32>(Adler32Ssse3), ZlibAdler32, Adler32Lengths);
QUARIX_DIFFERENTIAL_ROW("TAdler32_AVX2_zlib", WithFeatures<TAdler32>(Adler32Ssse3 | HkCpuFeatures::AVX2), ZlibAdler32,
                        Adler32Lengths);

QUARIX_DIFFERENTIAL_ROW(
    "TFNV64_Definition", [] { return Ref<IHash>(new TFNV64()); }, FnvOracle<false>(0));
QUARIX_DIFFERENTIAL_ROW(
    "TFNV1a64_Definition", [] { return Ref<IHash>(new TFNV1a64()); }, FnvOracle<true>(0xCBF29CE484222325ull));

namespace {

// The worst case for the sums: every byte 0xFF, in one call, on every path
// the processor has. Each path sums a run of bytes in 32-bit lanes before it
// reduces; without the limit on its runs the first lane would wrap after
// about 5.8 KB (portable), 46 KB (SSSE3), 93 KB (AVX2) or 4.3 MB (AVX-512,
// its weighted sums) of 0xFF. One call of 6 MiB passes all of these, so a
// limit set too high on any path shows.
TEST(ChecksumDifferentialTest, Adler32OfAllOnesAgreesWithZlibOnEveryPath)
{
    const std::vector<TCpuPath> paths = CpuPathsOf([] { return Ref<IHash>(new TAdler32()); });
    for (const int32_t length : {1000003, 6 * 1048576 + 61}) {
        TBytes ones(length);
        std::fill(ones.Data(), ones.Data() + ones.Length(), uint8_t{0xFF});
        const std::string expected = ToLowerHex(ZlibAdler32(ones));
        for (const TCpuPath& path : paths) {
            const Ref<IHash> hash = WithFeatures<TAdler32>(path.features)();
            ASSERT_EQ(HashProvider(hash), path.provider);
            EXPECT_EQ(ToLowerHex(hash->ComputeBytes(ones)->GetBytes()), expected) << length << " on " << path.provider;
        }
    }
}

struct Murmur2Row {
    int32_t length;
    uint64_t seed;
    const char* digest;
};

const Murmur2Row Murmur2Table[] = {
#include "Murmur2_64Table.inc"
};

// Against the frozen values of an independent MurmurHash64A (see
// murmur2_64_table.py), on both roads: collected (pieces of any size), and
// hashed as it arrives when the length is announced (untyped memory in
// chunks that end inside words, a stream whose reads end anywhere).
TEST(ChecksumDifferentialTest, Murmur2_64AgreesWithTheFrozenTableOnEveryRoad)
{
    SplitRandom random(3);
    for (const Murmur2Row& row : Murmur2Table) {
        const TBytes message = TestBytes(row.length, static_cast<uint32_t>(7 * row.length + 3));
        TBytes key(8);
        WriteUInt64LE(key.Data(), 0, row.seed);
        const Ref<TMurmur2_64> hash(new TMurmur2_64());
        hash->SetKey(key);
        ASSERT_EQ(ToLowerHex(hash->ComputeBytes(message)->GetBytes()), row.digest) << row.length << " " << row.seed;
        hash->Initialize();
        for (int32_t index = 0; index < row.length;) {
            const auto piece = static_cast<int32_t>(std::min<uint32_t>(random.Below(40), row.length - index));
            hash->TransformBytes(message, index, piece);
            index += piece;
        }
        ASSERT_EQ(ToLowerHex(hash->TransformFinal()->GetBytes()), row.digest) << row.length << " in pieces";
        hash->SetBufferSize(1 + static_cast<int32_t>(random.Below(23)));
        ASSERT_EQ(ToLowerHex(hash->ComputeUntyped(message.Data(), row.length)->GetBytes()), row.digest)
            << row.length << " announced, chunks of " << hash->GetBufferSize();
        hash->SetBufferSize(65536);
        TClaimingStream stream(row.length, message);
        stream.CutReads(static_cast<uint64_t>(row.length), 40);
        ASSERT_EQ(ToLowerHex(hash->ComputeStream(&stream, -1)->GetBytes()), row.digest)
            << row.length << " announced, short reads";
    }
}

} // namespace

// Other round counts through the same class.
QUARIX_DIFFERENTIAL_ROW("TSipHash_4_8_Cryptopp", Keyed<TSipHash2_4>(SipOtherKey, 4, 8),
                        CryptoppOracle<CryptoPP::SipHash<4, 8, false>>(SipOtherKey.Data(), 16u));
