// Oracles from the C libraries that have no row helper of their own: mhash,
// RHash and libgcrypt hash one whole message per call.
#pragma once

#include "Oracles.h"

#include <gcrypt.h>
#include <mhash.h>
#include <rhash.h>

#include <cstdlib>
#include <cstring>
#include <stdexcept>

// mhash's algorithm `type` (MHASH_RIPEMD160, MHASH_SNEFRU256, ...).
inline Oracle MhashOracle(hashid type)
{
    return [type](const TBytes& message) {
        MHASH state = mhash_init(type);
        if (state == MHASH_FAILED)
            throw std::runtime_error("mhash_init failed");
        mhash(state, message.Data(), static_cast<mutils_word32>(message.Length()));
        auto* digest = static_cast<uint8_t*>(mhash_end(state));
        TBytes result = TBytes::FromRange(digest, static_cast<int32_t>(mhash_get_block_size(type)));
        std::free(digest);
        return result;
    };
}

// RHash's algorithm `id` (RHASH_HAS160, RHASH_SNEFRU128, ...) with a digest of `size` bytes.
inline Oracle RhashOracle(unsigned id, int32_t size)
{
    return [id, size](const TBytes& message) {
        static const bool initialised = (rhash_library_init(), true);
        (void)initialised;
        TBytes result(size);
        if (rhash_msg(id, message.Data(), static_cast<size_t>(message.Length()), result.Data()) != 0)
            throw std::runtime_error("rhash_msg failed");
        return result;
    };
}

// libgcrypt's algorithm `algo` (GCRY_MD_TIGER1, GCRY_MD_TIGER2, ...).
inline Oracle GcryptOracle(int algo)
{
    return [algo](const TBytes& message) {
        static const bool initialised = gcry_check_version(nullptr) != nullptr;
        if (!initialised)
            throw std::runtime_error("gcry_check_version failed");
        TBytes result(static_cast<int32_t>(gcry_md_get_algo_dlen(algo)));
        gcry_md_hash_buffer(algo, result.Data(), message.Data(), static_cast<size_t>(message.Length()));
        return result;
    };
}
