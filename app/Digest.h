// The digest text of one list entry for a file, and how long it took.
#pragma once

#include <cstdint>
#include <string>

// The lower-case hexadecimal digest of `fileName` for list entry `index`:
// through the entry's hash object, or the application's own CRC for the two
// CRC entries. Empty for an index outside the list and for an entry whose
// algorithm is not part of the program. Errors of the file pass through; a
// device or a pipe raises EFOpenError with SNotRegularFile.
std::string DigestText(int32_t index, const std::string& fileName);

// A calculation's duration: "999 ms" up to a second, else minutes and
// seconds, the seconds rounded half to even ("1:5 min/sec").
std::string MillisecondsToText(int32_t milliseconds);

// A file size with a binary prefix and two decimals ("1.50 KiB"), with the
// given decimal separator, or with the user's when none is given.
std::string FileSizeToText(int64_t size);
std::string FileSizeToText(int64_t size, const std::string& decimalSeparator);

// The file line of the main window: "File: " + the name without its folder + " " + the size.
std::string FileLineText(const std::string& fileName, int64_t size);

// The size of a file, asked through an open that reads only and lets every
// other opener do anything; raises the stream error when it cannot be opened.
int64_t ProbeFileSize(const std::string& fileName);
