// The sparse test file beyond 4 GiB: kLargeFileHead at offset 0, zeros, and
// kLargeFileTail at kLargeFileTailOffset (past 2^32). kLargeFileMd5 is the MD5
// and kLargeFileBlake2s256 the BLAKE2s-256 of the whole file as OpenSSL
// computes them (checked by the differential tests).
#pragma once

#include <cstdint>
#include <string>

inline const std::string kLargeFileHead = "quarix-head-0123";
inline const std::string kLargeFileTail = "quarix-tail";
inline constexpr int64_t kLargeFileTailOffset = (int64_t{1} << 32) + 4096;
inline constexpr int64_t kLargeFileSize = kLargeFileTailOffset + 11;
inline const std::string kLargeFileMd5 = "ce7aba4d871f8a58474187b529cc83ca";
inline const std::string kLargeFileBlake2s256 = "6a4bcc0fc2202fc1c45bdaebd60e08b2ece12cb77e3b99f49f51c790400c9b92";

// Writes the file; the hole is left unwritten (sparse where the file system allows).
void WriteSparseLargeFile(const std::string& file);
