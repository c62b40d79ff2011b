// Byte streams: the abstract stream, and a stream in memory.
#pragma once

#include <cstdint>
#include <vector>

enum class TSeekOrigin { soBeginning, soCurrent, soEnd };

class TStream {
public:
    virtual ~TStream();

    // Reads up to `count` bytes and returns how many were read: fewer only at
    // the end of the stream, 0 there. A failed read raises EReadError.
    virtual int32_t Read(void* buffer, int32_t count) = 0;
    // Writes `count` bytes and returns how many were written.
    virtual int32_t Write(const void* buffer, int32_t count) = 0;
    // Moves the position and returns the new one; a position beyond the end is allowed.
    virtual int64_t Seek(int64_t offset, TSeekOrigin origin) = 0;

    virtual int64_t GetSize();
    virtual void SetSize(int64_t size) = 0;
    int64_t GetPosition() { return Seek(0, TSeekOrigin::soCurrent); }
    void SetPosition(int64_t position) { Seek(position, TSeekOrigin::soBeginning); }

    // Read or write exactly `count` bytes, or raise EReadError / EWriteError.
    void ReadBuffer(void* buffer, int32_t count);
    void WriteBuffer(const void* buffer, int32_t count);
};

class TMemoryStream : public TStream {
public:
    int32_t Read(void* buffer, int32_t count) override;
    int32_t Write(const void* buffer, int32_t count) override;
    int64_t Seek(int64_t offset, TSeekOrigin origin) override;
    int64_t GetSize() override { return static_cast<int64_t>(bytes_.size()); }
    void SetSize(int64_t size) override;

    // Empties the stream and gives its memory back.
    void Clear();
    const uint8_t* Memory() const { return bytes_.data(); }

private:
    std::vector<uint8_t> bytes_;
    int64_t position_ = 0;
};
