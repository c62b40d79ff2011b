#include "Oracles.h"

#include "hash/extended/HkPanama.h"

#define CRYPTOPP_ENABLE_NAMESPACE_WEAK 1
#include <crypto++/panama.h>

// Panama's byte order is little-endian: Crypto++'s big-endian form is another function.
QUARIX_DIFFERENTIAL_ROW("TPanama_Cryptopp", [] { return Ref<IHash>(new TPanama()); },
                        CryptoppOracle<CryptoPP::Weak::PanamaHash<CryptoPP::LittleEndian>>(), {31, 32, 33, 95, 96, 97});
