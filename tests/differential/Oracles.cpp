/*
 * Keeps the table of differential rows and computes reference digests with OpenSSL and Botan. Rows
 * live in a function-local static map reached only through Rows(), so registrations from other
 * files' static initializers find it built, whatever their order. DifferentialRows copies the rows
 * out in name order. OpenSSLDigest loads its providers once and fetches the named digest on each
 * call.
 */
#include "Oracles.h"

#include <botan/hash.h>
#include <openssl/evp.h>
#include <openssl/provider.h>

#include <map>
#include <stdexcept>

namespace {
std::map<std::string, DifferentialRow>& Rows()
{
    static std::map<std::string, DifferentialRow> rows;
    return rows;
}
} // namespace

bool RegisterDifferentialRow(DifferentialRow row)
{
    // A second row with the same name replaces the first.
    Rows()[row.name] = std::move(row);
    return true;
}

std::vector<DifferentialRow> DifferentialRows()
{
    std::vector<DifferentialRow> rows;
    for (const auto& [name, row] : Rows())
        rows.push_back(row);
    return rows;
}

TBytes OpenSSLDigest(const std::string& name, const TBytes& message)
{
    // Each provider is loaded only on the first call; the null check below then fails every call
    // if either failed to load.
    static OSSL_PROVIDER* legacy = OSSL_PROVIDER_load(nullptr, "legacy");
    static OSSL_PROVIDER* standard = OSSL_PROVIDER_load(nullptr, "default");
    if (legacy == nullptr || standard == nullptr)
        throw std::runtime_error("OpenSSL providers not available");
    EVP_MD* md = EVP_MD_fetch(nullptr, name.c_str(), nullptr);
    if (md == nullptr)
        throw std::runtime_error("OpenSSL has no digest " + name);
    TBytes digest(EVP_MD_get_size(md));
    unsigned int size = 0;
    const int ok = EVP_Digest(message.Data(), static_cast<size_t>(message.Length()), digest.Data(), &size, md, nullptr);
    // The fetched digest is freed before ok is checked, so the failure path does not keep it.
    EVP_MD_free(md);
    if (!ok)
        throw std::runtime_error("OpenSSL digest failed: " + name);
    return digest;
}

TBytes BotanDigest(const std::string& name, const TBytes& message)
{
    const auto hash = Botan::HashFunction::create_or_throw(name);
    hash->update(message.Data(), static_cast<size_t>(message.Length()));
    const auto out = hash->final();
    return TBytes::FromRange(out.data(), static_cast<int32_t>(out.size()));
}
