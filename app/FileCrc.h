// The two checksum entries of the list that the application computes itself
// with the CRC block routines, reading the file in large blocks.
#pragma once

#include "platform/Stream.h"

#include <cstdint>
#include <string>

// Both open the file read-only and admit no other opener; an open or read
// failure raises the stream error, and a file that ends before the size it
// had when it was opened raises EReadError with SFileChangedError, so a CRC
// never covers part of a file.
uint32_t FileCrc32(const std::string& fileName);
uint64_t FileCrc64(const std::string& fileName);

// The same loops over a stream from its current position, read on the
// caller's thread; the size check is the same.
uint32_t StreamCrc32(TStream& stream);
uint64_t StreamCrc64(TStream& stream);

// The texts the result field shows: lower-case hexadecimal, at least 8 digits.
std::string Crc32Text(uint32_t crc);
std::string Crc64Text(uint64_t crc);
