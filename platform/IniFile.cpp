#include "platform/IniFile.h"

#include "platform/AsciiText.h"
#include "platform/FileStream.h"
#include "platform/FileSystem.h"
#include "platform/FolderEntries.h"
#include "platform/Format.h"
#include "platform/Unicode.h"

#include <atomic>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <thread>

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16LittleEndianMark = "\xFF\xFE";
constexpr std::string_view kUtf16BigEndianMark = "\xFE\xFF";

// Another program that has the file open for a moment (a second copy of
// this program closing at the same time, a virus scanner, an indexer) makes
// Windows refuse an open or a replace; it is tried again for a while.
constexpr auto kRetryFor = std::chrono::milliseconds(1000);
constexpr auto kRetryStep = std::chrono::milliseconds(50);

// Temporary files of a write that was killed half-way are removed by a
// later write once they are this old; a younger one may be another copy's
// write under way.
constexpr int64_t kStaleAfterSeconds = 10 * 60;

// Tries `attempt` until it is no longer busy or the time is up.
TFileWrite Retried(const std::function<TFileWrite()>& attempt)
{
    const auto giveUp = std::chrono::steady_clock::now() + kRetryFor;
    for (;;) {
        const TFileWrite outcome = attempt();
        if (outcome != TFileWrite::busy || std::chrono::steady_clock::now() >= giveUp)
            return outcome;
        std::this_thread::sleep_for(kRetryStep);
    }
}

// The reader lets others read, and lets another copy's write replace the
// file meanwhile; a writer of the file itself waits until it is done.
std::unique_ptr<TFileStream> OpenForReading(const std::string& fileName)
{
    const auto giveUp = std::chrono::steady_clock::now() + kRetryFor;
    for (;;) {
        try {
            return std::make_unique<TFileStream>(fileName, fmOpenRead | fmShareDenyWriteAllowDelete);
        } catch (const EFOpenError&) {
            if (FileIsMissing(fileName) || std::chrono::steady_clock::now() >= giveUp)
                throw;
        }
        std::this_thread::sleep_for(kRetryStep);
    }
}

// The file's bytes; a missing file has none. Any other failure (a file
// another program holds, one the user may not read) raises: reading it as
// empty would let the next write replace everything in it.
std::string ReadWholeFile(const std::string& fileName)
{
    std::unique_ptr<TFileStream> stream;
    try {
        stream = OpenForReading(fileName);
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

// The text of UTF-16 bytes (after their mark) as UTF-8.
std::string Utf16Text(std::string_view bytes, bool bigEndian)
{
    std::u16string units(bytes.size() / 2, u'\0');
    for (size_t i = 0; i < units.size(); ++i) {
        const auto first = static_cast<uint8_t>(bytes[2 * i]);
        const auto second = static_cast<uint8_t>(bytes[2 * i + 1]);
        units[i] = static_cast<char16_t>(bigEndian ? (first << 8) | second : first | (second << 8));
    }
    return Utf16ToUtf8(units);
}

// The file's text as UTF-8, with the UTF-8 mark when it had a mark of any
// kind. Windows editors save "Unicode" as UTF-16 with its mark; such a file
// is read as such (and written back as UTF-8). Text holding NUL bytes is
// no text this reader knows (UTF-16 without its mark, a binary file):
// reading it as UTF-8 would give garbage that the next write keeps.
std::string TextOf(const std::string& fileName, std::string bytes)
{
    const std::string_view view = bytes;
    if (view.starts_with(kUtf16LittleEndianMark) || view.starts_with(kUtf16BigEndianMark))
        return std::string(kByteOrderMark) + Utf16Text(view.substr(2), view.starts_with(kUtf16BigEndianMark));
    if (view.find('\0') != std::string_view::npos)
        throw EReadError(Format(SReadErrorEx, {fileName, SIniFileNotText}));
    return bytes;
}

// The name of this write's temporary file beside `fileName`, one that no
// other writer uses at the same time: `fileName` + "." + 20 hexadecimal
// digits + ".tmp".
std::string TemporaryNameBeside(const std::string& fileName)
{
    // Atomic: writers on several threads of one process each take a number of their own.
    static std::atomic<uint32_t> counter{0};
    const auto ticks = static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    char suffix[40];
    std::snprintf(suffix, sizeof suffix, ".%016llx%04x.tmp", static_cast<unsigned long long>(ticks),
                  static_cast<unsigned>(++counter & 0xFFFF));
    return fileName + suffix;
}

// True when `name` is one of TemporaryNameBeside's names for `baseName`.
bool IsTemporaryNameOf(std::string_view name, std::string_view baseName)
{
    constexpr size_t kDigits = 20;
    constexpr std::string_view kTail = ".tmp";
    if (name.size() != baseName.size() + 1 + kDigits + kTail.size() ||
        !SameTextAscii(name.substr(0, baseName.size()), baseName) || name[baseName.size()] != '.' ||
        !SameTextAscii(name.substr(name.size() - kTail.size()), kTail))
        return false;
    const std::string_view digits = name.substr(baseName.size() + 1, kDigits);
    return digits.find_first_not_of("0123456789abcdefABCDEF") == std::string_view::npos;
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

std::string NameOf(const std::string& fileName)
{
    const size_t cut = fileName.find_last_of("\\/");
    return cut == std::string::npos ? fileName : fileName.substr(cut + 1);
}

// What the killed writes of this file left beside it, once old enough.
void RemoveStaleTemporaries(const std::string& fileName)
{
    const std::string folder = FolderOf(fileName);
    const std::string baseName = NameOf(fileName);
    const std::string prefix = folder.empty() ? std::string() : folder + fileName[folder.size()];
    for (const TFolderEntry& entry : FindFolderEntries(folder.empty() ? "." : folder, baseName + ".*.tmp")) {
        const std::string path = prefix + entry.name;
        if ((entry.attributes & faDirectory) == 0 && IsTemporaryNameOf(entry.name, baseName) &&
            SecondsSinceWritten(path) >= kStaleAfterSeconds)
            RemoveFile(path);
    }
}

// Puts `content` into the file `facts` tell of; false when it cannot.
bool PutContent(const TFileFacts& facts, const std::string& content)
{
    const std::string& target = facts.resolvedName;
    const auto inPlace = [&] { return OverwriteFile(target, content); };
    // A new file in the place of one with a second name would leave that
    // name with the old data; this one is written where it is.
    if (facts.exists && facts.keepInPlace)
        return Retried(inPlace) == TFileWrite::done;
    // The new text goes to a file of its own first, which then takes the old
    // file's place: a full disk or a crash leaves the old file whole.
    const std::string temporary = TemporaryNameBeside(target);
    try {
        TFileStream stream(temporary, fmCreate);
        stream.WriteBuffer(content.data(), static_cast<int64_t>(content.size()));
        stream.FlushToDisk();
    } catch (const EFCreateError& e) {
        // A folder that takes no new files (a locked-down program folder)
        // may still let its settings file be written. A full disk may not:
        // the file stays as it is.
        return facts.exists && IsFolderRefusal(e.SystemError()) && Retried(inPlace) == TFileWrite::done;
    } catch (const EStreamError&) {
        RemoveFile(temporary);
        return false;
    }
    if (Retried([&] { return ReplaceFileWith(target, temporary); }) == TFileWrite::done)
        return true;
    RemoveFile(temporary);
    return false;
}

} // namespace

TIniFile::TIniFile(std::string fileName) : fileName_(std::move(fileName))
{
    const std::string text = TextOf(fileName_, ReadWholeFile(fileName_));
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
    TFileFacts facts;
    if (!QueryFileFacts(fileName_, facts))
        throw EIniFileException(Format(SIniFileWriteError, {fileName_}));
    // A read-only file is the user's word that it stays as it is.
    if (facts.readOnly)
        throw EIniFileException(Format(SIniFileWriteErrorEx, {fileName_, SystemErrorMessage(facts.readOnlyError)}));
    if (!PutContent(facts, content))
        throw EIniFileException(Format(SIniFileWriteError, {fileName_}));
    RemoveStaleTemporaries(facts.resolvedName);
}
