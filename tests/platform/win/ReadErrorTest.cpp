// A read that fails on a real file: the file road raises the stream's error
// with the file's name and the system's reason, also when it reads ahead.
#ifdef _WIN32
#include "hash/digest/HkMD5.h"
#include "platform/Exception.h"
#include "platform/FileStream.h"
#include "platform/FileSystem.h"
#include "platform/Unicode.h"
#include "platform/win/WinApi.h"
#include "support/ExpectRaises.h"
#include "support/TestData.h"

#include <gtest/gtest.h>

namespace {

TEST(ReadErrorTest, AFailedReadNamesTheFileAndTheSystemsReason)
{
    TempFolder folder;
    const std::string file = folder.WriteFile("locked.bin", TestBytes(3 << 20, 9));
    // Another handle locks the second MiB: reads of it fail with a lock violation.
    const HANDLE holder = CreateFileW(Utf8ToWide(file).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                      nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(holder, INVALID_HANDLE_VALUE);
    ASSERT_TRUE(LockFile(holder, 1 << 20, 0, 1 << 20, 0));
    const std::string expected =
        "Cannot read file \"" + file + "\". " + SystemErrorMessage(static_cast<int32_t>(ERROR_LOCK_VIOLATION));
    const Ref<IHash> md5(new TMD5());
    // The whole file is read ahead on a second thread; 100 bytes are read by the plain loop.
    ExpectRaises<EReadError>([&] { md5->ComputeFile(file, 0, -1); }, expected);
    ExpectRaises<EReadError>([&] { md5->ComputeFile(file, (1 << 20) - 10, 100); }, expected);
    UnlockFile(holder, 1 << 20, 0, 1 << 20, 0);
    CloseHandle(holder);
    EXPECT_EQ(md5->ComputeFile(file, 0, -1)->GetBytes().Length(), 16);
}

} // namespace
#endif
