#include "hash/checksum/HkCrc.h"

#include "hash/checksum/HkCrcPaths.h"
#include "hash/core/HkCpuFeatures.h"

#include <array>
#include <atomic>

#include <cpuid.h>

// Slicing by eight: eight tables let one step fold eight bytes into the
// register with eight independent lookups instead of eight dependent ones.
namespace {

template <class Word, Word Polynomial>
struct SlicingTables {
    std::array<std::array<Word, 256>, 8> table{};

    constexpr SlicingTables()
    {
        for (uint32_t byte = 0; byte < 256; ++byte) {
            Word crc = byte;
            for (int32_t bit = 0; bit < 8; ++bit)
                crc = (crc & 1) ? (crc >> 1) ^ Polynomial : crc >> 1;
            table[0][byte] = crc;
        }
        for (uint32_t byte = 0; byte < 256; ++byte)
            for (size_t slice = 1; slice < 8; ++slice) {
                const Word previous = table[slice - 1][byte];
                table[slice][byte] = (previous >> 8) ^ table[0][previous & 0xFF];
            }
    }
};

constexpr SlicingTables<uint32_t, crcpaths::Crc32Polynomial> kCrc32Tables;
constexpr SlicingTables<uint64_t, crcpaths::Crc64Polynomial> kCrc64Tables;

uint64_t LoadLE64(const uint8_t* p)
{
    uint64_t word = 0;
    for (int32_t i = 7; i >= 0; --i)
        word = (word << 8) | p[i];
    return word;
}

template <class Word>
Word Update(const std::array<std::array<Word, 256>, 8>& t, Word crc, const uint8_t* p, size_t length)
{
    while (length >= 8) {
        // A 32-bit register covers the first four bytes; the other four enter as they are.
        const uint64_t word = LoadLE64(p) ^ static_cast<uint64_t>(crc);
        crc = static_cast<Word>(t[7][word & 0xFF] ^ t[6][(word >> 8) & 0xFF] ^ t[5][(word >> 16) & 0xFF] ^
                                t[4][(word >> 24) & 0xFF] ^ t[3][(word >> 32) & 0xFF] ^ t[2][(word >> 40) & 0xFF] ^
                                t[1][(word >> 48) & 0xFF] ^ t[0][word >> 56]);
        p += 8;
        length -= 8;
    }
    while (length-- > 0)
        crc = (crc >> 8) ^ t[0][(crc ^ *p++) & 0xFF];
    return crc;
}

bool ProcessorFolds()
{
    uint32_t eax, ebx, ecx, edx;
    return __get_cpuid(1, &eax, &ebx, &ecx, &edx) && (ecx & bit_PCLMUL) && (ecx & bit_SSE4_1);
}

// VPCLMULQDQ on 512-bit registers needs AVX-512 too, which Detected()
// reports only where the operating system saves those registers.
bool ProcessorFoldsWide()
{
    uint32_t eax, ebx, ecx, edx;
    return __get_cpuid_count(7, 0, &eax, &ebx, &ecx, &edx) && (ecx & bit_VPCLMULQDQ) &&
           (HkCpuFeatures::Detected() & HkCpuFeatures::AVX512) != 0;
}

std::atomic<bool> foldingAllowed{true};

// Below this the folding's setup and its last block through the tables cost
// more than it saves.
constexpr size_t kFoldingMinimum = 64;
// Below this the 512-bit folding has too few chunks to gain on the 128-bit one.
constexpr size_t kWideFoldingMinimum = 256;

} // namespace

namespace crcpaths {

uint32_t Crc32Table(uint32_t crc, const uint8_t* p, size_t length)
{
    return Update(kCrc32Tables.table, crc, p, length);
}

uint64_t Crc64Table(uint64_t crc, const uint8_t* p, size_t length)
{
    return Update(kCrc64Tables.table, crc, p, length);
}

} // namespace crcpaths

bool CrcFoldingAvailable()
{
    static const bool available = ProcessorFolds();
    return available;
}

bool CrcWideFoldingAvailable()
{
    static const bool available = CrcFoldingAvailable() && ProcessorFoldsWide();
    return available;
}

bool AllowCrcFolding(bool allowed) { return foldingAllowed.exchange(allowed); }

CrcPath CrcPathFor(size_t length)
{
    if (length < kFoldingMinimum || !foldingAllowed.load(std::memory_order_relaxed) || !CrcFoldingAvailable())
        return CrcPath::Tables;
    if (length >= kWideFoldingMinimum && CrcWideFoldingAvailable() && HkCpuFeatures::Has(HkCpuFeatures::AVX512))
        return CrcPath::WideFolding;
    return CrcPath::Folding;
}

uint32_t Crc32(uint32_t crc, const void* buffer, size_t length)
{
    if (buffer == nullptr)
        return 0;
    const auto* p = static_cast<const uint8_t*>(buffer);
    switch (CrcPathFor(length)) {
    case CrcPath::WideFolding:
        return ~crcpaths::Crc32WideFolding(~crc, p, length);
    case CrcPath::Folding:
        return ~crcpaths::Crc32Folding(~crc, p, length);
    case CrcPath::Tables:
        break;
    }
    return ~crcpaths::Crc32Table(~crc, p, length);
}

uint64_t Crc64(uint64_t crc, const void* buffer, size_t length)
{
    if (buffer == nullptr)
        return ~uint64_t{0};
    const auto* p = static_cast<const uint8_t*>(buffer);
    switch (CrcPathFor(length)) {
    case CrcPath::WideFolding:
        return crcpaths::Crc64WideFolding(crc, p, length);
    case CrcPath::Folding:
        return crcpaths::Crc64Folding(crc, p, length);
    case CrcPath::Tables:
        break;
    }
    return crcpaths::Crc64Table(crc, p, length);
}
