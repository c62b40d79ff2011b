/*
 * Registers the GOST hash under its class name through the support macro.
 */
#include "hash/extended/HkGost.h"
#include "support/HashMakers.h"
#include "support/TestData.h"

#include <gtest/gtest.h>

QUARIX_REGISTER_HASH("TGost", new TGost());

namespace {

} // namespace
