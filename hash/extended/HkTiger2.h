// Tiger2: Tiger with the first padding byte 0x80 in place of 0x01, with a
// chosen number of passes, and its 128-, 160- and 192-bit forms with five passes.
#pragma once

#include "hash/extended/HkTigerCore.h"

namespace hktiger2 {
inline constexpr const char* SInvalidHashRound = "Specified HashRound Is Invalid or UnSupported \"%d\"";
inline constexpr const char* SInvalidHashSize = "Specified HashSize Is Invalid or UnSupported \"%d\"";

struct Traits {
    static constexpr const char* Name = "TTiger2";
    static constexpr uint8_t PadByte = 0x80;
    static constexpr const char* SInvalidHashRound = hktiger2::SInvalidHashRound;
    static constexpr const char* SInvalidHashSize = hktiger2::SInvalidHashSize;
};
} // namespace hktiger2

extern template class TTigerFamily<hktiger2::Traits>;

class TTiger2 : public TTigerFamily<hktiger2::Traits> {
public:
    using TTigerFamily::TTigerFamily;
};

class TTiger2_128 final : public TTiger2 {
public:
    using TTiger2::TTiger2;
    TTiger2_128() : TTiger2(16, 5) {}
    Ref<IHash> Clone() override { return CloneAs<TTiger2_128>(); }
};

class TTiger2_160 final : public TTiger2 {
public:
    using TTiger2::TTiger2;
    TTiger2_160() : TTiger2(20, 5) {}
    Ref<IHash> Clone() override { return CloneAs<TTiger2_160>(); }
};

class TTiger2_192 final : public TTiger2 {
public:
    using TTiger2::TTiger2;
    TTiger2_192() : TTiger2(24, 5) {}
    Ref<IHash> Clone() override { return CloneAs<TTiger2_192>(); }
};
