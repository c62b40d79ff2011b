/*
 * Times Tiger against Botan's Tiger(24,5) and Tiger2 alone.
 */
#include "Bench.h"

#include "hash/extended/HkTiger.h"
#include "hash/extended/HkTiger2.h"

QUARIX_BENCH_ROW(
    "Tiger 192 (5)", [] { return Ref<IHash>(new TTiger_192()); }, "Botan", BotanPeer("Tiger(24,5)"));
QUARIX_BENCH_ROW(
    "Tiger2 192 (5)", [] { return Ref<IHash>(new TTiger2_192()); }, "", PeerHash());
