// A device or a pipe as the file to hash or to show: every entry, the CRC
// ones included, names it in the same error at once, and none reads it.
#include "app/Digest.h"
#include "app/HashFactory.h"
#include "platform/Exception.h"
#include "platform/FileStream.h"
#include "platform/Format.h"
#include "support/ExpectRaises.h"
#include "support/TestData.h"

#include <gtest/gtest.h>

#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace {

TEST(DeviceInputTest, EveryEntryAndTheSizeProbeNameItAtOnce)
{
    TempFolder folder;
#ifdef _WIN32
    const std::string device = "COM1";
#else
    const std::string device = folder.File("fifo");
    ASSERT_EQ(::mkfifo(device.c_str(), 0600), 0);
#endif
    const std::string refused = Format(SFOpenErrorEx, {device, SNotRegularFile});
    for (const int32_t row : {kMD5Row, kCrc32Row, kCrc64Row, 74})
        ExpectRaises<EFOpenError>([&] { DigestText(row, device); }, refused);
    ExpectRaises<EFOpenError>([&] { ProbeFileSize(device); }, refused);
}

} // namespace
