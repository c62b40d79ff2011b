#include "Bench.h"

#include "hash/extended/HkGost.h"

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

} // namespace

QUARIX_BENCH_ROW("GOST 34.11-94", [] { return Ref<IHash>(new TGost()); }, "RHash", RHashPeer(RHASH_GOST94));
