/*
 * Registers the WhirlPool hash under its class name through the support macro.
 */
#include "hash/extended/HkWhirlPool.h"
#include "support/HashMakers.h"

#include <gtest/gtest.h>

QUARIX_REGISTER_HASH("TWhirlPool", new TWhirlPool());

namespace {

} // namespace
