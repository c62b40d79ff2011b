/*
 * Sets MD4 and MD5 beside OpenSSL's, which each road narrows through OPENSSL_ia32cap.
 */
#include "Bench.h"

#include "hash/digest/HkMD4.h"
#include "hash/digest/HkMD5.h"

QUARIX_BENCH_ROW(
    "MD4", [] { return Ref<IHash>(new TMD4()); }, "OpenSSL", OpenSSLPeer("MD4"));
QUARIX_BENCH_ROW(
    "MD5", [] { return Ref<IHash>(new TMD5()); }, "OpenSSL", OpenSSLPeer("MD5"));
