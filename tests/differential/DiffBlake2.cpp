// BLAKE2b against libsodium, Crypto++, Botan and libgcrypt; BLAKE2s against
// Crypto++ and libgcrypt; unkeyed, keyed, and salted with a personalisation.
#include "Oracles.h"

#include "hash/extended/HkBlake2B.h"
#include "hash/extended/HkBlake2S.h"
#include "support/TestData.h"

#include <crypto++/blake2.h>
#include <gcrypt.h>
#include <sodium.h>

#include <stdexcept>

namespace {

// Fixed test bytes. 64 bytes is the largest BLAKE2b key, and 16 bytes the BLAKE2b salt and
// personalisation size.
const TBytes kKey64 = TestBytes(64, 64);
const TBytes kKey10 = TestBytes(10, 10);
const TBytes kSalt16 = TestBytes(16, 16);
const TBytes kPersonal16 = TestBytes(16, 17);

// Returns a maker that builds a fresh TBlake2B on each call from a config of `size` bytes. The
// lambda captures by value, so it stays valid after the arguments are gone. An empty key, salt or
// personalisation is passed on as given.
HashMaker Blake2B(int32_t size, const TBytes& key = {}, const TBytes& salt = {}, const TBytes& personal = {})
{
    return [=] {
        Ref<IBlake2BConfig> config(new TBlake2BConfig(size));
        config->SetKey(key);
        config->SetSalt(salt);
        config->SetPersonalisation(personal);
        return Ref<IHash>(new TBlake2B(config, nullptr, true));
    };
}

HashMaker Blake2S(int32_t size, const TBytes& key = {}, const TBytes& salt = {}, const TBytes& personal = {})
{
    return [=] {
        Ref<IBlake2SConfig> config(new TBlake2SConfig(size));
        config->SetKey(key);
        config->SetSalt(salt);
        config->SetPersonalisation(personal);
        return Ref<IHash>(new TBlake2S(config, nullptr, true));
    };
}

// crypto_generichash is libsodium's BLAKE2b. sodium_init runs on every call, and only a negative
// result is a failure.
Oracle Sodium(int32_t size, const TBytes& key = {})
{
    return [=](const TBytes& message) {
        if (sodium_init() < 0)
            throw std::runtime_error("libsodium cannot start");
        TBytes digest(size);
        // An empty key is passed as a null pointer with length 0, which gives the unkeyed hash.
        if (crypto_generichash(digest.Data(), static_cast<size_t>(size), message.Data(),
                               static_cast<unsigned long long>(message.Length()), key.Empty() ? nullptr : key.Data(),
                               static_cast<size_t>(key.Length())) != 0)
            throw std::runtime_error("crypto_generichash failed");
        return digest;
    };
}

Oracle Gcrypt(int algorithm, const TBytes& key = {})
{
    return [=](const TBytes& message) {
        // The version check runs on every call before any other libgcrypt call.
        if (!gcry_check_version(GCRYPT_VERSION))
            throw std::runtime_error("libgcrypt version mismatch");
        gcry_md_hd_t handle = nullptr;
        if (gcry_md_open(&handle, algorithm, 0) != 0)
            throw std::runtime_error("gcry_md_open failed");
        // The key is set only when one is given, and the handle is closed before raising so it is
        // not left open.
        if (!key.Empty() && gcry_md_setkey(handle, key.Data(), static_cast<size_t>(key.Length())) != 0) {
            gcry_md_close(handle);
            throw std::runtime_error("gcry_md_setkey failed");
        }
        gcry_md_write(handle, message.Data(), static_cast<size_t>(message.Length()));
        // The digest is copied out before gcry_md_close, since gcry_md_read returns memory owned
        // by the handle. Its length is taken from the algorithm.
        const TBytes digest =
            TBytes::FromRange(gcry_md_read(handle, algorithm), static_cast<int32_t>(gcry_md_get_algo_dlen(algorithm)));
        gcry_md_close(handle);
        return digest;
    };
}

// Crypto++ with key, salt and personalisation through its constructor.
template <class H>
Oracle CryptoppKeyed(int32_t size, const TBytes& key, const TBytes& salt, const TBytes& personal)
{
    // Crypto++ takes key, salt and personalisation in its constructor, then false and the digest
    // size in bytes.
    return [=](const TBytes& message) {
        H hash(key.Data(), static_cast<size_t>(key.Length()), salt.Data(), static_cast<size_t>(salt.Length()),
               personal.Data(), static_cast<size_t>(personal.Length()), false, static_cast<unsigned int>(size));
        TBytes digest(size);
        hash.CalculateDigest(digest.Data(), message.Data(), static_cast<size_t>(message.Length()));
        return digest;
    };
}

} // namespace

// Each row names a case and pairs one of the program's hashes with a library's. Sizes are in
// bytes: 20 is 160 bits, 64 is 512.
QUARIX_DIFFERENTIAL_ROW("TBlake2B_160_Sodium", Blake2B(20), Sodium(20));
QUARIX_DIFFERENTIAL_ROW("TBlake2B_256_Sodium", Blake2B(32), Sodium(32));
QUARIX_DIFFERENTIAL_ROW("TBlake2B_384_Sodium", Blake2B(48), Sodium(48));
QUARIX_DIFFERENTIAL_ROW("TBlake2B_512_Sodium", Blake2B(64), Sodium(64));
// Both a full 64-byte key and a short 10-byte key are tested against libsodium.
QUARIX_DIFFERENTIAL_ROW("TBlake2B_512_Key64_Sodium", Blake2B(64, kKey64), Sodium(64, kKey64));
QUARIX_DIFFERENTIAL_ROW("TBlake2B_256_Key10_Sodium", Blake2B(32, kKey10), Sodium(32, kKey10));
QUARIX_DIFFERENTIAL_ROW("TBlake2B_160_Cryptopp", Blake2B(20), CryptoppOracle<CryptoPP::BLAKE2b>(false, 20u));
QUARIX_DIFFERENTIAL_ROW("TBlake2B_256_Cryptopp", Blake2B(32), CryptoppOracle<CryptoPP::BLAKE2b>(false, 32u));
QUARIX_DIFFERENTIAL_ROW("TBlake2B_384_Cryptopp", Blake2B(48), CryptoppOracle<CryptoPP::BLAKE2b>(false, 48u));
QUARIX_DIFFERENTIAL_ROW("TBlake2B_512_Cryptopp", Blake2B(64), CryptoppOracle<CryptoPP::BLAKE2b>(false, 64u));
QUARIX_DIFFERENTIAL_ROW("TBlake2B_384_KeySaltPersonal_Cryptopp", Blake2B(48, kKey10, kSalt16, kPersonal16),
                        CryptoppKeyed<CryptoPP::BLAKE2b>(48, kKey10, kSalt16, kPersonal16));
// Botan names the size in bits inside the algorithm name, so "BLAKE2b(160)" matches Blake2B(20).
QUARIX_DIFFERENTIAL_ROW("TBlake2B_160_Botan", Blake2B(20),
                        [](const TBytes& m) { return BotanDigest("BLAKE2b(160)", m); });
QUARIX_DIFFERENTIAL_ROW("TBlake2B_512_Botan", Blake2B(64),
                        [](const TBytes& m) { return BotanDigest("BLAKE2b(512)", m); });
QUARIX_DIFFERENTIAL_ROW("TBlake2B_384_Gcrypt", Blake2B(48), Gcrypt(GCRY_MD_BLAKE2B_384));

// libgcrypt fixes the digest size by algorithm id, so the bits in the id must equal eight times
// the maker's byte size: 128 bits is 16 bytes.
QUARIX_DIFFERENTIAL_ROW("TBlake2S_128_Gcrypt", Blake2S(16), Gcrypt(GCRY_MD_BLAKE2S_128));
QUARIX_DIFFERENTIAL_ROW("TBlake2S_160_Gcrypt", Blake2S(20), Gcrypt(GCRY_MD_BLAKE2S_160));
QUARIX_DIFFERENTIAL_ROW("TBlake2S_224_Gcrypt", Blake2S(28), Gcrypt(GCRY_MD_BLAKE2S_224));
QUARIX_DIFFERENTIAL_ROW("TBlake2S_256_Gcrypt", Blake2S(32), Gcrypt(GCRY_MD_BLAKE2S_256));
// Keys of 32 bytes, the BLAKE2s maximum, and 5 bytes. The same TestBytes calls build identical
// keys on both sides.
QUARIX_DIFFERENTIAL_ROW("TBlake2S_256_Key32_Gcrypt", Blake2S(32, TestBytes(32, 32)),
                        Gcrypt(GCRY_MD_BLAKE2S_256, TestBytes(32, 32)));
QUARIX_DIFFERENTIAL_ROW("TBlake2S_128_Key5_Gcrypt", Blake2S(16, TestBytes(5, 5)),
                        Gcrypt(GCRY_MD_BLAKE2S_128, TestBytes(5, 5)));
QUARIX_DIFFERENTIAL_ROW("TBlake2S_128_Cryptopp", Blake2S(16), CryptoppOracle<CryptoPP::BLAKE2s>(false, 16u));
QUARIX_DIFFERENTIAL_ROW("TBlake2S_160_Cryptopp", Blake2S(20), CryptoppOracle<CryptoPP::BLAKE2s>(false, 20u));
QUARIX_DIFFERENTIAL_ROW("TBlake2S_224_Cryptopp", Blake2S(28), CryptoppOracle<CryptoPP::BLAKE2s>(false, 28u));
QUARIX_DIFFERENTIAL_ROW("TBlake2S_256_Cryptopp", Blake2S(32), CryptoppOracle<CryptoPP::BLAKE2s>(false, 32u));
// For BLAKE2s, salt and personalisation are 8 bytes each, and the key is the full 32 bytes.
QUARIX_DIFFERENTIAL_ROW("TBlake2S_224_KeySaltPersonal_Cryptopp",
                        Blake2S(28, TestBytes(32, 3), TestBytes(8, 4), TestBytes(8, 5)),
                        CryptoppKeyed<CryptoPP::BLAKE2s>(28, TestBytes(32, 3), TestBytes(8, 4), TestBytes(8, 5)));
