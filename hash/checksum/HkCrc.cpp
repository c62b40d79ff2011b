#include "hash/checksum/HkCrc.h"

#include "hash/checksum/HkCrcPaths.h"
#include "hash/core/HkCpuFeatures.h"

#include <array>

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

namespace {

// The paths of long inputs, fastest first. The 512-bit folding ends on the
// 128-bit one.
constexpr HkCpuFeatures::TPath<CrcPath> kPaths[] = {
    {"vpclmul", HkCpuFeatures::VPCLMUL | HkCpuFeatures::AVX512 | HkCpuFeatures::PCLMUL | HkCpuFeatures::SSE41,
     CrcPath::WideFolding},
    {"pclmul", HkCpuFeatures::PCLMUL | HkCpuFeatures::SSE41, CrcPath::Folding},
    {"portable", 0, CrcPath::Tables},
};

} // namespace

TCrcEngine::TCrcEngine() : Features(HkCpuFeatures::Usable()) {}

std::string TCrcEngine::GetProvider() const { return HkCpuFeatures::ChoosePath(kPaths, Features).Name; }

CrcPath TCrcEngine::PathFor(size_t length) const
{
    const CrcPath path = HkCpuFeatures::ChoosePath(kPaths, Features).Run;
    if (length < kFoldingMinimum || path == CrcPath::Tables)
        return CrcPath::Tables;
    if (length < kWideFoldingMinimum)
        return CrcPath::Folding;
    return path;
}

uint32_t TCrcEngine::Crc32(uint32_t crc, const void* buffer, size_t length) const
{
    if (buffer == nullptr)
        return 0;
    const auto* p = static_cast<const uint8_t*>(buffer);
    switch (PathFor(length)) {
    case CrcPath::WideFolding:
        return ~crcpaths::Crc32WideFolding<crcpaths::kFoldingLanes>(~crc, p, length);
    case CrcPath::Folding:
        return ~crcpaths::Crc32Folding<crcpaths::kFoldingLanes>(~crc, p, length);
    case CrcPath::Tables:
        break;
    }
    return ~crcpaths::Crc32Table(~crc, p, length);
}

uint64_t TCrcEngine::Crc64(uint64_t crc, const void* buffer, size_t length) const
{
    if (buffer == nullptr)
        return ~uint64_t{0};
    const auto* p = static_cast<const uint8_t*>(buffer);
    switch (PathFor(length)) {
    case CrcPath::WideFolding:
        return crcpaths::Crc64WideFolding<crcpaths::kFoldingLanes>(crc, p, length);
    case CrcPath::Folding:
        return crcpaths::Crc64Folding<crcpaths::kFoldingLanes>(crc, p, length);
    case CrcPath::Tables:
        break;
    }
    return crcpaths::Crc64Table(crc, p, length);
}
