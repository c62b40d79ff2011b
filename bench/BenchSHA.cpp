/*
 * Times MD2, SHA-0, SHA-1 and the SHA-2 family against peers, with OpenSSL for every SHA-1 and
 * SHA-2 size and Crypto++ for MD2. SHA-0 is timed alone, with an empty library label and an empty
 * PeerHash.
 */
#include "Bench.h"

#include "hash/digest/HkMD2.h"
#include "hash/digest/HkSHA0.h"
#include "hash/digest/HkSHA1.h"
#include "hash/digest/HkSHA2_224.h"
#include "hash/digest/HkSHA2_256.h"
#include "hash/digest/HkSHA2_384.h"
#include "hash/digest/HkSHA2_512.h"
#include "hash/digest/HkSHA2_512_224.h"
#include "hash/digest/HkSHA2_512_256.h"

// Crypto++ declares MD2 in its Weak namespace, which its headers expose only when this macro is
// defined before the include.
#define CRYPTOPP_ENABLE_NAMESPACE_WEAK 1
#include <crypto++/md2.h>

QUARIX_BENCH_ROW(
    "MD2", [] { return Ref<IHash>(new TMD2()); }, "Crypto++", CryptoppPeer<CryptoPP::Weak::MD2>());
// No library keeps SHA-0.
QUARIX_BENCH_ROW(
    "SHA-0", [] { return Ref<IHash>(new TSHA0()); }, "", PeerHash());
QUARIX_BENCH_ROW(
    "SHA-1", [] { return Ref<IHash>(new TSHA1()); }, "OpenSSL", OpenSSLPeer("SHA1"));
QUARIX_BENCH_ROW(
    "SHA-224", [] { return Ref<IHash>(new TSHA2_224()); }, "OpenSSL", OpenSSLPeer("SHA224"));
QUARIX_BENCH_ROW(
    "SHA-256", [] { return Ref<IHash>(new TSHA2_256()); }, "OpenSSL", OpenSSLPeer("SHA256"));
QUARIX_BENCH_ROW(
    "SHA-384", [] { return Ref<IHash>(new TSHA2_384()); }, "OpenSSL", OpenSSLPeer("SHA384"));
QUARIX_BENCH_ROW(
    "SHA-512", [] { return Ref<IHash>(new TSHA2_512()); }, "OpenSSL", OpenSSLPeer("SHA512"));
// OpenSSL fetches the truncated SHA-512 variants by the names "SHA512-224" and "SHA512-256".
QUARIX_BENCH_ROW(
    "SHA-512/224", [] { return Ref<IHash>(new TSHA2_512_224()); }, "OpenSSL", OpenSSLPeer("SHA512-224"));
QUARIX_BENCH_ROW(
    "SHA-512/256", [] { return Ref<IHash>(new TSHA2_512_256()); }, "OpenSSL", OpenSSLPeer("SHA512-256"));
