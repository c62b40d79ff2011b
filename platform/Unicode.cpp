/*
 * Converts between UTF-8 (or WTF-8) and UTF-16, and measures UTF-8 text, on top of one decoder and
 * one encoder kept in the anonymous namespace. DecodeUtf8 reads one code point at a time, and
 * DecodeToUtf16 splits those above U+FFFF into surrogate pairs. EncodeUtf16 joins valid pairs back
 * together, and AppendUtf8 writes each code point. The keepSurrogates flag is the only difference
 * between the UTF and WTF forms: with it a lone surrogate passes through, and without it the
 * surrogate becomes U+FFFD. The two atomic code-page settings are only stored and loaded by their
 * accessors; the conversions never read them.
 */
#include "platform/Unicode.h"

#include <atomic>
#include <cstring>

namespace {

constexpr char32_t kReplacement = 0xFFFD;

bool IsSurrogate(char32_t cp) { return cp >= 0xD800 && cp <= 0xDFFF; }

// Reads one code point from `text` at `i`, advancing `i`. With
// `keepSurrogates` (WTF-8) an encoded surrogate is taken as it stands.
char32_t DecodeUtf8(std::string_view text, size_t& i, bool keepSurrogates)
{
    const auto byte = [&](size_t k) { return static_cast<uint8_t>(text[k]); };
    // The index moves past the lead byte before the lead byte is checked. A byte that cannot start
    // a sequence, such as a stray continuation byte 0x80..0xBF or a byte of 0xF8 or above,
    // therefore costs exactly one U+FFFD.
    const uint8_t lead = byte(i++);
    if (lead < 0x80)
        return lead;
    int32_t extra;
    char32_t cp;
    char32_t min;
    // Example: the lead byte 0xE2 gives 0xE2 & 0xF0 = 0xE0, so extra is 2 and the payload starts
    // as 0x2. Two continuation bytes must follow.
    if ((lead & 0xE0) == 0xC0) {
        extra = 1, cp = lead & 0x1F, min = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2, cp = lead & 0x0F, min = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3, cp = lead & 0x07, min = 0x10000;
    } else {
        return kReplacement;
    }
    for (int32_t k = 0; k < extra; ++k) {
        if (i >= text.size() || (byte(i) & 0xC0) != 0x80)
            return kReplacement; // the byte that broke the sequence starts the next one
        cp = (cp << 6) | (byte(i++) & 0x3F);
    }
    // The min bound rejects overlong forms; for example, C0 80 decodes to 0, which is below 0x80.
    // F4 90 80 80 decodes above 0x10FFFF and is rejected too. ED A0 80 is the surrogate 0xD800 and
    // is kept only for WTF-8.
    if (cp < min || cp > 0x10FFFF || (IsSurrogate(cp) && !keepSurrogates))
        return kReplacement;
    return cp;
}

// Follows the same thresholds as AppendUtf8, so MeasureUtf8 counts exactly the bytes that encoding
// would write. The replacement U+FFFD counts as 3.
size_t Utf8Length(char32_t cp)
{
    if (cp < 0x80)
        return 1;
    if (cp < 0x800)
        return 2;
    return cp < 0x10000 ? 3 : 4;
}

// Callers pass at most 0x10FFFF. A surrogate code point falls in the three-byte branch, which is
// the WTF-8 form.
void AppendUtf8(std::string& out, char32_t cp)
{
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

std::atomic<int32_t> defaultCodePage{CP_UTF8_CODEPAGE};
std::atomic<int32_t> fileSystemCodePage{CP_UTF8_CODEPAGE};

std::u16string DecodeToUtf16(std::string_view text, bool keepSurrogates)
{
    std::u16string out;
    // Reserving one unit per input byte is always enough: a code point of n bytes yields at most n
    // units, and four bytes yield two.
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        const char32_t cp = DecodeUtf8(text, i, keepSurrogates);
        if (cp >= 0x10000) {
            // Example: U+1F600 minus 0x10000 is 0xF600. Shifting right by 10 gives 0x3D, so the
            // high unit is 0xD83D; the low 10 bits give 0x200, so the low unit is 0xDE00.
            out += static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10));
            out += static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF));
        } else {
            out += static_cast<char16_t>(cp);
        }
    }
    return out;
}

std::string EncodeUtf16(std::u16string_view text, bool keepSurrogates)
{
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        char32_t cp = text[i];
        // A pair is joined only when a high surrogate is followed by a low one. For example, D83D
        // DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. A low surrogate that comes first,
        // or a high one at the end, counts as unpaired.
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        } else if (IsSurrogate(cp) && !keepSurrogates) {
            cp = kReplacement;
        }
        AppendUtf8(out, cp);
    }
    return out;
}

} // namespace

std::u16string Utf8ToUtf16(std::string_view text) { return DecodeToUtf16(text, false); }

// Decodes as Utf8ToUtf16 does, without keeping surrogates. Each malformed sequence therefore
// counts as one character, one unit and three bytes.
TDecodedSizes MeasureUtf8(std::string_view text)
{
    TDecodedSizes sizes;
    for (size_t i = 0; i < text.size();) {
        // Runs of ASCII, eight bytes at a time: one character, one unit and
        // one byte each.
        uint64_t eight;
        if (text.size() - i >= sizeof eight) {
            // memcpy into a local avoids an unaligned 64-bit load. When no byte has its high bit
            // set, all eight bytes are ASCII.
            std::memcpy(&eight, text.data() + i, sizeof eight);
            if ((eight & 0x8080808080808080) == 0) {
                sizes.characters += sizeof eight;
                sizes.utf16Units += sizeof eight;
                sizes.utf8Bytes += sizeof eight;
                i += sizeof eight;
                continue;
            }
        }
        const char32_t cp = DecodeUtf8(text, i, false);
        ++sizes.characters;
        sizes.utf16Units += cp >= 0x10000 ? 2 : 1;
        sizes.utf8Bytes += Utf8Length(cp);
    }
    return sizes;
}

std::string Utf16ToUtf8(std::u16string_view text) { return EncodeUtf16(text, false); }

std::u16string Wtf8ToUtf16(std::string_view text) { return DecodeToUtf16(text, true); }

std::string Utf16ToWtf8(std::u16string_view text) { return EncodeUtf16(text, true); }

#ifdef _WIN32
std::wstring Utf8ToWide(std::string_view text)
{
    // Windows' wchar_t is 16 bits wide, so each UTF-16 unit copies into exactly one wchar_t.
    const std::u16string u16 = Wtf8ToUtf16(text);
    return std::wstring(u16.begin(), u16.end());
}

std::string WideToUtf8(std::wstring_view text) { return Utf16ToWtf8(std::u16string(text.begin(), text.end())); }
#endif

// The atomics let one thread set a code page and others read it without a lock.
int32_t DefaultSystemCodePage() { return defaultCodePage.load(); }
void SetDefaultSystemCodePage(int32_t codePage) { defaultCodePage.store(codePage); }
int32_t FileSystemCodePage() { return fileSystemCodePage.load(); }
void SetFileSystemCodePage(int32_t codePage) { fileSystemCodePage.store(codePage); }
