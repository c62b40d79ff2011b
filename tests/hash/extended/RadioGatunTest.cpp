/*
 * Registers the 32- and 64-bit RadioGatun hashes under their class names.
 */
#include "hash/extended/HkRadioGatun32.h"
#include "hash/extended/HkRadioGatun64.h"
#include "support/HashMakers.h"

#include <gtest/gtest.h>

QUARIX_REGISTER_HASH("TRadioGatun32", new TRadioGatun32());
QUARIX_REGISTER_HASH("TRadioGatun64", new TRadioGatun64());

namespace {

} // namespace
