// The ini-file reader and writer of the settings and language files: UTF-8
// text (a byte-order mark is accepted) or UTF-16 with its mark (either byte
// order), "[Section]" headers and "key=value" lines, sections and keys
// compared ignoring ASCII case, a value enclosed in matching quotes read
// without them. The file is read once when the object is created; every
// write puts the whole file (as UTF-8) on disk before it returns and creates
// missing folders. Lines it does not touch stay as they were.
//
// A write goes to a new file beside the file (beside the target of a
// symbolic link), which then takes the old one's place in one step and
// keeps its attributes. A file with a second name (a hard link), or one in
// a folder that takes no new files, is written in place instead, and only
// once the file has room for the new text. A read-only file is not written,
// nor is anything when the disk is full: the old file stays whole. Another
// program that has the file open for a moment is waited for, up to a
// second. Temporary files that killed writes left beside the file are
// removed by a later write.
#pragma once

#include "platform/Exception.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class EIniFileException : public Exception {
public:
    using Exception::Exception;
};

inline constexpr const char* SIniFileWriteError = "Unable to write to %s";
// The same with the reason, where it is known: the system's text for it.
inline constexpr const char* SIniFileWriteErrorEx = "Unable to write to %s. %s";
// The reason a file that is no text this reader knows cannot be read.
inline constexpr const char* SIniFileNotText = "The file holds NUL bytes but no UTF-16 byte-order mark.";

class TIniFile {
public:
    // A missing file reads as empty: every read yields its default. A file
    // that exists but cannot be read raises the file stream's error
    // (EFOpenError, EReadError), so nothing is ever written over it; so does
    // one holding NUL bytes without a UTF-16 mark (EReadError).
    explicit TIniFile(std::string fileName);

    const std::string& FileName() const { return fileName_; }

    std::string ReadString(std::string_view section, std::string_view key, std::string_view defaultValue) const;
    // A value that is no decimal 32-bit integer yields the default.
    int32_t ReadInteger(std::string_view section, std::string_view key, int32_t defaultValue) const;
    bool ReadBool(std::string_view section, std::string_view key, bool defaultValue) const;

    // Raise EIniFileException when the file or its folder cannot be written,
    // or the file is read-only (SIniFileWriteErrorEx, with the reason).
    void WriteString(std::string_view section, std::string_view key, std::string_view value);
    void WriteInteger(std::string_view section, std::string_view key, int32_t value);
    // Written as "1" and "0".
    void WriteBool(std::string_view section, std::string_view key, bool value);

private:
    struct Found {
        bool sectionFound = false;
        size_t sectionEnd = 0; // the line after the section's last key line
        bool keyFound = false;
        size_t keyLine = 0;
    };
    Found Find(std::string_view section, std::string_view key) const;
    void Save() const;

    std::string fileName_;
    std::vector<std::string> lines_;
    bool byteOrderMark_ = false;
};
