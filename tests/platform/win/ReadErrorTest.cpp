// A read that fails on a real file: the stream road raises the file stream's
// error with the file's name and the system's reason, also when it reads
// ahead on a second thread.
#ifdef _WIN32
#include "hash/digest/HkMD5.h"
#include "platform/Exception.h"
#include "platform/FileStream.h"
#include "platform/FileSystem.h"
#include "platform/win/WinApi.h"
#include "support/ExpectRaises.h"
#include "support/TestData.h"

#include <gtest/gtest.h>

namespace {

TEST(ReadErrorTest, AFailedReadNamesTheFileAndTheSystemsReason)
{
    TempFolder folder;
    // A file opened for writing only: every read of it fails with "access denied".
    const std::string reason = SystemErrorMessage(static_cast<int32_t>(ERROR_ACCESS_DENIED));
    const Ref<IHash> md5(new TMD5());
    for (const int32_t length : {100, 3 << 20}) { // read by the plain loop, and read ahead
        SCOPED_TRACE(length);
        const std::string file = folder.WriteFile(length < 1000 ? "small.bin" : "large.bin", TestBytes(length, 9));
        std::string expected = "Cannot read file \"";
        expected.append(file).append("\". ").append(reason);
        TFileStream writeOnly(file, fmOpenWrite | fmShareDenyNone);
        ExpectRaises<EReadError>([&] { md5->ComputeStream(&writeOnly, -1); }, expected);
    }
}

} // namespace
#endif
