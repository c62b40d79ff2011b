// The sparse test file beyond 4 GiB: kLargeFileHead at offset 0, zeros, and
// kLargeFileTail at kLargeFileTailOffset (past 2^32). kLargeFileMd5 is the MD5
// and kLargeFileBlake2s256 the BLAKE2s-256 of the whole file as OpenSSL
// computes them (checked by the differential tests). kLargeFileMurmur2_64 is
// MurmurHash64A (key 0, the length mixed in with all its 64 bits) of the file,
// and kBeyondTwoGiBMurmur2_64 of kBeyondTwoGiBSize bytes, kLargeFileHead and
// zeros, as a plain loop computes them (checked by the differential tests).
#pragma once

#include <cstdint>
#include <string>

inline const std::string kLargeFileHead = "quarix-head-0123";
inline const std::string kLargeFileTail = "quarix-tail";
inline constexpr int64_t kLargeFileTailOffset = (int64_t{1} << 32) + 4096;
inline constexpr int64_t kLargeFileSize = kLargeFileTailOffset + 11;
inline const std::string kLargeFileMd5 = "ce7aba4d871f8a58474187b529cc83ca";
inline const std::string kLargeFileBlake2s256 = "6a4bcc0fc2202fc1c45bdaebd60e08b2ece12cb77e3b99f49f51c790400c9b92";
inline const std::string kLargeFileMurmur2_64 = "dad958d93ab7d29b";
inline constexpr int64_t kBeyondTwoGiBSize = (int64_t{1} << 31) + 13;
inline const std::string kBeyondTwoGiBMurmur2_64 = "2d2b6bded75e3080";

// Writes the file; the hole is left unwritten (sparse where the file system allows).
void WriteSparseLargeFile(const std::string& file);
