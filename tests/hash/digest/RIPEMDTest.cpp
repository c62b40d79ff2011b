/*
 * Registers one instance of each of the four RIPEMD digests under its class name through
 * QUARIX_REGISTER_HASH; the file defines no tests of its own.
 */
#include "hash/digest/HkRIPEMD128.h"
#include "hash/digest/HkRIPEMD160.h"
#include "hash/digest/HkRIPEMD256.h"
#include "hash/digest/HkRIPEMD320.h"
#include "support/HashMakers.h"

#include <gtest/gtest.h>

QUARIX_REGISTER_HASH("TRIPEMD128", new TRIPEMD128());
QUARIX_REGISTER_HASH("TRIPEMD160", new TRIPEMD160());
QUARIX_REGISTER_HASH("TRIPEMD256", new TRIPEMD256());
QUARIX_REGISTER_HASH("TRIPEMD320", new TRIPEMD320());

namespace {

} // namespace
