// Writes the known answers at the padding and tail edges of each family: in
// every known-answer file named below, the lines from the one that starts
// with kMarker on are replaced by inputs TestBytes(length, length) of
// tests/support/TestData.cpp, at each length where the family's padding or
// tail changes shape, with the digest that an independent library computes
// of them. Nothing of Quarix is compiled in: the digests come from the
// libraries alone. Run it again after a change of a length list:
//
//   g++ -std=c++20 -O2 tests/vectors/edge_vectors.cpp -o /tmp/edge_vectors $(pkg-config --cflags --libs
//       libcrypto libcrypto++ botan-2 librhash mhash libxxhash libmurmurhash libsodium zlib)
//   /tmp/edge_vectors tests/vectors
#define CRYPTOPP_ENABLE_NAMESPACE_WEAK 1
#include <botan/hash.h>
#include <crypto++/blake2.h>
#include <crypto++/keccak.h>
#include <crypto++/md2.h>
#include <crypto++/panama.h>
#include <crypto++/ripemd.h>
#include <crypto++/whrlpool.h>
#include <mhash.h>
#include <murmurhash.h>
#include <openssl/evp.h>
#include <openssl/provider.h>
#include <rhash.h>
#include <sodium.h>
#include <xxhash.h>
#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

// libmhash's own HAVAL functions, which take the pass count; its public
// MHASH_HAVAL* digests are the 3-pass ones. They are exported but not declared.
extern "C" {
int havalInit(void* context, int passes, int bits);
int havalUpdate(void* context, const uint8_t* data, uint32_t length);
int havalFinal(void* context, uint8_t* digest);
}

namespace {

using Bytes = std::vector<uint8_t>;
using Oracle = std::function<Bytes(const Bytes&)>;

const std::string kMarker = "# Padding and tail edges";

// The bytes of TestBytes(length, seed) in tests/support/TestData.cpp.
Bytes TestBytes(int32_t length, uint32_t seed)
{
    Bytes bytes(static_cast<size_t>(length));
    uint32_t x = seed * 2654435761u + 0x6D2B79F5u;
    for (auto& byte : bytes) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        byte = static_cast<uint8_t>(x >> 24);
    }
    return bytes;
}

std::string Hex(const Bytes& bytes)
{
    std::string text;
    char pair[3];
    for (const uint8_t byte : bytes) {
        std::snprintf(pair, sizeof pair, "%02x", byte);
        text += pair;
    }
    return text;
}

template <class Word>
Bytes BigEndian(std::initializer_list<Word> words)
{
    Bytes bytes;
    for (const Word word : words)
        for (int32_t shift = 8 * static_cast<int32_t>(sizeof(Word)) - 8; shift >= 0; shift -= 8)
            bytes.push_back(static_cast<uint8_t>(word >> shift));
    return bytes;
}

Oracle OpenSSL(const std::string& name)
{
    return [name](const Bytes& m) {
        static OSSL_PROVIDER* legacy = OSSL_PROVIDER_load(nullptr, "legacy");
        static OSSL_PROVIDER* standard = OSSL_PROVIDER_load(nullptr, "default");
        EVP_MD* md = legacy && standard ? EVP_MD_fetch(nullptr, name.c_str(), nullptr) : nullptr;
        if (md == nullptr)
            throw std::runtime_error("OpenSSL has no digest " + name);
        Bytes digest(static_cast<size_t>(EVP_MD_get_size(md)));
        unsigned int size = 0;
        const int ok = EVP_Digest(m.data(), m.size(), digest.data(), &size, md, nullptr);
        EVP_MD_free(md);
        if (!ok)
            throw std::runtime_error("OpenSSL failed: " + name);
        return digest;
    };
}

template <class H, class... Args>
Oracle Cryptopp(Args... args)
{
    return [=](const Bytes& m) {
        H hash(args...);
        Bytes digest(hash.DigestSize());
        hash.CalculateDigest(digest.data(), m.data(), m.size());
        return digest;
    };
}

Oracle Botan(const std::string& name)
{
    return [name](const Bytes& m) {
        const auto hash = Botan::HashFunction::create_or_throw(name);
        hash->update(m.data(), m.size());
        const auto out = hash->final();
        return Bytes(out.begin(), out.end());
    };
}

Oracle RHash(unsigned id)
{
    return [id](const Bytes& m) {
        static const bool initialised = (rhash_library_init(), true);
        (void)initialised;
        Bytes digest(static_cast<size_t>(rhash_get_digest_size(id)));
        if (rhash_msg(id, m.data(), m.size(), digest.data()) != 0)
            throw std::runtime_error("rhash_msg failed");
        return digest;
    };
}

Oracle MhashHaval5(int32_t bits)
{
    return [bits](const Bytes& m) {
        // Far larger than mhash's context.
        const std::unique_ptr<void, decltype(&std::free)> context(std::aligned_alloc(4096, 4096), &std::free);
        if (havalInit(context.get(), 5, bits) != 0)
            throw std::runtime_error("havalInit refused the parameters");
        havalUpdate(context.get(), m.data(), static_cast<uint32_t>(m.size()));
        Bytes digest(static_cast<size_t>(bits / 8));
        havalFinal(context.get(), digest.data());
        return digest;
    };
}

Bytes XXH32Digest(const Bytes& m) { return BigEndian<uint32_t>({XXH32(m.data(), m.size(), 0)}); }
Bytes XXH64Digest(const Bytes& m) { return BigEndian<uint64_t>({XXH64(m.data(), m.size(), 0)}); }

Bytes MurmurX86Digest(const Bytes& m)
{
    uint32_t out[4];
    lmmh_x86_128(m.data(), static_cast<unsigned int>(m.size()), 0, out);
    return BigEndian<uint32_t>({out[0], out[1], out[2], out[3]});
}

Bytes MurmurX64Digest(const Bytes& m)
{
    uint64_t out[2];
    lmmh_x64_128(m.data(), static_cast<unsigned int>(m.size()), 0, out);
    return BigEndian<uint64_t>({out[0], out[1]});
}

// Under the built-in key 00 01 .. 0f; the result least significant byte first, as libsodium writes it.
Bytes SodiumSipHash(const Bytes& m)
{
    if (sodium_init() < 0)
        throw std::runtime_error("libsodium failed to initialise");
    const uint8_t key[16] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
    Bytes digest(crypto_shorthash_siphash24_BYTES);
    crypto_shorthash_siphash24(digest.data(), m.data(), m.size(), key);
    return digest;
}

Bytes ZlibAdler32(const Bytes& m)
{
    return BigEndian<uint32_t>({static_cast<uint32_t>(adler32(1, m.data(), static_cast<uInt>(m.size())))});
}

// The lengths around the last block of an MD-style padding with a length
// field of `field` bytes in blocks of `block`: the field just fits, just
// does not, and the message ends a block, in the first and second block.
std::set<int32_t> PaddingEdges(int32_t block, int32_t field)
{
    std::set<int32_t> lengths = {0, 1};
    for (const int32_t blocks : {1, 2})
        for (const int32_t end : {blocks * block - field, blocks * block})
            for (const int32_t d : {-1, 0, 1})
                lengths.insert(end + d);
    return lengths;
}

// A sponge of rate `rate`: the padding byte and the final bit on one byte at
// rate - 1, a whole word short, a block and more.
std::set<int32_t> SpongeEdges(int32_t rate)
{
    std::set<int32_t> lengths = {0, 1, 7, 8, 9};
    for (const int32_t end : {rate, 2 * rate})
        for (const int32_t d : {-9, -8, -7, -2, -1, 0, 1})
            lengths.insert(end + d);
    return lengths;
}

// Every tail of stripes or words of `unit` bytes, alone and after one and two
// units, and around three units.
std::set<int32_t> EveryTail(int32_t unit)
{
    std::set<int32_t> lengths;
    for (int32_t length = 0; length <= 2 * unit + 1; ++length)
        lengths.insert(length);
    for (const int32_t d : {-1, 0, 1})
        lengths.insert(3 * unit + d);
    return lengths;
}

// Blocks of `block` bytes whose last block is padded with zeros (or not at all).
std::set<int32_t> BlockEdges(int32_t block)
{
    std::set<int32_t> lengths = {0, 1};
    for (const int32_t blocks : {1, 2, 3})
        for (const int32_t d : {-1, 0, 1})
            lengths.insert(blocks * block + d);
    return lengths;
}

struct EdgeFile {
    std::string name; // tests/vectors/<name>.txt
    std::string source; // what computed the digests, for the file's comment
    Oracle oracle;
    std::set<int32_t> lengths;
};

std::set<int32_t> Joined(std::set<int32_t> a, const std::set<int32_t>& b)
{
    a.insert(b.begin(), b.end());
    return a;
}

std::vector<EdgeFile> EdgeFiles()
{
    const auto md64 = PaddingEdges(64, 8);
    const auto md128 = PaddingEdges(128, 16);
    // The vector paths of Adler-32 take 32 and 64 bytes a step, and reduce
    // after 3800 bytes (portable), 32 KiB (SSSE3) and 64 KiB (AVX2).
    const auto adler = Joined(BlockEdges(64), {3799, 3800, 3801, 32767, 32768, 32769, 65535, 65536, 65537});
    return {
        {"TMD2", "Crypto++ 8.7 (Weak::MD2)", Cryptopp<CryptoPP::Weak::MD2>(), BlockEdges(16)},
        {"TMD4", "OpenSSL 3.0 (MD4)", OpenSSL("MD4"), md64},
        {"TMD5", "OpenSSL 3.0 (MD5)", OpenSSL("MD5"), md64},
        {"TSHA1", "OpenSSL 3.0 (SHA1)", OpenSSL("SHA1"), md64},
        {"TSHA2_224", "OpenSSL 3.0 (SHA224)", OpenSSL("SHA224"), md64},
        {"TSHA2_256", "OpenSSL 3.0 (SHA256)", OpenSSL("SHA256"), md64},
        {"TSHA2_384", "OpenSSL 3.0 (SHA384)", OpenSSL("SHA384"), md128},
        {"TSHA2_512", "OpenSSL 3.0 (SHA512)", OpenSSL("SHA512"), md128},
        {"TSHA2_512_224", "OpenSSL 3.0 (SHA512-224)", OpenSSL("SHA512-224"), md128},
        {"TSHA2_512_256", "OpenSSL 3.0 (SHA512-256)", OpenSSL("SHA512-256"), md128},
        {"THAS160", "RHash 1.4.3 (RHASH_HAS160)", RHash(RHASH_HAS160), md64},
        {"TRIPEMD128", "Crypto++ 8.7 (RIPEMD128)", Cryptopp<CryptoPP::RIPEMD128>(), md64},
        {"TRIPEMD160", "OpenSSL 3.0 (RIPEMD160)", OpenSSL("RIPEMD160"), md64},
        {"TRIPEMD256", "Crypto++ 8.7 (RIPEMD256)", Cryptopp<CryptoPP::RIPEMD256>(), md64},
        {"TRIPEMD320", "Crypto++ 8.7 (RIPEMD320)", Cryptopp<CryptoPP::RIPEMD320>(), md64},
        {"TTiger_5_128", "Botan 2.19 (Tiger(16,5))", Botan("Tiger(16,5)"), md64},
        {"TTiger_5_160", "Botan 2.19 (Tiger(20,5))", Botan("Tiger(20,5)"), md64},
        {"TTiger_5_192", "Botan 2.19 (Tiger(24,5))", Botan("Tiger(24,5)"), md64},
        {"TWhirlPool", "Crypto++ 8.7 (Whirlpool)", Cryptopp<CryptoPP::Whirlpool>(), PaddingEdges(64, 32)},
        {"THaval_5_128", "libmhash 0.9.9.9 (havalInit with 5 passes, 128 bits)", MhashHaval5(128),
         PaddingEdges(128, 10)},
        {"THaval_5_160", "libmhash 0.9.9.9 (havalInit with 5 passes, 160 bits)", MhashHaval5(160),
         PaddingEdges(128, 10)},
        {"THaval_5_192", "libmhash 0.9.9.9 (havalInit with 5 passes, 192 bits)", MhashHaval5(192),
         PaddingEdges(128, 10)},
        {"THaval_5_224", "libmhash 0.9.9.9 (havalInit with 5 passes, 224 bits)", MhashHaval5(224),
         PaddingEdges(128, 10)},
        {"THaval_5_256", "libmhash 0.9.9.9 (havalInit with 5 passes, 256 bits)", MhashHaval5(256),
         PaddingEdges(128, 10)},
        {"TSHA3_224", "OpenSSL 3.0 (SHA3-224)", OpenSSL("SHA3-224"), SpongeEdges(144)},
        {"TSHA3_256", "OpenSSL 3.0 (SHA3-256)", OpenSSL("SHA3-256"), SpongeEdges(136)},
        {"TSHA3_384", "OpenSSL 3.0 (SHA3-384)", OpenSSL("SHA3-384"), SpongeEdges(104)},
        {"TSHA3_512", "OpenSSL 3.0 (SHA3-512)", OpenSSL("SHA3-512"), SpongeEdges(72)},
        {"TKeccak_224", "Crypto++ 8.7 (Keccak_224)", Cryptopp<CryptoPP::Keccak_224>(), SpongeEdges(144)},
        {"TKeccak_256", "Crypto++ 8.7 (Keccak_256)", Cryptopp<CryptoPP::Keccak_256>(), SpongeEdges(136)},
        {"TKeccak_288", "Crypto++ 8.7 (Keccak_Final<36>)", Cryptopp<CryptoPP::Keccak_Final<36>>(), SpongeEdges(128)},
        {"TKeccak_384", "Crypto++ 8.7 (Keccak_384)", Cryptopp<CryptoPP::Keccak_384>(), SpongeEdges(104)},
        {"TKeccak_512", "Crypto++ 8.7 (Keccak_512)", Cryptopp<CryptoPP::Keccak_512>(), SpongeEdges(72)},
        {"TBlake2B_160", "Crypto++ 8.7 (BLAKE2b, 20 bytes)", Cryptopp<CryptoPP::BLAKE2b>(false, 20u), BlockEdges(128)},
        {"TBlake2B_256", "Crypto++ 8.7 (BLAKE2b, 32 bytes)", Cryptopp<CryptoPP::BLAKE2b>(false, 32u), BlockEdges(128)},
        {"TBlake2B_384", "Crypto++ 8.7 (BLAKE2b, 48 bytes)", Cryptopp<CryptoPP::BLAKE2b>(false, 48u), BlockEdges(128)},
        {"TBlake2B_512", "Crypto++ 8.7 (BLAKE2b, 64 bytes)", Cryptopp<CryptoPP::BLAKE2b>(false, 64u), BlockEdges(128)},
        {"TBlake2S_128", "Crypto++ 8.7 (BLAKE2s, 16 bytes)", Cryptopp<CryptoPP::BLAKE2s>(false, 16u), BlockEdges(64)},
        {"TBlake2S_160", "Crypto++ 8.7 (BLAKE2s, 20 bytes)", Cryptopp<CryptoPP::BLAKE2s>(false, 20u), BlockEdges(64)},
        {"TBlake2S_224", "Crypto++ 8.7 (BLAKE2s, 28 bytes)", Cryptopp<CryptoPP::BLAKE2s>(false, 28u), BlockEdges(64)},
        {"TBlake2S_256", "Crypto++ 8.7 (BLAKE2s, 32 bytes)", Cryptopp<CryptoPP::BLAKE2s>(false, 32u), BlockEdges(64)},
        {"TSnefru_8_128", "RHash 1.4.3 (RHASH_SNEFRU128)", RHash(RHASH_SNEFRU128), BlockEdges(48)},
        {"TSnefru_8_256", "RHash 1.4.3 (RHASH_SNEFRU256)", RHash(RHASH_SNEFRU256), BlockEdges(32)},
        {"TGost", "RHash 1.4.3 (RHASH_GOST94)", RHash(RHASH_GOST94), BlockEdges(32)},
        {"TGOST3411_2012_256", "Botan 2.19 (Streebog-256)", Botan("Streebog-256"), BlockEdges(64)},
        {"TGOST3411_2012_512", "Botan 2.19 (Streebog-512)", Botan("Streebog-512"), BlockEdges(64)},
        {"TPanama", "Crypto++ 8.7 (Weak::PanamaHash<LittleEndian>)",
         Cryptopp<CryptoPP::Weak::PanamaHash<CryptoPP::LittleEndian>>(), BlockEdges(32)},
        {"TXXHash32", "libxxhash 0.8.1 (XXH32, seed 0, most significant byte first)", XXH32Digest, EveryTail(16)},
        {"TXXHash64", "libxxhash 0.8.1 (XXH64, seed 0, most significant byte first)", XXH64Digest, EveryTail(32)},
        {"TMurmurHash3_x86_128", "libmurmurhash 1.5 (lmmh_x86_128, seed 0, each word most significant byte first)",
         MurmurX86Digest, EveryTail(16)},
        {"TMurmurHash3_x64_128", "libmurmurhash 1.5 (lmmh_x64_128, seed 0, each word most significant byte first)",
         MurmurX64Digest, EveryTail(16)},
        {"TSipHash2_4", "libsodium 1.0.18 (crypto_shorthash_siphash24, key 00 01 .. 0f)", SodiumSipHash, EveryTail(8)},
        {"TAdler32", "zlib 1.2.13 (adler32, most significant byte first)", ZlibAdler32, adler},
    };
}

// The file's lines before the marker, then the marker and the edges.
void Rewrite(const std::string& folder, const EdgeFile& file)
{
    const std::string path = folder + "/" + file.name + ".txt";
    std::ifstream in(path);
    if (!in)
        throw std::runtime_error("no file " + path);
    std::ostringstream kept;
    for (std::string line; std::getline(in, line) && line.rfind(kMarker, 0) != 0;)
        kept << line << '\n';
    in.close();
    std::ofstream out(path, std::ios::trunc);
    out << kept.str() << kMarker << ", computed by " << file.source << ":\n"
        << "# generated:<length>:<seed> is TestBytes(length, seed)\n";
    for (const int32_t length : file.lengths) {
        const Bytes message = TestBytes(length, static_cast<uint32_t>(length));
        out << "generated:" << length << ':' << length << '\t' << Hex(file.oracle(message)) << '\n';
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s tests/vectors\n", argv[0]);
        return 2;
    }
    for (const EdgeFile& file : EdgeFiles())
        Rewrite(argv[1], file);
    return 0;
}
