// A one-block buffer with its fill position.
#pragma once

#include "platform/DynArray.h"

#include <cstdint>

struct THashBuffer {
    TBytes Data;
    int32_t Pos = 0;

    static THashBuffer Create(int32_t length);
    // Pos := 0 and Data zero-filled.
    void Initialize();
    // Copies as much of data[index .. index + length - 1] as fits, advancing
    // index, length and processed; true when the buffer is now full.
    bool Feed(const uint8_t* data, int32_t dataLength, int32_t& index, int32_t& length, uint64_t& processed);
    // A record with its own copy of Data and the same Pos.
    THashBuffer Clone() const;

    bool IsFull() const { return Pos == Data.Length(); }
    bool IsEmpty() const { return Pos == 0; }
};
