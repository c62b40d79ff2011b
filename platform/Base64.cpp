/*
 * Encodes three bytes at a time into four characters of six bits each, then pads a last one or two
 * bytes with "=".
 */
#include "platform/Base64.h"

std::string EncodeBase64(const TBytes& data)
{
    static constexpr char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    out.reserve(static_cast<size_t>((data.Length() + 2) / 3) * 4);
    int32_t i = 0;
    for (; i + 2 < data.Length(); i += 3) {
        const uint32_t group = (uint32_t{data[i]} << 16) | (uint32_t{data[i + 1]} << 8) | data[i + 2];
        out += alphabet[(group >> 18) & 63];
        out += alphabet[(group >> 12) & 63];
        out += alphabet[(group >> 6) & 63];
        out += alphabet[group & 63];
    }
    const int32_t rest = data.Length() - i;
    if (rest > 0) {
        // Example: rest 1 with the byte 0x4D gives the group 0x4D0000, the indices 19 and 16, so
        // "TQ==".
        const uint32_t group = (uint32_t{data[i]} << 16) | (rest == 2 ? uint32_t{data[i + 1]} << 8 : 0);
        out += alphabet[(group >> 18) & 63];
        out += alphabet[(group >> 12) & 63];
        out += rest == 2 ? alphabet[(group >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}
