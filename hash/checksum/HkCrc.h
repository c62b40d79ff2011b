// The CRC block routines: both are updated block by block, and each call
// continues the register that the previous call returned.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

enum class CrcPath { Tables, Folding, WideFolding };

// The two CRCs on one instruction-set path, chosen from the features that
// HkCpuFeatures allows when the engine is made. Long inputs are folded with
// carry-less multiplication where those features offer it: 64 bytes per
// multiplication with VPCLMULQDQ and AVX-512, else 16 with PCLMULQDQ and
// SSE4.1; short ones, tails and other processors use tables. All give the
// same results.
class TCrcEngine {
public:
    TCrcEngine();

    // CRC-32/ISO-HDLC (reflected polynomial 0xEDB88320). The register is
    // inverted on entry and on exit of every call, so calls chain and the
    // first call starts from 0; with no data (a null buffer) the result is 0.
    uint32_t Crc32(uint32_t crc, const void* buffer, size_t length) const;

    // The reflected CRC-64 of polynomial 0xAD93D23594C935A9 (reflected form
    // 0x95AC9329AC4BC9B5), with no inversion on entry or exit. Called with a
    // null buffer it returns all ones, the start value of a message.
    uint64_t Crc64(uint64_t crc, const void* buffer, size_t length) const;

    // The path of long inputs: "vpclmul", "pclmul" or "portable".
    std::string GetProvider() const;
    // The path a call with `length` bytes takes.
    CrcPath PathFor(size_t length) const;

private:
    uint32_t Features;
};
