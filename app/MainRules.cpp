/*
 * Implements the main window's compare, text-cutting and virus-scan rules. VirusScanTarget builds
 * on VirusScanAddress, which percent-encodes the text through PercentEncode before the length
 * check runs.
 */
#include "app/MainRules.h"

#include "platform/AsciiText.h"
#include "platform/Format.h"

bool SameDigest(const std::string& computed, const std::string& expected)
{
    return SameTextAscii(TrimAscii(computed), TrimAscii(expected));
}

std::string FirstCharacters(const std::string& text, int32_t count)
{
    size_t end = 0;
    // Example: "aé" plus more, with é stored as the bytes C3 A9, and count 2. The first step takes
    // "a"; the second takes C3 and then swallows A9, so the result is the three bytes "aé". A
    // count of 0 or less gives "".
    for (int32_t taken = 0; end < text.size() && taken < count; ++taken) {
        ++end;
        // Continuation bytes belong to the character before them.
        while (end < text.size() && (static_cast<uint8_t>(text[end]) & 0xC0) == 0x80)
            ++end;
    }
    return text.substr(0, end);
}

std::string PercentEncode(const std::string& text)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (const char c : text) {
        const auto byte = static_cast<uint8_t>(c);
        const bool unreserved = (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
                                (byte >= '0' && byte <= '9') || byte == '-' || byte == '.' || byte == '_' ||
                                byte == '~';
        if (unreserved) {
            out += c;
        } else {
            out += '%';
            // The high nibble comes first: a blank (0x20) becomes "%20" and the byte 0xC3 becomes
            // "%C3".
            out += kHex[byte >> 4];
            out += kHex[byte & 15];
        }
    }
    return out;
}

std::string VirusScanAddress(const std::string& digestText)
{
    return std::string(kVirusScanBase) + "/latest-scan/" + PercentEncode(digestText);
}

std::string VirusScanTarget(const std::string& digestText)
{
    // find_first_not_of also gives npos for the empty text, so this single test covers both cases.
    if (digestText.find_first_not_of('.') == std::string::npos)
        return std::string();
    const std::string address = VirusScanAddress(digestText);
    // The length is measured after encoding, so each encoded byte counts as three characters.
    if (address.size() > kMaxUrlLength)
        throw EVirusScanAddressError(Format(
            SVirusScanAddressTooLong, {static_cast<uint64_t>(address.size()), static_cast<uint64_t>(kMaxUrlLength)}));
    return address;
}
