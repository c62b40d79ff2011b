// The CRC block routines: both are updated block by block, and each call
// continues the register that the previous call returned.
#pragma once

#include <cstddef>
#include <cstdint>

// CRC-32/ISO-HDLC (reflected polynomial 0xEDB88320). The register is
// inverted on entry and on exit of every call, so calls chain and the first
// call starts from 0; with no data (a null buffer) the result is 0.
uint32_t Crc32(uint32_t crc, const void* buffer, size_t length);

// The reflected CRC-64 of polynomial 0xAD93D23594C935A9 (reflected form
// 0x95AC9329AC4BC9B5), with no inversion on entry or exit. Called with a
// null buffer it returns all ones, the start value of a message.
uint64_t Crc64(uint64_t crc, const void* buffer, size_t length);

// Long inputs are folded with carry-less multiplication where the processor
// offers it (PCLMULQDQ and SSE4.1); short ones, tails and other processors
// use tables. Both give the same results.
bool CrcFoldingAvailable();
// Allows or forbids the folding and returns the previous setting; for tests
// and benchmarks.
bool AllowCrcFolding(bool allowed);
