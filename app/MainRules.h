// Rules of the main window's handlers that need no window.
#pragma once

#include <cstdint>
#include <span>
#include <string>

// The list entry a caption selects: the first whose caption equals it
// ignoring ASCII case (blanks count), -1 when none does.
int32_t IndexOfCaption(std::span<const std::string> captions, const std::string& text);

// Whether a stored list index is taken: -1 (nothing) up to count - 1.
bool IsValidItemIndex(int32_t index, int32_t count);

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
