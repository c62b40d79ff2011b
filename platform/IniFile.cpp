#include "platform/IniFile.h"

#include "platform/AsciiText.h"
#include "platform/FileStream.h"
#include "platform/FileSystem.h"
#include "platform/Format.h"

#include <charconv>

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

std::string ReadWholeFile(const std::string& fileName)
{
    std::string content;
    try {
        TFileStream stream(fileName, fmOpenRead | fmShareDenyWrite);
        char buffer[65536];
        for (int32_t n; (n = stream.Read(buffer, sizeof buffer)) > 0;)
            content.append(buffer, static_cast<size_t>(n));
    } catch (const EStreamError&) {
        content.clear();
    }
    return content;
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
    std::string_view content;
    const std::string text = ReadWholeFile(fileName_);
    content = text;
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
    try {
        TFileStream stream(fileName_, fmCreate);
        stream.WriteBuffer(content.data(), static_cast<int32_t>(content.size()));
    } catch (const EStreamError&) {
        throw EIniFileException(Format(SIniFileWriteError, {fileName_}));
    }
}
