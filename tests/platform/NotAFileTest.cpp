// Names that open like files but hold none (devices, pipes, folders): every
// open of them fails at once with the name and the reason, in every open mode;
// none waits for a writer or reads a port.
#include "platform/Exception.h"
#include "platform/FileStream.h"
#include "platform/FileSystem.h"
#include "platform/IniFile.h"
#include "support/TestData.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <future>
#include <string>
#include <vector>

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

// A name of each kind this system has, made where it has to be made.
std::vector<std::string> NamesOfNoFile(const TempFolder& folder)
{
#ifdef _WIN32
    // A reserved name in a folder is the device too; a pipe is one by name.
    return {"NUL", "CON", "COM1", "AUX", "\\\\.\\NUL", folder.File("com1.ini"), "\\\\.\\pipe\\quarix-no-such-pipe"};
#else
    const std::string fifo = folder.File("fifo");
    EXPECT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    return {fifo, "/dev/null", "/dev/zero"};
#endif
}

// Runs `open` and gives the message it raised, "" when it raised none. Before
// the check an open of a FIFO waited for a writer: after a while the test
// becomes that writer, so that a waiting open ends and the test fails.
template <class Raised>
std::string RaisedMessage(const std::string& name, const std::function<void()>& open)
{
    auto opened = std::async(std::launch::async, [&]() -> std::string {
        try {
            open();
        } catch (const Raised& e) {
            return e.Message();
        } catch (const Exception& e) {
            return "another error: " + e.Message();
        }
        return std::string();
    });
    if (opened.wait_for(std::chrono::seconds(5)) == std::future_status::timeout) {
#ifndef _WIN32
        const int writer = ::open(name.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (writer >= 0)
            ::close(writer);
#endif
        ADD_FAILURE() << name << ": the open waits";
    }
    return opened.get();
}

TEST(NotAFileTest, EveryOpenModeRefusesItByName)
{
    TempFolder folder;
    for (const std::string& name : NamesOfNoFile(folder)) {
        const std::string refused = "Cannot open file \"" + name + "\". It is not a regular file.";
        for (const uint16_t mode : {uint16_t(fmOpenRead | fmShareDenyWrite), uint16_t(fmOpenRead | fmShareExclusive),
                                    uint16_t(fmOpenReadWrite | fmShareDenyNone)})
            EXPECT_EQ(RaisedMessage<EFOpenError>(name, [&] { TFileStream stream(name, mode); }), refused)
                << name << " mode " << mode;
        EXPECT_EQ(RaisedMessage<EFCreateError>(name, [&] { TFileStream stream(name, fmCreate); }),
                  "Cannot create file \"" + name + "\". It is not a regular file.")
            << name;
    }
}

TEST(NotAFileTest, ReadersSeeTheRefusal)
{
    TempFolder folder;
    for (const std::string& name : NamesOfNoFile(folder)) {
        const std::string refused = "Cannot open file \"" + name + "\". It is not a regular file.";
        // The ini reader: no missing file, so no defaults either.
        EXPECT_EQ(RaisedMessage<EFOpenError>(name, [&] { TIniFile ini(name); }), refused);
    }
}

TEST(NotAFileTest, DevicesAndPipesAreToldFromFilesFoldersAndNothing)
{
    TempFolder folder;
    for (const std::string& name : NamesOfNoFile(folder))
        EXPECT_TRUE(IsDeviceOrPipe(name)) << name;
    const std::string file = folder.WriteFile("file.bin", BytesOf("abc"));
    EXPECT_FALSE(IsDeviceOrPipe(file));
    EXPECT_FALSE(IsDeviceOrPipe(folder.File("missing.bin")));
    EXPECT_FALSE(IsDeviceOrPipe(PathToUtf8(folder.Path())));
    EXPECT_FALSE(IsDeviceOrPipe(""));
#ifndef _WIN32
    // A folder opens for reading here (Windows refuses it by itself).
    EXPECT_EQ(RaisedMessage<EFOpenError>("", [&] { TFileStream stream(PathToUtf8(folder.Path()), fmOpenRead); }),
              "Cannot open file \"" + PathToUtf8(folder.Path()) + "\". It is not a regular file.");
#endif
    // A regular file still opens in every mode.
    EXPECT_EQ(TFileStream(file, fmOpenRead | fmShareDenyWrite).GetSize(), 3);
    EXPECT_EQ(TFileStream(file, fmOpenReadWrite | fmShareDenyNone).GetSize(), 3);
}

} // namespace
