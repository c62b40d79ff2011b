// UTF-8 inside the program, UTF-16 at the Windows API boundary.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Decodes UTF-8; every malformed sequence becomes U+FFFD.
std::u16string Utf8ToUtf16(std::string_view text);
// Encodes UTF-16; an unpaired surrogate becomes U+FFFD.
std::string Utf16ToUtf8(std::u16string_view text);

// The sizes of `text` decoded as Utf8ToUtf16 decodes it, measured without
// converting it: its characters, its UTF-16 code units, and its bytes as
// well-formed UTF-8 (Utf16ToUtf8(Utf8ToUtf16(text)).size()).
struct TDecodedSizes {
    size_t characters = 0;
    size_t utf16Units = 0;
    size_t utf8Bytes = 0;
};
TDecodedSizes MeasureUtf8(std::string_view text);

// WTF-8: UTF-8 that also carries an unpaired surrogate, as the three bytes
// its code point would take, so that every UTF-16 string round-trips. File
// names on Windows may hold such surrogates; well-formed text is the same
// in both forms.
std::string Utf16ToWtf8(std::u16string_view text);
std::u16string Wtf8ToUtf16(std::string_view text);

#ifdef _WIN32
// The conversions at the Windows API boundary, lossless both ways (WTF-8):
// a name Windows can hold comes back to the API as it was.
std::wstring Utf8ToWide(std::string_view text);
std::string WideToUtf8(std::wstring_view text);
#endif

// The code pages the runtime uses for 8-bit strings and for file names.
// 65001 is UTF-8; the hash library's start-up step selects it for both.
inline constexpr int32_t CP_UTF8_CODEPAGE = 65001;
int32_t DefaultSystemCodePage();
void SetDefaultSystemCodePage(int32_t codePage);
int32_t FileSystemCodePage();
void SetFileSystemCodePage(int32_t codePage);
