/*
 * Keeps the process-wide lists that row registrations fill, builds the one message every row
 * hashes, and wraps OpenSSL and Botan digests as peers. Registration only appends, possibly while
 * other files are still running their static initialisers; BenchRows and TableRows then hand back
 * copies. Each peer feeds its whole input in kBenchChunk pieces and discards the digest.
 */
#include "Bench.h"

#include <botan/hash.h>
#include <openssl/evp.h>
#include <openssl/provider.h>

#include <map>
#include <stdexcept>

namespace {
// Never destroyed: the peers it holds belong to libraries (Botan) whose own
// statics may be gone by the time this one would be.
std::vector<BenchRow>& Rows()
{
    // Built on first use, so a registration from another file's static initialiser finds the list
    // ready whatever order the files initialise in.
    static auto* rows = new std::vector<BenchRow>;
    return *rows;
}

std::vector<TableRow>& OtherRows()
{
    static auto* rows = new std::vector<TableRow>;
    return *rows;
}
} // namespace

const TBytes& BenchMessage()
{
    static const TBytes bytes = [] {
        TBytes b(static_cast<int32_t>(kBenchMessage));
        uint32_t x = 12345;
        for (auto& byte : b) {
            // A linear congruential step with a fixed seed, so every run and every peer hashes the
            // same bytes; the top byte is kept because the low bits of such a generator repeat
            // quickly.
            x = x * 1664525u + 1013904223u;
            byte = static_cast<uint8_t>(x >> 24);
        }
        return b;
    }();
    return bytes;
}

bool RegisterBenchRow(BenchRow row)
{
    // Returns true so a call can initialise a namespace-scope constant and run before main.
    Rows().push_back(std::move(row));
    return true;
}

// A copy, so callers can iterate while registrations are still being appended.
std::vector<BenchRow> BenchRows() { return Rows(); }

bool RegisterTableRow(TableRow row)
{
    OtherRows().push_back(std::move(row));
    return true;
}

std::vector<TableRow> TableRows() { return OtherRows(); }

PeerHash OpenSSLPeer(const std::string& digestName)
{
    // Both loads run once; loading any provider explicitly stops OpenSSL from loading the default
    // on its own, so it is loaded beside the legacy one.
    static OSSL_PROVIDER* legacy = OSSL_PROVIDER_load(nullptr, "legacy");
    static OSSL_PROVIDER* standard = OSSL_PROVIDER_load(nullptr, "default");
    if (legacy == nullptr || standard == nullptr)
        throw std::runtime_error("OpenSSL providers not available");
    // Fetched once per peer and shared by every call of the returned function.
    EVP_MD* md = EVP_MD_fetch(nullptr, digestName.c_str(), nullptr);
    if (md == nullptr)
        throw std::runtime_error("OpenSSL has no digest " + digestName);
    return [md](const uint8_t* data, size_t length) {
        EVP_MD_CTX* context = EVP_MD_CTX_new();
        EVP_DigestInit_ex(context, md, nullptr);
        for (size_t offset = 0; offset < length; offset += kBenchChunk)
            EVP_DigestUpdate(context, data + offset, std::min(kBenchChunk, length - offset));
        uint8_t digest[EVP_MAX_MD_SIZE];
        unsigned int size = 0;
        EVP_DigestFinal_ex(context, digest, &size);
        EVP_MD_CTX_free(context);
    };
}

PeerHash BotanPeer(const std::string& hashName)
{
    // One Botan object serves every call; final() also resets it, so the next call starts from an
    // empty state.
    std::shared_ptr<Botan::HashFunction> hash(Botan::HashFunction::create_or_throw(hashName));
    return [hash](const uint8_t* data, size_t length) {
        for (size_t offset = 0; offset < length; offset += kBenchChunk)
            hash->update(data + offset, std::min(kBenchChunk, length - offset));
        uint8_t digest[128];
        hash->final(digest);
    };
}
