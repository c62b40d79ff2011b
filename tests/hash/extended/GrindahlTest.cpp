/*
 * Registers both Grindahl sizes and checks the AES S-box table and field multiply they include
 * against the standard's values.
 */
#include "hash/extended/HkAesSBox.h"
#include "hash/extended/HkGrindahl256.h"
#include "hash/extended/HkGrindahl512.h"
#include "support/HashMakers.h"

#include <gtest/gtest.h>

QUARIX_REGISTER_HASH("TGrindahl256", new TGrindahl256());
QUARIX_REGISTER_HASH("TGrindahl512", new TGrindahl512());

namespace {

TEST(GrindahlTest, TheSBoxIsTheOneOfAes)
{
    // FIPS 197, figure 7.
    EXPECT_EQ(aes::SBox[0x00], 0x63);
    // Entries at both ends and inside the table catch a shifted or cut table.
    EXPECT_EQ(aes::SBox[0x01], 0x7C);
    EXPECT_EQ(aes::SBox[0x53], 0xED);
    EXPECT_EQ(aes::SBox[0xFF], 0x16);
    EXPECT_EQ(aes::Multiply(0x57, 0x83), 0xC1); // FIPS 197, section 4.2
}

} // namespace
