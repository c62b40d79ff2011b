// Inputs for tests: reproducible bytes, hexadecimal text, temporary files.
#pragma once

#include "platform/DynArray.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

// `length` bytes from a fixed generator; the same seed gives the same bytes.
TBytes TestBytes(int32_t length, uint32_t seed = 1);
TBytes HexToBytes(const std::string& hex);
std::string ToLowerHex(const TBytes& bytes);
TBytes BytesOf(const std::string& text);
// `text` as the bytes of a UTF-16 file: little- or big-endian, after its
// byte-order mark (FF FE, FE FF) unless `withMark` is false.
std::string Utf16FileBytes(std::u16string_view text, bool bigEndian = false, bool withMark = true);

// A small reproducible random source for split points.
class SplitRandom {
public:
    explicit SplitRandom(uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ull + 1) {}
    // A value from 0 to bound - 1.
    uint32_t Below(uint32_t bound);

private:
    uint64_t state_;
};

// A folder of its own for one test, removed with everything in it at the end.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    // The UTF-8 path of `name` inside the folder.
    std::string File(const std::string& name) const;
    // Writes `bytes` to `name` inside the folder and returns its UTF-8 path.
    std::string WriteFile(const std::string& name, const TBytes& bytes) const;

private:
    std::filesystem::path path_;
};

std::filesystem::path PathFromUtf8(const std::string& utf8);
std::string PathToUtf8(const std::filesystem::path& path);
