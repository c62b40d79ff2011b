/*
 * Registers differential rows that check each SHA-3 and Keccak class against OpenSSL, Crypto++ or
 * Botan digests of the same message. Maker and the OpenSSL and Botan helpers only build lambdas.
 * The immediately invoked initializer of registered builds every row and hands each one to
 * RegisterDifferentialRow, which stores it by name in the table that DifferentialTest later turns
 * into tests. The table is keyed by name, so a repeated name would silently replace the earlier
 * row.
 */
#include "Oracles.h"

#include "hash/extended/HkSHA3.h"

#include <crypto++/keccak.h>
#include <crypto++/sha3.h>

namespace {

template <class T>
HashMaker Maker()
{
    // Each call builds a fresh object of T, so every test run starts from its own state.
    return [] { return Ref<IHash>(new T()); };
}

Oracle OpenSSL(const std::string& name)
{
    // The name is captured by value, so the oracle stays valid after the argument is gone; the
    // digest is looked up again on every call.
    return [name](const TBytes& m) { return OpenSSLDigest(name, m); };
}

Oracle Botan(const std::string& name)
{
    return [name](const TBytes& m) { return BotanDigest(name, m); };
}

// Crypto++ has no Keccak-288 by name: its Keccak with a 36-byte digest.
using CryptoppKeccak288 = CryptoPP::Keccak_Final<36>;

// The lambda runs once, during static initialization of this file. The bool is never read: it
// exists only so that registration happens.
const bool registered = [] {
    const std::vector<DifferentialRow> rows = {
        {"TSHA3_224_OpenSSL", Maker<TSHA3_224>(), OpenSSL("SHA3-224")},
        {"TSHA3_256_OpenSSL", Maker<TSHA3_256>(), OpenSSL("SHA3-256")},
        {"TSHA3_384_OpenSSL", Maker<TSHA3_384>(), OpenSSL("SHA3-384")},
        {"TSHA3_512_OpenSSL", Maker<TSHA3_512>(), OpenSSL("SHA3-512")},
        {"TSHA3_224_Cryptopp", Maker<TSHA3_224>(), CryptoppOracle<CryptoPP::SHA3_224>()},
        {"TSHA3_256_Cryptopp", Maker<TSHA3_256>(), CryptoppOracle<CryptoPP::SHA3_256>()},
        {"TSHA3_384_Cryptopp", Maker<TSHA3_384>(), CryptoppOracle<CryptoPP::SHA3_384>()},
        {"TSHA3_512_Cryptopp", Maker<TSHA3_512>(), CryptoppOracle<CryptoPP::SHA3_512>()},
        {"TSHA3_256_Botan", Maker<TSHA3_256>(), Botan("SHA-3(256)")},
        {"TKeccak_224_Cryptopp", Maker<TKeccak_224>(), CryptoppOracle<CryptoPP::Keccak_224>()},
        {"TKeccak_256_Cryptopp", Maker<TKeccak_256>(), CryptoppOracle<CryptoPP::Keccak_256>()},
        {"TKeccak_288_Cryptopp", Maker<TKeccak_288>(), CryptoppOracle<CryptoppKeccak288>()},
        {"TKeccak_384_Cryptopp", Maker<TKeccak_384>(), CryptoppOracle<CryptoPP::Keccak_384>()},
        {"TKeccak_512_Cryptopp", Maker<TKeccak_512>(), CryptoppOracle<CryptoPP::Keccak_512>()},
        {"TKeccak_224_Botan", Maker<TKeccak_224>(), Botan("Keccak-1600(224)")},
        {"TKeccak_256_Botan", Maker<TKeccak_256>(), Botan("Keccak-1600(256)")},
        {"TKeccak_384_Botan", Maker<TKeccak_384>(), Botan("Keccak-1600(384)")},
        {"TKeccak_512_Botan", Maker<TKeccak_512>(), Botan("Keccak-1600(512)")},
    };
    // Each row is moved into the shared table under its name.
    for (const DifferentialRow& row : rows)
        RegisterDifferentialRow(row);
    return true;
}();

} // namespace
