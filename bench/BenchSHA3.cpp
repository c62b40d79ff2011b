/*
 * Times SHA3-224 to SHA3-512 against libgcrypt and the Keccak variants against Crypto++. The
 * libgcrypt peer is a local wrapper that opens a handle per call and feeds the message in
 * kBenchChunk pieces.
 */
#include "Bench.h"

#include "hash/extended/HkSHA3.h"

#include <crypto++/keccak.h>
#include <gcrypt.h>

namespace {

// libgcrypt's message digest `algorithm`, fed in 64 KiB chunks.
PeerHash GcryptPeer(int algorithm)
{
    // Each call opens, fills, reads and closes its own handle, so repeated timed runs never share
    // state.
    return [algorithm](const uint8_t* data, size_t length) {
        gcry_md_hd_t handle;
        gcry_md_open(&handle, algorithm, 0);
        for (size_t offset = 0; offset < length; offset += kBenchChunk)
            gcry_md_write(handle, data + offset, std::min(kBenchChunk, length - offset));
        // The returned digest pointer is unused; the read is there so the final padding and
        // permutation run before the handle closes.
        gcry_md_read(handle, algorithm);
        gcry_md_close(handle);
    };
}

} // namespace

QUARIX_BENCH_ROW(
    "SHA3-224", [] { return Ref<IHash>(new TSHA3_224()); }, "libgcrypt", GcryptPeer(GCRY_MD_SHA3_224));
QUARIX_BENCH_ROW(
    "SHA3-256", [] { return Ref<IHash>(new TSHA3_256()); }, "libgcrypt", GcryptPeer(GCRY_MD_SHA3_256));
QUARIX_BENCH_ROW(
    "SHA3-384", [] { return Ref<IHash>(new TSHA3_384()); }, "libgcrypt", GcryptPeer(GCRY_MD_SHA3_384));
QUARIX_BENCH_ROW(
    "SHA3-512", [] { return Ref<IHash>(new TSHA3_512()); }, "libgcrypt", GcryptPeer(GCRY_MD_SHA3_512));
QUARIX_BENCH_ROW(
    "Keccak-224", [] { return Ref<IHash>(new TKeccak_224()); }, "Crypto++", CryptoppPeer<CryptoPP::Keccak_224>());
QUARIX_BENCH_ROW(
    "Keccak-256", [] { return Ref<IHash>(new TKeccak_256()); }, "Crypto++", CryptoppPeer<CryptoPP::Keccak_256>());
// Crypto++ has no named 288-bit Keccak, so the generic Keccak_Final is given 36 bytes, which is
// 288 bits.
QUARIX_BENCH_ROW(
    "Keccak-288", [] { return Ref<IHash>(new TKeccak_288()); }, "Crypto++", CryptoppPeer<CryptoPP::Keccak_Final<36>>());
QUARIX_BENCH_ROW(
    "Keccak-384", [] { return Ref<IHash>(new TKeccak_384()); }, "Crypto++", CryptoppPeer<CryptoPP::Keccak_384>());
QUARIX_BENCH_ROW(
    "Keccak-512", [] { return Ref<IHash>(new TKeccak_512()); }, "Crypto++", CryptoppPeer<CryptoPP::Keccak_512>());
