// Byte streams: the abstract stream, and a stream in memory.
#pragma once

#include <cstdint>
#include <memory>

// The error of a file or stream that ends before the size it had when its
// reading began (EReadError).
inline constexpr const char* SFileChangedError = "The file changed while it was read";
// The errors of ReadBuffer and WriteBuffer (EReadError, EWriteError).
inline constexpr const char* SStreamReadError = "Stream read error";
inline constexpr const char* SStreamWriteError = "Stream write error";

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

    // Read or write exactly `count` bytes, or raise EReadError / EWriteError;
    // a negative count raises too, since it is a size gone wrong, never
    // "nothing to do". WriteBuffer takes any size and hands it to Write in
    // pieces: a file's whole content may be more than an int32_t counts.
    void ReadBuffer(void* buffer, int32_t count);
    void WriteBuffer(const void* buffer, int64_t count);
};

class TMemoryStream : public TStream {
public:
    int32_t Read(void* buffer, int32_t count) override;
    int32_t Write(const void* buffer, int32_t count) override;
    int64_t Seek(int64_t offset, TSeekOrigin origin) override;
    int64_t GetSize() override { return size_; }
    // Bytes beyond the old size read as zeros.
    void SetSize(int64_t size) override;

    // Makes room for `capacity` bytes in all at once, so that writing up to
    // there allocates nothing more (for a writer that knows its size).
    // Raises std::bad_alloc when the memory is not there.
    void Reserve(int64_t capacity);
    int64_t Capacity() const { return capacity_; }
    // Empties the stream and gives its memory back.
    void Clear();
    const uint8_t* Memory() const { return bytes_.get(); }

private:
    void Grow(int64_t needed);

    std::unique_ptr<uint8_t[]> bytes_;
    int64_t size_ = 0;
    int64_t capacity_ = 0;
    int64_t position_ = 0;
};
