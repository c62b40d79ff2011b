/*
 * Times RIPEMD-128/160/256/320 and HAS-160, each against one peer from Crypto++, OpenSSL or RHash;
 * RHash is driven through a local wrapper that feeds the message in kBenchChunk pieces.
 */
#include "Bench.h"

#include "hash/digest/HkHAS160.h"
#include "hash/digest/HkRIPEMD128.h"
#include "hash/digest/HkRIPEMD160.h"
#include "hash/digest/HkRIPEMD256.h"
#include "hash/digest/HkRIPEMD320.h"

#include <algorithm>
#include <crypto++/ripemd.h>
#include <rhash.h>

namespace {

// RHash keeps its context behind an opaque handle.
PeerHash RhashPeer(unsigned id)
{
    return [id](const uint8_t* data, size_t length) {
        // This static belongs to the lambda type, so every peer RhashPeer returns shares it, and
        // rhash_library_init runs once, on the first hash timed.
        static const bool initialised = (rhash_library_init(), true);
        (void)initialised;
        // Each call starts from a fresh context, so no state carries over from one timed run to
        // the next.
        rhash context = rhash_init(id);
        for (size_t offset = 0; offset < length; offset += kBenchChunk)
            rhash_update(context, data + offset, std::min(kBenchChunk, length - offset));
        // With no buffer given, no digest is copied out; the work is done and freed with the
        // context.
        rhash_final(context, nullptr);
        rhash_free(context);
    };
}

} // namespace

QUARIX_BENCH_ROW(
    "RIPEMD-128", [] { return Ref<IHash>(new TRIPEMD128()); }, "Crypto++", CryptoppPeer<CryptoPP::RIPEMD128>());
QUARIX_BENCH_ROW(
    "RIPEMD-160", [] { return Ref<IHash>(new TRIPEMD160()); }, "OpenSSL", OpenSSLPeer("RIPEMD160"));
QUARIX_BENCH_ROW(
    "RIPEMD-256", [] { return Ref<IHash>(new TRIPEMD256()); }, "Crypto++", CryptoppPeer<CryptoPP::RIPEMD256>());
QUARIX_BENCH_ROW(
    "RIPEMD-320", [] { return Ref<IHash>(new TRIPEMD320()); }, "Crypto++", CryptoppPeer<CryptoPP::RIPEMD320>());
QUARIX_BENCH_ROW(
    "HAS-160", [] { return Ref<IHash>(new THAS160()); }, "RHash", RhashPeer(RHASH_HAS160));
