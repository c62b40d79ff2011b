// BLAKE3 against the BLAKE3 team's b3sum command (no C library of BLAKE3
// ships in Debian 12): plain, keyed and long outputs, on every chunk edge, on
// every instruction-set path. Without b3sum the test fails.
#include "hash/core/HkCpuFeatures.h"
#include "hash/extended/HkBlake3.h"
#include "support/TestData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

namespace {

// The command's first output line, without its line end.
std::string FirstLineOf(const std::string& command)
{
    // fgets keeps at most 4095 bytes a call, so a line longer than the buffer arrives in several
    // reads that this concatenation joins.
    std::string output;
    // If popen fails, output stays empty and an empty string is returned; the callers' length
    // assertions then report the command.
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[4096];
        while (fgets(buffer, sizeof buffer, pipe))
            output += buffer;
        pclose(pipe);
    }
    // With no newline, find gives npos and substr keeps the whole output; for "ab12\n" the result
    // is "ab12".
    return output.substr(0, output.find('\n'));
}

// One b3sum run and its TBlake3 counterpart: hashSize is the output length in bytes, so the
// expected hex holds twice as many characters, 262 for 131.
struct Mode {
    std::string name;
    int32_t hashSize;
    bool keyed;
};

// The same data is hashed in one call and again in random pieces on each mask, and both results
// must match b3sum.
TEST(DiffBlake3, AgreesWithB3sumOnEveryPath)
{
    TempFolder folder;
    // b3sum --keyed reads its 32-byte key from standard input, which is why the key is written to
    // a file and redirected in below.
    const TBytes key = TestBytes(32, 77);
    const std::string keyFile = folder.WriteFile("key.bin", key);
    const std::vector<Mode> modes = {
        {"plain", 32, false}, {"keyed", 32, true}, {"long", 131, false}, {"long keyed", 200, true}};
    const std::vector<int32_t> lengths = {
        0, 1, 63, 64, 65, 1023, 1024, 1025, 2048, 2049, 3072, 4097, 16385, 65535, 65536, 65537, 3 * 1024 * 1024 + 5};
    // Mask 0 allows no instruction-set feature and ~0u sets every bit, with SSE4.1 and SSE4.1 plus
    // AVX2 between.
    const std::vector<uint32_t> masks = {0, HkCpuFeatures::SSE41, HkCpuFeatures::SSE41 | HkCpuFeatures::AVX2, ~0u};
    SplitRandom random(5);
    for (const int32_t length : lengths) {
        // The seed follows the length, so each length gets its own bytes.
        const TBytes data = TestBytes(length, static_cast<uint32_t>(length) + 1);
        // The data file is rewritten under the same name for each length; b3sum reads it before
        // the next length replaces it.
        const std::string file = folder.WriteFile("data.bin", data);
        for (const Mode& mode : modes) {
            std::string command = "b3sum --no-names -l " + std::to_string(mode.hashSize);
            command += mode.keyed ? " --keyed '" + file + "' < '" + keyFile + "'" : " '" + file + "'";
            const std::string expected = FirstLineOf(command);
            // A missing or failed b3sum leaves expected empty, so its size is 0 and the assertion
            // stops the test.
            ASSERT_EQ(expected.size(), 2 * static_cast<size_t>(mode.hashSize)) << "b3sum failed: " << command;
            for (const uint32_t mask : masks) {
                // The guard stays alive for the whole iteration, so the object below is built
                // while only this mask's features are allowed.
                HkCpuFeatures::ScopedAllow path(mask);
                const Ref<IHash> hash(new TBlake3(mode.hashSize, mode.keyed ? key : TBytes()));
                EXPECT_EQ(ToLowerHex(hash->ComputeBytes(data)->GetBytes()), expected)
                    << mode.name << ", length " << length << ", mask " << mask;
                // Initialize resets the object after ComputeBytes, so the same instance is reused
                // for the pass in pieces.
                hash->Initialize();
                for (int32_t index = 0; index < length;) {
                    // Each piece is below 5000 and capped at the bytes left, so the last one ends
                    // exactly at length; a zero piece leaves index unchanged and the loop draws
                    // again.
                    const auto piece = static_cast<int32_t>(std::min<uint32_t>(random.Below(5000), length - index));
                    hash->TransformBytes(data, index, piece);
                    index += piece;
                }
                EXPECT_EQ(ToLowerHex(hash->TransformFinal()->GetBytes()), expected)
                    << mode.name << ", length " << length << ", mask " << mask << ", in pieces";
            }
        }
    }
}

// Lengths where the tree's levels hold many values waiting to be merged: a
// level's parents wait until sixteen pairs can be compressed together, and
// the digest merges what still waits. Fed whole, in 64 KiB pieces, a chunk
// at a time and in pieces that cut chunks, with a copy taken half-way (or
// at the start when fed whole) that finishes alike.
TEST(DiffBlake3, AgreesWithB3sumWhereManyParentsWait)
{
    TempFolder folder;
    const TBytes key = TestBytes(32, 78);
    const std::string keyFile = folder.WriteFile("key.bin", key);
    // The counts straddle powers of two, and 4095 chunks is twelve one-bits in binary, so many
    // tree levels hold values at once.
    const std::vector<int32_t> chunkCounts = {31, 32, 33, 64, 65, 128, 129, 192, 1024, 1025, 2048, 4095};
    // A piece of 0 feeds the whole message, 1024 feeds one chunk at a time, and 16385 ends each
    // piece one byte into a chunk.
    const std::vector<int32_t> pieces = {0, 65536, 1024, 16 * 1024 + 1};
    const std::vector<uint32_t> masks = {0, HkCpuFeatures::SSE41, HkCpuFeatures::SSE41 | HkCpuFeatures::AVX2, ~0u};
    for (const int32_t chunks : chunkCounts) {
        for (const int32_t extra : {0, 1}) {
            // An extra byte starts a partial chunk after the full ones; 33 chunks with extra 1
            // gives 33793 bytes.
            const int32_t length = chunks * 1024 + extra;
            const TBytes data = TestBytes(length, static_cast<uint32_t>(length) + 3);
            const std::string file = folder.WriteFile("data.bin", data);
            for (const bool keyed : {false, true}) {
                const std::string command = keyed ? "b3sum --no-names --keyed '" + file + "' < '" + keyFile + "'"
                                                  : "b3sum --no-names '" + file + "'";
                const std::string expected = FirstLineOf(command);
                // Without -l, b3sum prints the default 32-byte output, which is 64 hex characters.
                ASSERT_EQ(expected.size(), 64u) << "b3sum failed: " << command;
                for (const uint32_t mask : masks) {
                    HkCpuFeatures::ScopedAllow path(mask);
                    for (const int32_t piece : pieces) {
                        // Lengths here are at least 31744, so step is never zero and the loop
                        // ends; when a piece exceeds the length, step equals length and the
                        // message goes in one call.
                        const int32_t step = piece == 0 ? length : std::min(piece, length);
                        const Ref<IHash> hash(new TBlake3(32, keyed ? key : TBytes()));
                        hash->Initialize();
                        Ref<IHash> copy;
                        for (int32_t index = 0; index < length; index += step) {
                            // The copy is taken once, at the first index at or past half; 65536
                            // bytes in 1024-byte steps clone at 32768, while a single step clones
                            // at index 0.
                            if (!copy && (index >= length / 2 || step == length))
                                copy = hash->Clone();
                            const int32_t count = std::min(step, length - index);
                            hash->TransformBytes(data, index, count);
                            // From its clone point on, the copy gets the same pieces as the
                            // original, so both must reach the same digest.
                            if (copy)
                                copy->TransformBytes(data, index, count);
                        }
                        const std::string where = std::to_string(length) + " bytes" + (keyed ? " keyed" : "") +
                                                  ", mask " + std::to_string(mask) + ", pieces of " +
                                                  std::to_string(step);
                        EXPECT_EQ(ToLowerHex(hash->TransformFinal()->GetBytes()), expected) << where;
                        // Asserting before the dereference keeps a null copy from being used.
                        ASSERT_TRUE(copy) << where;
                        EXPECT_EQ(ToLowerHex(copy->TransformFinal()->GetBytes()), expected) << where << ", copy";
                    }
                }
            }
        }
    }
}

} // namespace
