/* One message hashed by the BLAKE3 team's code, fed in pieces of `piece`
   bytes. Compiled into each peer library under that library's name
   (BLAKE3_PEER_ENTRY), with the library's blake3_ names. */
#include "blake3.h"

#include <stddef.h>
#include <stdint.h>

void BLAKE3_PEER_ENTRY(const uint8_t* data, size_t length, size_t piece, uint8_t* digest);

void BLAKE3_PEER_ENTRY(const uint8_t* data, size_t length, size_t piece, uint8_t* digest)
{
    blake3_hasher hasher;
    blake3_hasher_init(&hasher);
    for (size_t offset = 0; offset < length; offset += piece)
        blake3_hasher_update(&hasher, data + offset, length - offset < piece ? length - offset : piece);
    blake3_hasher_finalize(&hasher, digest, BLAKE3_OUT_LEN);
}
