// Tiger (Anderson and Biham) with a chosen number of passes, and its 128-,
// 160- and 192-bit forms with five passes.
#pragma once

#include "hash/extended/HkTigerCore.h"

namespace hktiger {
inline constexpr const char* SInvalidHashRound = "Specified HashRound Is Invalid or UnSupported \"%d\"";
inline constexpr const char* SInvalidHashSize = "Specified HashSize Is Invalid or UnSupported \"%d\"";

// What TTigerFamily is given for Tiger: its name, the first padding byte (0x01 here, 0x80 in
// Tiger2) and its two error formats.
struct Traits {
    static constexpr const char* Name = "TTiger";
    static constexpr uint8_t PadByte = 0x01;
    static constexpr const char* SInvalidHashRound = hktiger::SInvalidHashRound;
    static constexpr const char* SInvalidHashSize = hktiger::SInvalidHashSize;
};
} // namespace hktiger

// Including files do not instantiate the family again; HkTiger.cpp holds its one instantiation.
extern template class TTigerFamily<hktiger::Traits>;

class TTiger : public TTigerFamily<hktiger::Traits> {
public:
    using TTigerFamily::TTigerFamily;
};

class TTiger_128 final : public TTiger {
public:
    using TTiger::TTiger;
    // 16 bytes (128 bits) of digest and five passes; the 160- and 192-bit classes differ only in
    // the first argument.
    TTiger_128() : TTiger(16, 5) {}
    // Clone names its own class, so the copy is made as a TTiger_128.
    Ref<IHash> Clone() override { return CloneAs<TTiger_128>(); }
};

class TTiger_160 final : public TTiger {
public:
    using TTiger::TTiger;
    TTiger_160() : TTiger(20, 5) {}
    Ref<IHash> Clone() override { return CloneAs<TTiger_160>(); }
};

class TTiger_192 final : public TTiger {
public:
    using TTiger::TTiger;
    TTiger_192() : TTiger(24, 5) {}
    Ref<IHash> Clone() override { return CloneAs<TTiger_192>(); }
};
