#include "app/Digest.h"

#include "app/FileCrc.h"
#include "app/HashFactory.h"
#include "platform/AsciiText.h"
#include "platform/Environment.h"
#include "platform/Exception.h"
#include "platform/FileStream.h"
#include "platform/FileSystem.h"
#include "platform/Format.h"

#include <charconv>
#include <algorithm>
#include <cmath>

std::string DigestText(int32_t index, const std::string& fileName)
{
    // A device or a pipe is there and is no file; the library would call it
    // not found.
    if (IsDeviceOrPipe(fileName))
        throw EFOpenError(Format(SFOpenErrorEx, {fileName, SNotRegularFile}));
    if (index == kCrc32Row)
        return Crc32Text(FileCrc32(fileName));
    if (index == kCrc64Row)
        return Crc64Text(FileCrc64(fileName));
    if (index < 0 || index >= kCatalogueSize)
        return std::string();
    const THashCreator create = Catalogue()[static_cast<size_t>(index)].create;
    if (create == nullptr)
        return std::string();
    const Ref<IHash> hash = create();
    return LowerCaseAscii(hash->ComputeFile(fileName, 0, -1)->ToString(false));
}

std::string MillisecondsToText(int32_t milliseconds)
{
    if (milliseconds <= 1000)
        return std::to_string(milliseconds) + " ms";
    int32_t seconds = milliseconds / 1000;
    const int32_t rest = milliseconds % 1000;
    if (rest > 500 || (rest == 500 && seconds % 2 == 1))
        ++seconds;
    return std::to_string(seconds / 60) + ":" + std::to_string(seconds % 60) + " min/sec";
}

std::string FileSizeToText(int64_t size) { return FileSizeToText(size, UserDecimalSeparator()); }

std::string FileSizeToText(int64_t size, const std::string& decimalSeparator)
{
    static constexpr const char* kPrefix[9] = {"", "Ki", "Mi", "Gi", "Ti", "Pi", "Ei", "Zi", "Yi"};
    // i = floor(log1024(size)), counted exactly: a floating-point logarithm
    // can come out a hair below a whole number at exact powers of 1024 (the
    // 32-bit build's x87 one among them), which would show 1 MiB as 1024.00 KiB.
    // An empty file has no logarithm: it counts as bytes.
    int32_t i = 0;
    while (i < 6 && (size >> (10 * (i + 1))) > 0)
        ++i;
    const double value = std::ldexp(static_cast<double>(size), -10 * i);
    char digits[64];
    const auto end = std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed, 2).ptr;
    std::string text(digits, end);
    const size_t point = text.find('.');
    if (point != std::string::npos)
        text.replace(point, 1, decimalSeparator);
    return text + " " + kPrefix[i] + "B";
}

std::string FileLineText(const std::string& fileName, int64_t size)
{
    const size_t cut = fileName.find_last_of("\\/");
    const std::string name = cut == std::string::npos ? fileName : fileName.substr(cut + 1);
    return "File: " + name + " " + FileSizeToText(size);
}

int64_t ProbeFileSize(const std::string& fileName)
{
    TFileStream stream(fileName, fmOpenRead | fmShareDenyNone);
    return stream.GetSize();
}
