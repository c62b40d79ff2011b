/*
 * Registers four rows that compare TSnefru, with digests of 16 and 32 bytes, against RHash and
 * mhash. Each row adds BlockEdges to the lengths every row already gets.
 */
#include "LibraryOracles.h"

#include "hash/extended/HkSnefru.h"

namespace {

// Around one, two and three blocks of either form (48 and 32 bytes).
const std::vector<int32_t> BlockEdges = {31, 32, 33, 47, 48, 49, 63, 64, 65, 95, 96, 97, 143, 144, 145};

} // namespace

// The second constructor argument equals the digest size given to RhashOracle: 16 here and 32 in
// the next row.
QUARIX_DIFFERENTIAL_ROW(
    "TSnefru_8_128_RHash", [] { return Ref<IHash>(new TSnefru(8, 16)); }, RhashOracle(RHASH_SNEFRU128, 16), BlockEdges);
QUARIX_DIFFERENTIAL_ROW(
    "TSnefru_8_256_RHash", [] { return Ref<IHash>(new TSnefru(8, 32)); }, RhashOracle(RHASH_SNEFRU256, 32), BlockEdges);
QUARIX_DIFFERENTIAL_ROW(
    "TSnefru_8_128_Mhash", [] { return Ref<IHash>(new TSnefru(8, 16)); }, MhashOracle(MHASH_SNEFRU128), BlockEdges);
QUARIX_DIFFERENTIAL_ROW(
    "TSnefru_8_256_Mhash", [] { return Ref<IHash>(new TSnefru(8, 32)); }, MhashOracle(MHASH_SNEFRU256), BlockEdges);
