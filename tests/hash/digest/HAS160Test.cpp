/*
 * Registers a THAS160 under its class name; the file holds no tests of its own.
 */
#include "hash/digest/HkHAS160.h"
#include "support/HashMakers.h"

#include <gtest/gtest.h>

QUARIX_REGISTER_HASH("THAS160", new THAS160());

namespace {

} // namespace
