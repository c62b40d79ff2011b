#include "platform/IniFile.h"

#include "platform/AsciiText.h"
#include "platform/FileStream.h"
#include "platform/FileSystem.h"
#include "platform/Format.h"
#include "platform/Unicode.h"

#include <charconv>
#include <chrono>
#include <cstdio>
#include <memory>

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16LittleEndianMark = "\xFF\xFE";

// The file's bytes; a missing file has none. Any other failure (a file
// another program holds, one the user may not read) raises: reading it as
// empty would let the next write replace everything in it.
std::string ReadWholeFile(const std::string& fileName)
{
    std::unique_ptr<TFileStream> stream;
    try {
        stream = std::make_unique<TFileStream>(fileName, fmOpenRead | fmShareDenyWrite);
    } catch (const EFOpenError&) {
        if (FileIsMissing(fileName))
            return std::string();
        throw;
    }
    std::string content;
    char buffer[65536];
    for (int32_t n; (n = stream->Read(buffer, sizeof buffer)) > 0;)
        content.append(buffer, static_cast<size_t>(n));
    return content;
}

// The text of UTF-16LE bytes (after their mark) as UTF-8.
std::string Utf16LittleEndianText(std::string_view bytes)
{
    std::u16string units(bytes.size() / 2, u'\0');
    for (size_t i = 0; i < units.size(); ++i)
        units[i] =
            static_cast<char16_t>(static_cast<uint8_t>(bytes[2 * i]) | (static_cast<uint8_t>(bytes[2 * i + 1]) << 8));
    return Utf16ToUtf8(units);
}

// A name beside `fileName` that no other writer uses at the same time.
std::string TemporaryNameBeside(const std::string& fileName)
{
    static uint32_t counter = 0;
    const auto ticks = static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    char suffix[40];
    std::snprintf(suffix, sizeof suffix, ".%016llx%04x.tmp", static_cast<unsigned long long>(ticks),
                  static_cast<unsigned>(++counter & 0xFFFF));
    return fileName + suffix;
}

std::vector<std::string> SplitLines(std::string_view text)
{
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        lines.emplace_back(line);
        start = end + 1;
    }
    return lines;
}

// The name of a "[name]" line, or false when the line is no section header.
bool SectionHeader(const std::string& line, std::string& name)
{
    const std::string trimmed = TrimAscii(line);
    if (trimmed.size() < 2 || trimmed.front() != '[')
        return false;
    const size_t close = trimmed.find(']');
    if (close == std::string::npos)
        return false;
    name = TrimAscii(std::string_view(trimmed).substr(1, close - 1));
    return true;
}

bool KeyLine(const std::string& line, std::string& key, std::string& value)
{
    const std::string trimmed = TrimAscii(line);
    if (trimmed.empty() || trimmed.front() == ';')
        return false;
    const size_t equals = trimmed.find('=');
    if (equals == std::string::npos)
        return false;
    key = TrimAscii(std::string_view(trimmed).substr(0, equals));
    value = TrimAscii(std::string_view(trimmed).substr(equals + 1));
    return true;
}

std::string Unquoted(const std::string& value)
{
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        return value.substr(1, value.size() - 2);
    return value;
}

// Built by appending: GCC 12 warns falsely about operator+ chains here.
std::string KeyValueLine(std::string_view key, std::string_view value)
{
    std::string line(key);
    line.append(1, '=').append(value);
    return line;
}

std::string FolderOf(const std::string& fileName)
{
    const size_t cut = fileName.find_last_of("\\/");
    return cut == std::string::npos ? std::string() : fileName.substr(0, cut);
}

} // namespace

TIniFile::TIniFile(std::string fileName) : fileName_(std::move(fileName))
{
    std::string text = ReadWholeFile(fileName_);
    // Windows editors save "Unicode" as UTF-16LE with its mark; it is read as
    // such and written back as UTF-8 with the UTF-8 mark.
    if (std::string_view(text).starts_with(kUtf16LittleEndianMark))
        text = std::string(kByteOrderMark) + Utf16LittleEndianText(std::string_view(text).substr(2));
    std::string_view content = text;
    if (content.starts_with(kByteOrderMark)) {
        byteOrderMark_ = true;
        content.remove_prefix(kByteOrderMark.size());
    }
    lines_ = SplitLines(content);
}

TIniFile::Found TIniFile::Find(std::string_view section, std::string_view key) const
{
    Found found;
    bool inSection = false;
    std::string name, lineKey, value;
    for (size_t i = 0; i < lines_.size(); ++i) {
        if (SectionHeader(lines_[i], name)) {
            if (inSection)
                return found;
            inSection = SameTextAscii(name, section);
            if (inSection) {
                found.sectionFound = true;
                found.sectionEnd = i + 1;
            }
            continue;
        }
        if (!inSection || !KeyLine(lines_[i], lineKey, value))
            continue;
        found.sectionEnd = i + 1;
        if (SameTextAscii(lineKey, key)) {
            found.keyFound = true;
            found.keyLine = i;
            return found;
        }
    }
    return found;
}

std::string TIniFile::ReadString(std::string_view section, std::string_view key, std::string_view defaultValue) const
{
    const Found found = Find(section, key);
    if (!found.keyFound)
        return std::string(defaultValue);
    std::string lineKey, value;
    KeyLine(lines_[found.keyLine], lineKey, value);
    return Unquoted(value);
}

int32_t TIniFile::ReadInteger(std::string_view section, std::string_view key, int32_t defaultValue) const
{
    const std::string text = ReadString(section, key, "");
    std::string_view digits = text;
    if (digits.starts_with('+'))
        digits.remove_prefix(1);
    int32_t value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (digits.empty() || error != std::errc() || end != digits.data() + digits.size())
        return defaultValue;
    return value;
}

bool TIniFile::ReadBool(std::string_view section, std::string_view key, bool defaultValue) const
{
    return ReadInteger(section, key, defaultValue ? 1 : 0) != 0;
}

void TIniFile::WriteString(std::string_view section, std::string_view key, std::string_view value)
{
    const Found found = Find(section, key);
    std::string line = KeyValueLine(key, value);
    if (found.keyFound) {
        std::string lineKey, old;
        KeyLine(lines_[found.keyLine], lineKey, old);
        lines_[found.keyLine] = KeyValueLine(lineKey, value);
    } else if (found.sectionFound) {
        lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(found.sectionEnd), line);
    } else {
        if (!lines_.empty() && !TrimAscii(lines_.back()).empty())
            lines_.emplace_back();
        std::string header(1, '[');
        header.append(section).append(1, ']');
        lines_.push_back(std::move(header));
        lines_.push_back(line);
    }
    Save();
}

void TIniFile::WriteInteger(std::string_view section, std::string_view key, int32_t value)
{
    WriteString(section, key, std::to_string(value));
}

void TIniFile::WriteBool(std::string_view section, std::string_view key, bool value)
{
    WriteString(section, key, value ? "1" : "0");
}

void TIniFile::Save() const
{
    const std::string folder = FolderOf(fileName_);
    if (!folder.empty() && !ForceDirectories(folder))
        throw EIniFileException(Format(SIniFileWriteError, {fileName_}));
    std::string content = byteOrderMark_ ? std::string(kByteOrderMark) : std::string();
    for (const std::string& line : lines_)
        content.append(line).append("\r\n");
    // The new text goes to a file of its own first, which then takes the old
    // file's place: a full disk or a crash leaves the old file whole.
    const std::string temporary = TemporaryNameBeside(fileName_);
    try {
        TFileStream stream(temporary, fmCreate);
        stream.WriteBuffer(content.data(), static_cast<int32_t>(content.size()));
        stream.FlushToDisk();
    } catch (const EStreamError&) {
        RemoveFile(temporary);
        throw EIniFileException(Format(SIniFileWriteError, {fileName_}));
    }
    if (!MoveFileOver(temporary, fileName_)) {
        RemoveFile(temporary);
        throw EIniFileException(Format(SIniFileWriteError, {fileName_}));
    }
}
