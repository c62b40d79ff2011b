// Rules of the main window's handlers that need no window.
#pragma once

#include "platform/Exception.h"

#include <cstddef>
#include <cstdint>
#include <string>

// The compare verdict: both fields trimmed, ASCII case ignored.
bool SameDigest(const std::string& computed, const std::string& expected);

// The first `count` characters (code points) of a UTF-8 text.
std::string FirstCharacters(const std::string& text, int32_t count);

// Every byte outside A-Z, a-z, 0-9 and "-._~" as %XX.
std::string PercentEncode(const std::string& text);

// The virus-scan page of a digest: the service's latest-scan page with the
// field's text (untrimmed) percent-encoded, so the text can add nothing but
// the digest path to the address.
inline constexpr const char* kVirusScanBase = "https://www.virustotal.com";
std::string VirusScanAddress(const std::string& digestText);

// The longest address Windows hands on as a web address.
inline constexpr size_t kMaxUrlLength = 2048;
class EVirusScanAddressError : public Exception {
public:
    using Exception::Exception;
};
inline constexpr const char* SVirusScanAddressTooLong =
    "The virus-scan address would be %u characters long, more than the %u a web address may have; nothing was opened.";
// What the virus-scan button opens for the result field's text: "" (nothing)
// for an empty text or one made only of dots ("." and ".." would lead from
// the digest's page to the site itself); raises EVirusScanAddressError for an
// address longer than kMaxUrlLength. No digest comes near either.
std::string VirusScanTarget(const std::string& digestText);
