#include "hash/digest/HkMD2.h"

#include "hash/core/HkArrayUtils.h"

namespace {

// The substitution of RFC 1319, a permutation of 0 .. 255 built from the digits of pi.
constexpr uint8_t S[256] = {
    41,  46,  67,  201, 162, 216, 124, 1,   61,  54,  84,  161, 236, 240, 6,   19,  98,  167, 5,   243, 192, 199,
    115, 140, 152, 147, 43,  217, 188, 76,  130, 202, 30,  155, 87,  60,  253, 212, 224, 22,  103, 66,  111, 24,
    138, 23,  229, 18,  190, 78,  196, 214, 218, 158, 222, 73,  160, 251, 245, 142, 187, 47,  238, 122, 169, 104,
    121, 145, 21,  178, 7,   63,  148, 194, 16,  137, 11,  34,  95,  33,  128, 127, 93,  154, 90,  144, 50,  39,
    53,  62,  204, 231, 191, 247, 151, 3,   255, 25,  48,  179, 72,  165, 181, 209, 215, 94,  146, 42,  172, 86,
    170, 198, 79,  184, 56,  210, 150, 164, 125, 182, 118, 252, 107, 226, 156, 116, 4,   241, 69,  157, 112, 89,
    100, 113, 135, 32,  134, 91,  207, 101, 230, 45,  168, 2,   27,  96,  37,  173, 174, 176, 185, 246, 28,  70,
    97,  105, 52,  64,  126, 15,  85,  71,  163, 35,  221, 81,  175, 58,  195, 92,  249, 206, 186, 197, 234, 38,
    44,  83,  13,  110, 133, 40,  132, 9,   211, 223, 205, 244, 65,  129, 77,  82,  106, 220, 55,  200, 108, 193,
    171, 250, 36,  225, 123, 8,   12,  189, 177, 74,  120, 136, 149, 139, 227, 99,  232, 109, 233, 203, 213, 254,
    59,  0,   29,  57,  242, 239, 183, 14,  102, 88,  208, 228, 166, 119, 114, 248, 235, 117, 75,  10,  49,  68,
    80,  180, 143, 237, 31,  26,  219, 153, 141, 51,  159, 17,  131, 20,
};

} // namespace

TMD2::TMD2() : TBlockHash(16, 16), State(16), Checksum(16) {}

void TMD2::Initialize()
{
    ZeroFillBytes(State);
    ZeroFillBytes(Checksum);
    TBlockHash::Initialize();
}

Ref<IHash> TMD2::Clone()
{
    auto clone = MakeRef<TMD2>();
    clone->State = State.Copy();
    clone->Checksum = Checksum.Copy();
    CopyBlockStateTo(*clone);
    return FinishClone(clone);
}

void TMD2::Finish()
{
    const int32_t n = 16 - Buffer.Pos;
    TBytes pad(n);
    FillBytes(pad, 0, n, static_cast<uint8_t>(n));
    TransformBytes(pad, 0, n);
    // The checksum goes as one more block, straight from its own array:
    // TransformBlock reads each of its bytes before it updates that byte.
    TransformBytes(Checksum, 0, 16);
}

void TMD2::TransformBlock(const uint8_t* data, int32_t, int32_t index)
{
    const uint8_t* block = data + index;
    uint8_t* state = State.Data();
    // Bytes held in 32-bit words: the chain of dependent table reads then
    // needs no widening between steps.
    uint32_t x[48];
    for (int32_t i = 0; i < 16; ++i) {
        x[i] = state[i];
        x[16 + i] = block[i];
        x[32 + i] = uint32_t{state[i]} ^ block[i];
    }

    uint32_t t = 0;
    for (uint32_t round = 0; round < 18; ++round) {
#pragma GCC unroll 48
        for (uint32_t& word : x) {
            word ^= S[t];
            t = word;
        }
        t = (t + round) & 0xFF;
    }
    for (int32_t i = 0; i < 16; ++i)
        state[i] = static_cast<uint8_t>(x[i]);

    // Each checksum byte is xored with the substitution, as in the RFC's
    // reference code (its test vectors depend on that).
    uint8_t* checksum = Checksum.Data();
    uint8_t last = checksum[15];
    for (int32_t i = 0; i < 16; ++i) {
        checksum[i] ^= S[block[i] ^ last];
        last = checksum[i];
    }
    WipeMemory(x, sizeof x);
}

TBytes TMD2::GetResult() { return State.Copy(); }
