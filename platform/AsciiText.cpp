/*
 * Cases, compares and trims text byte by byte and changes only ASCII bytes; bytes of multi-byte
 * UTF-8 sequences are all 0x80 or above, so they pass through unchanged.
 */
#include "platform/AsciiText.h"

#include <cstdint>

namespace {

char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
char UpperAscii(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }
// The cast to unsigned keeps bytes 0x80 and above from being trimmed; as signed chars they would
// be negative and so below the blank.
bool IsTrimmed(char c) { return static_cast<uint8_t>(c) <= ' '; }

} // namespace

std::string LowerCaseAscii(std::string_view text)
{
    std::string out(text);
    for (char& c : out)
        c = LowerAscii(c);
    return out;
}

std::string UpperCaseAscii(std::string_view text)
{
    std::string out(text);
    for (char& c : out)
        c = UpperAscii(c);
    return out;
}

bool SameTextAscii(std::string_view a, std::string_view b)
{
    // Texts of different lengths never match; otherwise each byte is compared with its partner, so
    // "Md5" matches "MD5".
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (LowerAscii(a[i]) != LowerAscii(b[i]))
            return false;
    return true;
}

std::string TrimAscii(std::string_view text)
{
    size_t first = 0;
    size_t last = text.size();
    while (first < last && IsTrimmed(text[first]))
        ++first;
    // Stopping at first means an all-blank text gives an empty string.
    while (last > first && IsTrimmed(text[last - 1]))
        --last;
    return std::string(text.substr(first, last - first));
}
