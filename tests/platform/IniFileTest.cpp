#include "platform/IniFile.h"
#include "platform/AsciiText.h"
#include "platform/Exception.h"
#include "platform/FileStream.h"
#include "platform/FileSystem.h"
#include "platform/Format.h"
#include "support/ExpectRaises.h"
#include "support/HolderProcess.h"
#include "support/TestData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <thread>

#ifdef _WIN32
#include "platform/Unicode.h"
#include "platform/win/WinApi.h"

#include <aclapi.h>
#else
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <linux/fs.h>
#include <spawn.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace {

void WriteText(const std::string& file, const std::string& text)
{
    std::ofstream(PathFromUtf8(file), std::ios::binary) << text;
}

std::string ReadText(const std::string& file)
{
    std::ifstream in(PathFromUtf8(file), std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::vector<std::string> FolderNames(const std::filesystem::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(PathToUtf8(entry.path().filename()));
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<std::string> FolderNames(const TempFolder& folder) { return FolderNames(folder.Path()); }

// Whether two file contents are the same; where not, their sizes and the
// first bytes that differ (not the whole of a large file).
::testing::AssertionResult SameBytes(const std::string& actual, const std::string& expected)
{
    if (actual == expected)
        return ::testing::AssertionSuccess();
    const size_t at = static_cast<size_t>(
        std::mismatch(actual.begin(), actual.begin() + std::min(actual.size(), expected.size()), expected.begin())
            .first -
        actual.begin());
    return ::testing::AssertionFailure() << actual.size() << " bytes, not " << expected.size() << "; from byte " << at
                                         << " \"" << actual.substr(at, 24) << "\", not \"" << expected.substr(at, 24)
                                         << "\"";
}

// What tells one file from another on its volume (the file index, the inode).
uint64_t FileIdentity(const std::string& file)
{
#ifdef _WIN32
    const HANDLE handle =
        CreateFileW(PathFromUtf8(file).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                    OPEN_EXISTING, 0, nullptr);
    BY_HANDLE_FILE_INFORMATION info{};
    const bool known = handle != INVALID_HANDLE_VALUE && GetFileInformationByHandle(handle, &info);
    if (handle != INVALID_HANDLE_VALUE)
        CloseHandle(handle);
    EXPECT_TRUE(known) << file;
    return (uint64_t{info.nFileIndexHigh} << 32) | info.nFileIndexLow;
#else
    struct stat info {};
    EXPECT_EQ(::stat(file.c_str(), &info), 0) << file;
    return static_cast<uint64_t>(info.st_ino);
#endif
}

// Sets or clears the read-only attribute (on POSIX: every write permission).
void MakeReadOnly(const std::string& file, bool readOnly)
{
#ifdef _WIN32
    ASSERT_TRUE(
        SetFileAttributesW(PathFromUtf8(file).c_str(), readOnly ? FILE_ATTRIBUTE_READONLY : FILE_ATTRIBUTE_NORMAL));
#else
    ASSERT_EQ(::chmod(file.c_str(), readOnly ? 0444 : 0644), 0);
#endif
}

#ifdef _WIN32
// Under wine the Unix path of a file; empty elsewhere.
std::string UnixPathOf(const std::string& file)
{
    using ToUnix = char*(CDECL*)(const wchar_t*);
    const auto toUnix = reinterpret_cast<ToUnix>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
    char* path = toUnix ? toUnix(PathFromUtf8(file).c_str()) : nullptr;
    if (path == nullptr)
        return std::string();
    std::string unixPath = path;
    HeapFree(GetProcessHeap(), 0, path);
    return unixPath;
}

// Wine starts Unix programs too: the tests call on Unix tools for what wine
// itself does not do. Wine gives no handle to wait on for such a process, so
// the caller's `done` tells when it has had its effect. False when the tool
// did not start or had no effect within 10 s.
bool RunUnixTool(const std::string& tool, const std::vector<std::string>& arguments, const std::function<bool()>& done)
{
    std::wstring command = L"Z:" + Utf8ToWide(tool);
    std::replace(command.begin(), command.end(), L'/', L'\\');
    for (const std::string& argument : arguments)
        command += L" \"" + Utf8ToWide(argument) + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
        return false;
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    for (int32_t i = 0; i < 400 && !done(); ++i)
        Sleep(25);
    return done();
}
#else
uint32_t FileMode(const std::string& file)
{
    struct stat info {};
    EXPECT_EQ(::stat(file.c_str(), &info), 0) << file;
    return static_cast<uint32_t>(info.st_mode & 07777);
}
#endif

// A symbolic link at `link` to `target`; false where the system makes none.
bool MakeSymbolicLink(const std::string& link, const std::string& target)
{
#ifdef _WIN32
    // Windows makes them for administrators and in developer mode; wine 8
    // says it made one and makes nothing, but follows the Unix links.
    if (CreateSymbolicLinkW(PathFromUtf8(link).c_str(), PathFromUtf8(target).c_str(),
                            SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE) &&
        GetFileAttributesW(PathFromUtf8(link).c_str()) != INVALID_FILE_ATTRIBUTES)
        return true;
    const std::string unixLink = UnixPathOf(link.substr(0, link.find_last_of(PathDelim)));
    const std::string unixTarget = UnixPathOf(target);
    return !unixLink.empty() && !unixTarget.empty() &&
           RunUnixTool("/bin/ln", {"-s", unixTarget, unixLink + "/" + link.substr(link.find_last_of(PathDelim) + 1)},
                       [&] { return FileExists(link); });
#else
    return ::symlink(target.c_str(), link.c_str()) == 0;
#endif
}

// Removes the link, not the file it leads to.
bool RemoveSymbolicLink(const std::string& link)
{
#ifdef _WIN32
    // Wine's DeleteFileW of a Unix link deletes the file it leads to.
    const std::string unixLink = UnixPathOf(link);
    if (!unixLink.empty())
        return RunUnixTool("/bin/rm", {unixLink}, [&] { return !FileExists(link); });
#endif
    return RemoveFile(link);
}

// Makes a folder refuse new files while it lives, the files in it still
// writable. Windows: an access rule that denies adding files. Wine run as
// root honours no such rule, nor the Unix permissions it turns it into;
// there, as for the native tests run as root, the folder gets the Linux
// "immutable" flag (ext4 and others), through chattr under wine. A non-root
// native test takes the folder's write permission away.
class FolderRefusingNewFiles {
public:
    explicit FolderRefusingNewFiles(std::string folder) : folder_(std::move(folder))
    {
#ifdef _WIN32
        DenyNewFiles();
        if (!Refuses() && !UnixPathOf(folder_).empty()) {
            immutable_ = true; // whether or not it has worked yet, it is undone at the end
            RunUnixTool("/usr/bin/chattr", {"+i", UnixPathOf(folder_)}, [&] { return Refuses(); });
        }
#else
        if (::geteuid() == 0)
            immutable_ = SetImmutable(true);
        else
            ::chmod(folder_.c_str(), 0555);
#endif
    }
    ~FolderRefusingNewFiles()
    {
#ifdef _WIN32
        if (immutable_)
            RunUnixTool("/usr/bin/chattr", {"-i", UnixPathOf(folder_)}, [&] { return !Refuses(); });
        if (oldSecurity_) {
            SetNamedSecurityInfoW(PathFromUtf8(folder_).wstring().data(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION,
                                  nullptr, nullptr, oldAcl_, nullptr);
            LocalFree(oldSecurity_);
        }
#else
        if (immutable_)
            SetImmutable(false);
        else
            ::chmod(folder_.c_str(), 0755);
#endif
    }
    FolderRefusingNewFiles(const FolderRefusingNewFiles&) = delete;
    FolderRefusingNewFiles& operator=(const FolderRefusingNewFiles&) = delete;

    // True when a new file cannot be made in the folder now. Each probe has
    // a name of its own: one made just before the folder was locked may
    // stay until the end.
    bool Refuses() const
    {
        const std::string probe = folder_ + PathDelim + "probe" + std::to_string(++probes_) + ".txt";
        std::ofstream(PathFromUtf8(probe), std::ios::binary) << "x";
        if (!FileExists(probe))
            return true;
        RemoveFile(probe);
        return false;
    }

private:
#ifdef _WIN32
    void DenyNewFiles()
    {
        std::wstring path = PathFromUtf8(folder_).wstring();
        if (GetNamedSecurityInfoW(path.data(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr, nullptr, &oldAcl_,
                                  nullptr, &oldSecurity_) != ERROR_SUCCESS)
            return;
        SID_IDENTIFIER_AUTHORITY world = SECURITY_WORLD_SID_AUTHORITY;
        PSID everyone = nullptr;
        if (!AllocateAndInitializeSid(&world, 1, SECURITY_WORLD_RID, 0, 0, 0, 0, 0, 0, 0, &everyone))
            return;
        EXPLICIT_ACCESSW deny{};
        deny.grfAccessPermissions = FILE_ADD_FILE | FILE_ADD_SUBDIRECTORY;
        deny.grfAccessMode = DENY_ACCESS;
        deny.grfInheritance = NO_INHERITANCE;
        deny.Trustee.TrusteeForm = TRUSTEE_IS_SID;
        deny.Trustee.TrusteeType = TRUSTEE_IS_WELL_KNOWN_GROUP;
        deny.Trustee.ptstrName = static_cast<LPWSTR>(everyone);
        PACL acl = nullptr;
        if (SetEntriesInAclW(1, &deny, oldAcl_, &acl) == ERROR_SUCCESS) {
            SetNamedSecurityInfoW(path.data(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr, nullptr, acl,
                                  nullptr);
            LocalFree(acl);
        }
        FreeSid(everyone);
    }
    PSECURITY_DESCRIPTOR oldSecurity_ = nullptr;
    PACL oldAcl_ = nullptr;
#else
    bool SetImmutable(bool on) const
    {
        const int fd = ::open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0)
            return false;
        int flags = 0;
        bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
        flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
        done = done && ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        ::close(fd);
        return done;
    }
#endif
    std::string folder_;
    bool immutable_ = false;
    mutable int32_t probes_ = 0;
};

// A file system of its own in `folder` for one test: a tmpfs of 256 KiB
// with 32 inodes, small enough to fill at once. Mounting it takes root;
// natively the test mounts it itself, under wine through the Unix tools.
class SmallVolume {
public:
    explicit SmallVolume(std::string folder) : folder_(std::move(folder)), marker_(folder_ + PathDelim + "beneath")
    {
        static constexpr const char* kOptions = "size=256k,nr_inodes=32";
        ForceDirectories(folder_);
        WriteText(marker_, "x");
#ifdef _WIN32
        unixFolder_ = UnixPathOf(folder_);
        if (unixFolder_.empty()) {
            why_ = "this Windows has no Unix below it to mount a small volume";
            outOfReach_ = true;
            return;
        }
        mounted_ = RunUnixTool("/bin/mount", {"-t", "tmpfs", "-o", kOptions, "tmpfs", unixFolder_},
                               [&] { return !FileExists(marker_); });
        if (!mounted_)
            why_ = "the Unix mount tool mounted no tmpfs at " + unixFolder_ + " (that takes root)";
#else
        if (::geteuid() != 0) {
            why_ = "only root mounts a small tmpfs to fill; this test runs as root in CI";
            outOfReach_ = true;
        } else if (::mount("tmpfs", folder_.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, kOptions) == 0) {
            mounted_ = true;
        } else {
            why_ = std::string("mounting a tmpfs at ") + folder_ + " failed: " + std::strerror(errno);
        }
#endif
    }
    ~SmallVolume()
    {
        if (!mounted_)
            return;
#ifdef _WIN32
        RunUnixTool("/bin/umount", {"-l", unixFolder_}, [&] { return FileExists(marker_); });
#else
        ::umount2(folder_.c_str(), MNT_DETACH);
#endif
    }
    SmallVolume(const SmallVolume&) = delete;
    SmallVolume& operator=(const SmallVolume&) = delete;

    bool Mounted() const { return mounted_; }
    // Not mounted for a known reason, to be said when the test is skipped:
    // natively a user who is not root, or a Windows with no wine. Any other
    // volume that is not mounted fails the test.
    bool OutOfReach() const { return outOfReach_; }
    const std::string& WhyNot() const { return why_; }
    std::string File(const std::string& name) const { return folder_ + PathDelim + name; }

    // Takes the room left with one file.
    void FillSpace() const
    {
        TFileStream filler(File("filler"), fmCreate);
        const std::string chunk(4096, 'f');
        try {
            while (filler.Write(chunk.data(), static_cast<int32_t>(chunk.size())) > 0) {
            }
        } catch (const EWriteError&) {
        }
    }
    // Takes every inode left with empty files.
    void FillInodes() const
    {
        for (int32_t i = 0; i < 1000; ++i) {
            try {
                TFileStream(File("inode" + std::to_string(i)), fmCreate);
            } catch (const EFCreateError&) {
                return;
            }
        }
        ADD_FAILURE() << "the volume's inodes do not run out";
    }

private:
    std::string folder_;
    std::string marker_;
    bool mounted_ = false;
    bool outOfReach_ = false;
    std::string why_;
#ifdef _WIN32
    std::string unixFolder_;
#endif
};

TEST(IniFileTest, ReadsIgnoringCaseWithQuotesStrippedAndDefaults)
{
    TempFolder folder;
    const std::string file = folder.File("a.ini");
    WriteText(file, "\xEF\xBB\xBF; comment\r\n[Hash]\r\nselect = 12\r\nLang=\"de\"\r\nword='x y'\r\nbad=12abc\r\n"
                    "empty=\r\n\r\n[other]\r\nSelect=99\nonoff=1\n");
    const TIniFile ini(file);
    EXPECT_EQ(ini.ReadInteger("HASH", "Select", 10), 12);
    EXPECT_EQ(ini.ReadString("hash", "LANG", "EN"), "de");
    EXPECT_EQ(ini.ReadString("HASH", "word", ""), "x y");
    EXPECT_EQ(ini.ReadInteger("HASH", "bad", 10), 10);
    EXPECT_EQ(ini.ReadInteger("HASH", "empty", 10), 10);
    EXPECT_EQ(ini.ReadString("HASH", "empty", "d"), "");
    EXPECT_EQ(ini.ReadInteger("HASH", "missing", -7), -7);
    EXPECT_EQ(ini.ReadInteger("OTHER", "select", 0), 99);
    EXPECT_TRUE(ini.ReadBool("other", "onoff", false));
    EXPECT_EQ(ini.ReadString("nosection", "Select", "dflt"), "dflt");
    EXPECT_EQ(TIniFile(folder.File("missing.ini")).ReadString("HASH", "LANG", "EN"), "EN");
}

TEST(IniFileTest, EveryWriteIsOnDiskAndKeepsTheRest)
{
    TempFolder folder;
    const std::string file = folder.File("deep/er/quarix.ini");
    TIniFile ini(file);
    ini.WriteInteger("HASH", "Select", 12);
    EXPECT_EQ(TIniFile(file).ReadInteger("hash", "select", 0), 12);
    ini.WriteString("hash", "LANG", "de");
    ini.WriteBool("MAIN", "Select", true);
    ini.WriteInteger("HASH", "SELECT", -1);
    ini.WriteBool("POSITION", "flag", false);
    EXPECT_EQ(ReadText(file),
              "[HASH]\r\nSelect=-1\r\nLANG=de\r\n\r\n[MAIN]\r\nSelect=1\r\n\r\n[POSITION]\r\nflag=0\r\n");

    const std::string edited = folder.File("edited.ini");
    WriteText(edited, "; keep me\n[POSITION]\nTOP=5\n\n[HASH]\nLANG=de\n");
    TIniFile(edited).WriteInteger("position", "left", 7);
    EXPECT_EQ(ReadText(edited), "; keep me\r\n[POSITION]\r\nTOP=5\r\nleft=7\r\n\r\n[HASH]\r\nLANG=de\r\n");
}

TEST(IniFileTest, AWriteThatCannotReachTheDiskRaises)
{
    TempFolder folder;
    const std::string blocker = folder.WriteFile("blocker", BytesOf("x"));
    const std::string file = blocker + PathDelim + "quarix.ini";
    try {
        TIniFile(file).WriteInteger("HASH", "Select", 1);
        FAIL() << "no exception";
    } catch (const EIniFileException& e) {
        EXPECT_EQ(e.Message(), "Unable to write to " + file);
    }
}

TEST(IniFileTest, OnlyAMissingFileReadsAsEmpty)
{
    TempFolder folder;
    const std::string kept = "[HASH]\r\nLANG=de\r\nSelect=12\r\n\r\n[POSITION]\r\nTOP=120\r\nleft=140\r\n";
    EXPECT_EQ(TIniFile(folder.File("missing.ini")).ReadInteger("HASH", "Select", 10), 10);
    EXPECT_EQ(TIniFile(folder.File("no/such/folder/quarix.ini")).ReadInteger("HASH", "Select", 10), 10);
#ifdef _WIN32
    // Another program holds the file while it saves it.
    const std::string file = folder.File("quarix.ini");
    WriteText(file, kept);
    {
        TFileStream holder(file, fmOpenReadWrite | fmShareExclusive);
        ExpectRaises<EFOpenError>([&] { TIniFile(file).WriteInteger("HASH", "Select", 3); },
                                  Format(SFOpenErrorEx, {file, SystemErrorMessage(ERROR_SHARING_VIOLATION)}));
    }
#else
    // A path that opens but is no file.
    const std::string file = folder.File("quarix.ini");
    ForceDirectories(file);
    ExpectRaises<EFOpenError>([&] { TIniFile(file).WriteInteger("HASH", "Select", 3); },
                              Format(SFOpenErrorEx, {file, SNotRegularFile}));
    std::filesystem::remove(PathFromUtf8(file));
    WriteText(file, kept);
#endif
    EXPECT_EQ(ReadText(file), kept);
}

TEST(IniFileTest, AWriteReplacesTheFileInOneStep)
{
    TempFolder folder;
    const std::string file = folder.File("quarix.ini");
    WriteText(file, "[HASH]\r\nLANG=de\r\n");
    const uint64_t before = FileIdentity(file);
    TIniFile(file).WriteInteger("HASH", "Select", 12);
    // The new text went to a file of its own that took the old one's place,
    // so a failure half-way leaves the old file whole; nothing else is left.
    EXPECT_NE(FileIdentity(file), before);
    EXPECT_EQ(ReadText(file), "[HASH]\r\nLANG=de\r\nSelect=12\r\n");
    EXPECT_EQ(FolderNames(folder), std::vector<std::string>{"quarix.ini"});
}

TEST(IniFileTest, Utf16FilesWithTheirMarkAreReadAndWrittenBackAsUtf8)
{
    TempFolder folder;
    const std::string file = folder.File("quarix.ini");
    for (const bool bigEndian : {false, true}) {
        SCOPED_TRACE(bigEndian ? "UTF-16BE" : "UTF-16LE");
        WriteText(file, Utf16FileBytes(u"[HASH]\r\nLANG=\u0395\u03BB\u03BB\u03B7\u03BD\u03B9\u03BA\u03AC\r\n"
                                       u"Select=12\r\n[MAIN]\r\nnote=\U0001F600\r\n",
                                       bigEndian));
        const TIniFile ini(file);
        EXPECT_EQ(ini.ReadString("HASH", "LANG", "EN"),
                  "\xCE\x95\xCE\xBB\xCE\xBB\xCE\xB7\xCE\xBD\xCE\xB9\xCE\xBA\xCE\xAC");
        EXPECT_EQ(ini.ReadInteger("hash", "select", 10), 12);
        EXPECT_EQ(ini.ReadString("MAIN", "note", ""), "\xF0\x9F\x98\x80");

        TIniFile(file).WriteInteger("HASH", "Select", 13);
        EXPECT_EQ(ReadText(file), "\xEF\xBB\xBF[HASH]\r\nLANG=\xCE\x95\xCE\xBB\xCE\xBB\xCE\xB7\xCE\xBD\xCE\xB9\xCE\xBA"
                                  "\xCE\xAC\r\nSelect=13\r\n[MAIN]\r\nnote=\xF0\x9F\x98\x80\r\n");
    }
}

TEST(IniFileTest, NulBytesWithoutAUtf16MarkMakeTheFileUnreadable)
{
    // Read as UTF-8 such a file gave garbage, and the next write mixed UTF-16,
    // ASCII and stray CR bytes in one file.
    TempFolder folder;
    const std::string file = folder.File("quarix.ini");
    // The one far in lies beyond the first 64 KiB that one read takes.
    const std::string cases[] = {
        Utf16FileBytes(u"[HASH]\r\nSelect=12\r\n", false, false),
        Utf16FileBytes(u"[HASH]\r\nSelect=12\r\n", true, false), std::string("[HASH]\r\nSelect=12\r\n\0\0\0\0", 24),
        "[HASH]\r\nSelect=12\r\n;" + std::string(100000, 'x') + std::string(1, '\0') + "\r\nLANG=de\r\n"};
    for (const std::string& bytes : cases) {
        SCOPED_TRACE("NUL at " + std::to_string(bytes.find('\0')));
        WriteText(file, bytes);
        ExpectRaises<EReadError>([&] { TIniFile(file).WriteInteger("HASH", "Select", 13); },
                                 "Cannot read file \"" + file +
                                     "\". The file holds NUL bytes but no UTF-16 byte-order mark.");
        EXPECT_EQ(ReadText(file), bytes);
    }
}

TEST(IniFileTest, AWriteKeepsTheFilesAttributes)
{
    TempFolder folder;
    const std::string file = folder.File("quarix.ini");
    WriteText(file, "[HASH]\r\nLANG=de\r\n");
#ifdef _WIN32
    const DWORD kept = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;
    ASSERT_TRUE(SetFileAttributesW(PathFromUtf8(file).c_str(), kept));
    TIniFile(file).WriteInteger("HASH", "Select", 12);
    EXPECT_EQ(GetFileAttributesW(PathFromUtf8(file).c_str()) & (kept | FILE_ATTRIBUTE_READONLY), kept);
#else
    ASSERT_EQ(::chmod(file.c_str(), 0600), 0);
    TIniFile(file).WriteInteger("HASH", "Select", 12);
    EXPECT_EQ(FileMode(file), 0600u);
#endif
    EXPECT_EQ(ReadText(file), "[HASH]\r\nLANG=de\r\nSelect=12\r\n");
}

TEST(IniFileTest, AReadOnlyFileIsNotWritten)
{
    TempFolder folder;
    const std::string file = folder.File("quarix.ini");
    const std::string kept = "[HASH]\r\nLANG=de\r\n";
    WriteText(file, kept);
    MakeReadOnly(file, true);
    // The reason is known: it is said.
#ifdef _WIN32
    const std::string reason = SystemErrorMessage(ERROR_FILE_READ_ONLY);
#else
    const std::string reason = "Permission denied";
#endif
    ExpectRaises<EIniFileException>([&] { TIniFile(file).WriteInteger("HASH", "Select", 12); },
                                    "Unable to write to " + file + ". " + reason);
    EXPECT_EQ(ReadText(file), kept);
    EXPECT_EQ(FolderNames(folder), std::vector<std::string>{"quarix.ini"});
    MakeReadOnly(file, false);
}

TEST(IniFileTest, AFileWithASecondNameIsWrittenWhereItIs)
{
    // A new file in its place would leave the other name with the old values.
    TempFolder folder;
    const std::string file = folder.File("quarix.ini");
    const std::string other = folder.File("shared.ini");
    WriteText(file, "[HASH]\r\nLANG=de\r\n");
#ifdef _WIN32
    ASSERT_TRUE(CreateHardLinkW(PathFromUtf8(other).c_str(), PathFromUtf8(file).c_str(), nullptr));
#else
    ASSERT_EQ(::link(file.c_str(), other.c_str()), 0);
#endif
    TIniFile(file).WriteInteger("HASH", "Select", 12);
    TIniFile(other).WriteString("HASH", "LANG", "fr");
    EXPECT_EQ(ReadText(file), "[HASH]\r\nLANG=fr\r\nSelect=12\r\n");
    EXPECT_EQ(FileIdentity(file), FileIdentity(other));
    EXPECT_EQ(FolderNames(folder), (std::vector<std::string>{"quarix.ini", "shared.ini"}));
}

TEST(IniFileTest, ASymbolicLinkIsFollowedToTheFileItNames)
{
    TempFolder folder;
    const std::string shared = folder.File("shared/quarix.ini");
    const std::string link = folder.File("program/quarix.ini");
    ForceDirectories(folder.File("shared"));
    ForceDirectories(folder.File("program"));
    WriteText(shared, "[HASH]\r\nLANG=de\r\n");
    if (!MakeSymbolicLink(link, shared))
        GTEST_SKIP() << "this system makes no symbolic links here";
    TIniFile(link).WriteInteger("HASH", "Select", 12);
    // The shared file has the value; the link still leads to it.
    EXPECT_EQ(ReadText(shared), "[HASH]\r\nLANG=de\r\nSelect=12\r\n");
    TIniFile(shared).WriteString("HASH", "LANG", "fr");
    EXPECT_EQ(TIniFile(link).ReadString("HASH", "LANG", ""), "fr");
    EXPECT_EQ(std::filesystem::directory_iterator(PathFromUtf8(folder.File("program")))->path().filename(),
              "quarix.ini");
    EXPECT_EQ(FolderNames(folder), (std::vector<std::string>{"program", "shared"}));
    // Wine sees no link whose file is gone: the link goes first.
    EXPECT_TRUE(RemoveSymbolicLink(link));
    EXPECT_TRUE(FileExists(shared));
}

TEST(IniFileTest, AFolderThatTakesNoNewFilesStillHasItsFileWritten)
{
    // A locked-down program folder whose settings file its users may write.
    TempFolder folder;
    const std::string program = folder.File("program");
    const std::string file = folder.File("program/quarix.ini");
    ForceDirectories(program);
    WriteText(file, "[HASH]\r\nLANG=de\r\nSelect=12\r\n");
    const FolderRefusingNewFiles locked(program);
    if (!locked.Refuses())
        GTEST_SKIP() << "no way found here to make a folder refuse new files";
    TIniFile settings(file);
    settings.WriteInteger("POSITION", "TOP", 120);
    settings.WriteInteger("POSITION", "left", 140);
    TIniFile(file).WriteString("HASH", "LANG", "fr");
    EXPECT_EQ(ReadText(file), "[HASH]\r\nLANG=fr\r\nSelect=12\r\n\r\n[POSITION]\r\nTOP=120\r\nleft=140\r\n");
}

TEST(IniFileTest, AFullDiskLeavesTheFileAsItWas)
{
    // A longer text for a file of 100 KiB on a disk without room for it: a
    // write in place cut the old file to the new text's first 102400 bytes.
    // Only a folder that takes no new files is written in place, and then
    // only once the file has the room.
    const std::string head = "[HASH]\r\nimportant=keep-this\r\n";
    const std::string tail = ";" + std::string(102400 - head.size() - 3, 'k') + "\r\n";
    const std::string more(6000, 'n');
    const struct {
        const char* what;
        bool noSpace;
        bool noInode;
        bool folderLocked;
        bool written;
    } cases[] = {
        {"no inode left", false, true, false, false},
        {"no space left", true, false, false, false},
        {"neither space nor inode left", true, true, false, false},
        {"no space left in a folder that takes no new files", true, false, true, false},
        {"room left in a folder that takes no new files", false, false, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder folder;
        const SmallVolume volume(folder.File("volume"));
        if (!volume.Mounted()) {
            if (volume.OutOfReach()) {
                GTEST_SKIP() << volume.WhyNot();
            }
            FAIL() << volume.WhyNot();
        }
        const std::string program = volume.File("program");
        const std::string file = volume.File("program" + std::string(1, PathDelim) + "quarix.ini");
        ForceDirectories(program);
        WriteText(file, head + tail);
        ASSERT_EQ(ReadText(file).size(), 102400u);
        TIniFile settings(file);
        std::optional<FolderRefusingNewFiles> locked;
        if (c.folderLocked) {
            locked.emplace(program);
            ASSERT_TRUE(locked->Refuses()) << "the folder still takes new files";
        }
        if (c.noSpace)
            volume.FillSpace();
        if (c.noInode)
            volume.FillInodes();
        if (c.written) {
            settings.WriteString("HASH", "more", more);
            EXPECT_TRUE(SameBytes(ReadText(file), head + "more=" + more + "\r\n" + tail));
        } else {
            ExpectRaises<EIniFileException>([&] { settings.WriteString("HASH", "more", more); },
                                            "Unable to write to " + file);
            EXPECT_TRUE(SameBytes(ReadText(file), head + tail));
        }
        locked.reset();
        // Nothing is left beside it (but what made sure the folder was locked).
        std::vector<std::string> names = FolderNames(PathFromUtf8(program));
        std::erase_if(names, [](const std::string& name) { return name.starts_with("probe"); });
        EXPECT_EQ(names, std::vector<std::string>{"quarix.ini"});
    }
}

TEST(IniFileTest, TemporaryFilesOfKilledWritesAreRemovedByTheNext)
{
    TempFolder folder;
    const std::string file = folder.File("quarix.ini");
    WriteText(file, "[HASH]\r\nLANG=de\r\n");
    const std::vector<std::string> stale = {"quarix.ini.0000ab12cd34ef560001.tmp",
                                            "QUARIX.INI.0000AB12CD34EF560002.TMP"};
    // Another copy's write under way, other files' and other programs' names.
    const std::vector<std::string> kept = {
        "other.ini.0000ab12cd34ef560001.tmp",       "quarix.ini.0000ab12cd34ef56.tmp",
        "quarix.ini.0000ab12cd34ef56000x.tmp",      "quarix.ini.0000ab12cd34ef560003.tmp",
        "quarix.ini.0000ab12cd34ef560001.tmp.keep", "quarix.ini.tmp"};
    for (const auto& names : {stale, kept})
        for (const std::string& name : names)
            WriteText(folder.File(name), "x");
    const auto yesterday = std::filesystem::file_time_type::clock::now() - std::chrono::hours(24);
    for (const std::string& name : stale)
        std::filesystem::last_write_time(PathFromUtf8(folder.File(name)), yesterday);
    for (const std::string& name : kept)
        if (name != "quarix.ini.0000ab12cd34ef560003.tmp")
            std::filesystem::last_write_time(PathFromUtf8(folder.File(name)), yesterday);

    TIniFile(file).WriteInteger("HASH", "Select", 12);
    std::vector<std::string> expected = kept;
    expected.push_back("quarix.ini");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(FolderNames(folder), expected);
}

TEST(IniFileTest, TwoCopiesWritingAtOnceBothSucceed)
{
    // Each closes its window: it reads the file, then writes two values.
    TempFolder folder;
    const std::string file = folder.File("quarix.ini");
    WriteText(file, "[HASH]\r\nSelect=12\r\n");
    std::atomic<int32_t> failures{0};
    std::string firstFailure;
    std::mutex firstFailureLock;
    const auto closeWindows = [&](int32_t copy) {
        for (int32_t i = 0; i < 40; ++i) {
            try {
                TIniFile settings(file);
                settings.WriteInteger("POSITION", "TOP", copy * 1000 + i);
                settings.WriteInteger("POSITION", "left", copy * 1000 + i);
            } catch (const Exception& e) {
                if (failures++ == 0) {
                    const std::lock_guard<std::mutex> hold(firstFailureLock);
                    firstFailure = e.Message();
                }
            }
        }
    };
    std::thread first(closeWindows, 1);
    std::thread second(closeWindows, 2);
    first.join();
    second.join();
    EXPECT_EQ(failures.load(), 0) << firstFailure;
    EXPECT_EQ(TIniFile(file).ReadInteger("HASH", "Select", 0), 12);
}

#ifdef _WIN32
TEST(IniFileTest, AFileAnotherProgramReadsIsWaitedForUpToASecond)
{
    // A virus scanner: it reads the file and lets nobody delete or replace it.
    TempFolder folder;
    const std::string file = folder.File("quarix.ini");
    WriteText(file, "[HASH]\r\nLANG=de\r\n");
    const auto writeWhileScanned = [&](const wchar_t* milliseconds, int32_t value) {
        TIniFile settings(file);
        const HANDLE scanner = StartHolder(L"scan", file, milliseconds);
        if (scanner == nullptr || !WaitForFile(file + ".ready"))
            throw std::runtime_error("the scanner did not start");
        try {
            settings.WriteInteger("HASH", "Select", value);
        } catch (const EIniFileException&) {
            WriteText(file + ".release", "");
            WaitForExit(scanner);
            throw;
        }
        EXPECT_EQ(WaitForExit(scanner), 0u);
    };
    // Let go within the second: written.
    writeWhileScanned(L"400", 12);
    EXPECT_EQ(ReadText(file), "[HASH]\r\nLANG=de\r\nSelect=12\r\n");
    RemoveFile(file + ".ready");
    // Held longer: reported, and the file stays whole.
    ExpectRaises<EIniFileException>([&] { writeWhileScanned(L"30000", 13); }, "Unable to write to " + file);
    EXPECT_EQ(ReadText(file), "[HASH]\r\nLANG=de\r\nSelect=12\r\n");
    EXPECT_EQ(FolderNames(folder), (std::vector<std::string>{"quarix.ini", "quarix.ini.ready", "quarix.ini.release"}));
}

TEST(IniFileTest, AFileWrittenWhereItIsWaitsForAnotherWriterUpToASecond)
{
    // A file with a second name is written in place. Another program that
    // writes it for a moment lets this one open it only for reading.
    TempFolder folder;
    const std::string file = folder.File("quarix.ini");
    WriteText(file, "[HASH]\r\nLANG=de\r\n");
    ASSERT_TRUE(CreateHardLinkW(PathFromUtf8(folder.File("shared.ini")).c_str(), PathFromUtf8(file).c_str(), nullptr));
    // The other program lets go after `milliseconds`, or once the write is over.
    const auto writeWhileHeld = [&](std::optional<DWORD> milliseconds, int32_t value) {
        TIniFile settings(file);
        const HANDLE holder = StartHolder(L"hold", file);
        if (holder == nullptr || !WaitForFile(file + ".ready"))
            throw std::runtime_error("the other program did not start");
        std::thread release([&] {
            if (milliseconds) {
                Sleep(*milliseconds);
                WriteText(file + ".release", "");
            }
        });
        const auto letGo = [&] {
            release.join();
            WriteText(file + ".release", "");
            EXPECT_EQ(WaitForExit(holder), 0u);
            RemoveFile(file + ".ready");
            RemoveFile(file + ".release");
        };
        try {
            settings.WriteInteger("HASH", "Select", value);
        } catch (const EIniFileException&) {
            letGo();
            throw;
        }
        letGo();
    };
    // Let go within the second: written.
    writeWhileHeld(400, 12);
    EXPECT_EQ(ReadText(file), "[HASH]\r\nLANG=de\r\nSelect=12\r\n");
    // Held longer: reported, and the file stays whole.
    ExpectRaises<EIniFileException>([&] { writeWhileHeld(std::nullopt, 13); }, "Unable to write to " + file);
    EXPECT_EQ(ReadText(file), "[HASH]\r\nLANG=de\r\nSelect=12\r\n");
    EXPECT_EQ(FolderNames(folder), (std::vector<std::string>{"quarix.ini", "shared.ini"}));
}
#else
// Linux keeps a file from being written while it runs as a program
// (ETXTBSY) and from being replaced while something is mounted on its name
// (EBUSY): the moments a file is busy here, as another program's handle
// makes them on Windows.
class BusyFile {
public:
    virtual ~BusyFile() = default;
    // False when the file could not be made busy.
    virtual bool Begin(const std::string& file) = 0;
    virtual void End() = 0;
};

// The file written in place (it has a second name) runs as a program.
class RunningFile final : public BusyFile {
public:
    bool Begin(const std::string& file) override
    {
        const std::string program = ReadText("/bin/sleep");
        const int fd = ::open(file.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
        const bool copied = fd >= 0 && ::write(fd, program.data(), program.size()) == ssize_t(program.size());
        if (fd >= 0)
            ::close(fd);
        char first[] = "sleep", seconds[] = "30";
        char* arguments[] = {first, seconds, nullptr};
        if (!copied || ::chmod(file.c_str(), 0755) != 0 ||
            ::posix_spawn(&pid_, file.c_str(), nullptr, nullptr, arguments, environ) != 0)
            return false;
        for (int32_t i = 0; i < 400; ++i) {
            const int probe = ::open(file.c_str(), O_WRONLY | O_CLOEXEC);
            if (probe < 0)
                return errno == ETXTBSY;
            ::close(probe);
            std::this_thread::sleep_for(std::chrono::milliseconds(25));
        }
        return false;
    }
    void End() override
    {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
    }

private:
    pid_t pid_ = 0;
};

// The file replaced by a new one has itself mounted on its name.
class MountedOnFile final : public BusyFile {
public:
    bool Begin(const std::string& file) override
    {
        file_ = file;
        return ::mount(file.c_str(), file.c_str(), nullptr, MS_BIND, nullptr) == 0;
    }
    void End() override { ::umount2(file_.c_str(), 0); }

private:
    std::string file_;
};

TEST(IniFileTest, AFileBusyForAMomentIsWaitedForUpToASecond)
{
    RunningFile running;
    MountedOnFile mounted;
    const struct {
        const char* what;
        BusyFile& busy;
        bool secondName;
    } cases[] = {{"written in place while it runs", running, true},
                 {"replaced while something is mounted on it", mounted, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (&c.busy == &mounted && ::geteuid() != 0) {
            GTEST_SKIP() << "only root mounts on a file; this test runs as root in CI";
        }
        TempFolder folder;
        const std::string file = folder.File("quarix.ini");
        WriteText(file, "[HASH]\r\nLANG=de\r\n");
        if (c.secondName) {
            ASSERT_EQ(::link(file.c_str(), folder.File("shared.ini").c_str()), 0);
        }
        // Let go within the second: written.
        {
            TIniFile settings(file);
            ASSERT_TRUE(c.busy.Begin(file)) << std::strerror(errno);
            std::thread release([&] {
                std::this_thread::sleep_for(std::chrono::milliseconds(300));
                c.busy.End();
            });
            EXPECT_NO_THROW(settings.WriteInteger("HASH", "Select", 12));
            release.join();
        }
        const bool written = ReadText(file) == "[HASH]\r\nLANG=de\r\nSelect=12\r\n";
        EXPECT_TRUE(written) << "not written once let go";
        if (!written)
            continue;
        // Held longer: reported, and the file stays whole.
        TIniFile settings(file);
        ASSERT_TRUE(c.busy.Begin(file)) << std::strerror(errno);
        const std::string held = ReadText(file);
        ExpectRaises<EIniFileException>([&] { settings.WriteInteger("HASH", "Select", 13); },
                                        "Unable to write to " + file);
        c.busy.End();
        EXPECT_TRUE(SameBytes(ReadText(file), held));
        const std::vector<std::string> names = {"quarix.ini", "shared.ini"};
        EXPECT_EQ(FolderNames(folder), std::vector<std::string>(names.begin(), names.begin() + (c.secondName ? 2 : 1)));
    }
}
#endif

} // namespace
