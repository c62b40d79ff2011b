// Peers from RHash and libgcrypt, fed in 64 KiB chunks.
#pragma once

#include "Bench.h"

#include <gcrypt.h>
#include <rhash.h>

#include <algorithm>

// The function-local static runs rhash_library_init once for every peer made here; each call then
// uses a fresh context and throws the digest away.
inline PeerHash RHashPeer(uint32_t hashId)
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

// Each call opens its own handle with no flags, feeds the message in kBenchChunk pieces, reads the
// digest without using it and closes the handle.
inline PeerHash GcryptPeer(int32_t algorithm)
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
