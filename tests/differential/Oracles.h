// The table of the differential tests: one row per pair of one of our hash
// classes and one independent implementation of the same algorithm. Each
// family's file adds its rows with QUARIX_DIFFERENTIAL_ROW.
#pragma once

#include "support/HashMakers.h"

#include "platform/DynArray.h"

#include <functional>
#include <ostream>
#include <string>
#include <vector>

using Oracle = std::function<TBytes(const TBytes& message)>;

struct DifferentialRow {
    std::string name; // e.g. "TMD5_OpenSSL"
    HashMaker ours;
    Oracle oracle;
    std::vector<int32_t> extraLengths = {}; // beyond the block edges every row gets
};

// Test names show the row's name, not its bytes.
inline void PrintTo(const DifferentialRow& row, std::ostream* out) { *out << row.name; }

bool RegisterDifferentialRow(DifferentialRow row);
std::vector<DifferentialRow> DifferentialRows();

#define QUARIX_DIFFERENTIAL_ROW(...)                                                                                   \
    static const bool QUARIX_CONCAT(quarixDifferentialRow, __LINE__) =                                                 \
        RegisterDifferentialRow(DifferentialRow{__VA_ARGS__})

// OpenSSL's EVP digest `name` ("MD5", "SHA256", ...); the legacy provider is
// loaded for the old algorithms.
TBytes OpenSSLDigest(const std::string& name, const TBytes& message);

// A Crypto++ hash transformation of type H.
template <class H, class... Args>
Oracle CryptoppOracle(Args... args)
{
    return [=](const TBytes& message) {
        H hash(args...);
        TBytes digest(static_cast<int32_t>(hash.DigestSize()));
        hash.CalculateDigest(digest.Data(), message.Data(), static_cast<size_t>(message.Length()));
        return digest;
    };
}

// Botan's hash function `name` ("MD5", "Tiger(24,5)", ...).
TBytes BotanDigest(const std::string& name, const TBytes& message);
