// A text whose bytes would not fit in a byte array is refused from its
// length, before any of it is converted: the refusal allocates nothing of
// the text's size. This program's own operator new records the largest
// request made while it counts; it is a program of its own so that the other
// tests keep the sanitizers' checks of new and delete.
#include "platform/Encoding.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>

namespace {

std::atomic<bool> counting{false};
std::atomic<size_t> largestRequest{0};

// The largest allocation made while it lives.
class TLargestAllocation {
public:
    TLargestAllocation()
    {
        largestRequest = 0;
        counting = true;
    }
    ~TLargestAllocation() { counting = false; }
    size_t Bytes() const { return largestRequest; }
};

} // namespace

void* operator new(size_t size)
{
    if (counting) {
        size_t seen = largestRequest;
        while (size > seen && !largestRequest.compare_exchange_weak(seen, size)) {
        }
    }
    if (void* p = std::malloc(size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}

// GCC 12 takes the pointer that a replaced operator delete frees for one
// from operator new itself and warns of the mismatch.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

namespace {

constexpr size_t kMiB = size_t{1} << 20;

void ExpectRefusedSmall(const TEncoding& encoding, const std::string& text, const std::string& message)
{
    TLargestAllocation largest;
    try {
        encoding.GetBytes(text);
        ADD_FAILURE() << "no exception";
    } catch (const EEncodingError& e) {
        EXPECT_EQ(e.Message(), message);
    }
    EXPECT_LT(largest.Bytes(), kMiB) << encoding.EncodingName() << " allocated before it refused the text";
}

TEST(TextRefusalTest, ATextTooLongIsRefusedBeforeItIsConverted)
{
    if constexpr (sizeof(void*) < 8)
        GTEST_SKIP()
            << "the texts of this test are 1 GiB and 683 MiB, beyond what a 32-bit process can be sure to hold";
    // 2^30 + 1 characters are 2^31 + 2 bytes of UTF-16.
    const std::string ascii(size_t{1} << 30 | 1, 'a');
    ExpectRefusedSmall(*TEncoding::Unicode(), ascii, "The text needs more than 2147483647 bytes in UTF-16LE");
    ExpectRefusedSmall(*TEncoding::BigEndianUnicode(), ascii, "The text needs more than 2147483647 bytes in UTF-16BE");
    // Every stray byte becomes a replacement character of three bytes.
    const std::string stray(size_t{INT32_MAX} / 3 + 1, '\xFF');
    ExpectRefusedSmall(*TEncoding::UTF8(), stray, "The text needs more than 2147483647 bytes in UTF-8");
}

// The counter sees the conversions' allocations: a text that fits is converted.
TEST(TextRefusalTest, TheCounterSeesAConversion)
{
    const std::string text(4 * kMiB, 'a');
    TLargestAllocation largest;
    EXPECT_EQ(TEncoding::Unicode()->GetBytes(text).Length(), int32_t{8} * static_cast<int32_t>(kMiB));
    EXPECT_GE(largest.Bytes(), 8 * kMiB);
}

} // namespace
