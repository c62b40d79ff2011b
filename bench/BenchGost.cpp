#include "Bench.h"

#include "hash/extended/HkGOST3411_2012.h"
#include "hash/extended/HkGost.h"

#include <gcrypt.h>
#include <rhash.h>

namespace {

PeerHash RHashPeer(uint32_t hashId)
{
    return [=](const uint8_t* data, size_t length) {
        static const bool initialised = (rhash_library_init(), true);
        (void)initialised;
        rhash context = rhash_init(hashId);
        for (size_t offset = 0; offset < length; offset += kBenchChunk)
            rhash_update(context, data + offset, std::min(kBenchChunk, length - offset));
        rhash_final(context, nullptr);
        rhash_free(context);
    };
}

PeerHash GcryptPeer(int32_t algorithm)
{
    return [=](const uint8_t* data, size_t length) {
        gcry_md_hd_t context;
        gcry_md_open(&context, algorithm, 0);
        for (size_t offset = 0; offset < length; offset += kBenchChunk)
            gcry_md_write(context, data + offset, std::min(kBenchChunk, length - offset));
        gcry_md_read(context, algorithm);
        gcry_md_close(context);
    };
}

} // namespace

QUARIX_BENCH_ROW("GOST 34.11-94", [] { return Ref<IHash>(new TGost()); }, "RHash", RHashPeer(RHASH_GOST94));
QUARIX_BENCH_ROW("GOST R 34.11-2012 256", [] { return Ref<IHash>(new TGOST3411_2012_256()); }, "libgcrypt",
                 GcryptPeer(GCRY_MD_STRIBOG256));
QUARIX_BENCH_ROW("GOST R 34.11-2012 512", [] { return Ref<IHash>(new TGOST3411_2012_512()); }, "libgcrypt",
                 GcryptPeer(GCRY_MD_STRIBOG512));
