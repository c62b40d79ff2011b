/*
 * Benchmarks Panama against Crypto++'s little-endian PanamaHash, reached through its Weak
 * namespace.
 */
#include "Bench.h"

#include "hash/extended/HkPanama.h"

#define CRYPTOPP_ENABLE_NAMESPACE_WEAK 1
#include <crypto++/panama.h>

QUARIX_BENCH_ROW(
    "Panama", [] { return Ref<IHash>(new TPanama()); }, "Crypto++",
    CryptoppPeer<CryptoPP::Weak::PanamaHash<CryptoPP::LittleEndian>>());
