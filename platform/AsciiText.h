// Text functions that treat only the ASCII letters as letters: the program's
// keys, captions and digests are compared and cased this way whatever the
// user's locale.
#pragma once

#include <string>
#include <string_view>

std::string LowerCaseAscii(std::string_view text);
std::string UpperCaseAscii(std::string_view text);
bool SameTextAscii(std::string_view a, std::string_view b);
// Removes every character up to the blank (controls included) at both ends.
std::string TrimAscii(std::string_view text);

// The folder separator of the system the program runs on.
#ifdef _WIN32
inline constexpr char PathDelim = '\\';
#else
inline constexpr char PathDelim = '/';
#endif
