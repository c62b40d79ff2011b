// Hashing files: the road the application takes.
#include "hash/core/HkHash.h"
#include "hash/core/HkHashKitTypes.h"
#include "hash/digest/HkMD5.h"
#include "platform/Exception.h"
#include "platform/FileStream.h"
#include "platform/FileSystem.h"
#include "support/ExpectRaises.h"
#include "support/Processors.h"
#include "support/TestData.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace {

// The digest these tests expect for no input at all: an empty file, or a start at or past the end
// with nothing left to read.
const std::string kEmptyMd5 = "d41d8cd98f00b204e9800998ecf8427e";

std::string Md5OfFile(const std::string& file, int64_t from = 0, int64_t length = -1)
{
    // A length of -1 reads from `from` to the end of the file; the digest's bytes come back as
    // lower-case hex so they compare with the string constants.
    return ToLowerHex(MakeRef<TMD5>()->ComputeFile(file, from, length)->GetBytes());
}

std::string Md5(const TBytes& data) { return ToLowerHex(MakeRef<TMD5>()->ComputeBytes(data)->GetBytes()); }

TEST(TransformFileTest, ChunkEdgesGiveTheDigestOfTheBytes)
{
    TempFolder folder;
    // The lengths end one byte before, exactly on, and one byte past a multiple of 65536, and the
    // last ends on the third multiple, so the file read stops at every kind of chunk edge.
    for (const int32_t length : {65535, 65536, 65537, 3 * 65536}) {
        const TBytes data = TestBytes(length, 21);
        EXPECT_EQ(Md5OfFile(folder.WriteFile("chunks.bin", data)), Md5(data)) << length;
    }
}

TEST(TransformFileTest, EmptyFilesAndStartsAtOrBeyondTheEnd)
{
    TempFolder folder;
    EXPECT_EQ(Md5OfFile(folder.WriteFile("empty.bin", TBytes())), kEmptyMd5);
    const std::string file = folder.WriteFile("ten.bin", TestBytes(10));
    // A start equal to the size, or beyond it, with no length gives the empty digest rather than
    // an error.
    EXPECT_EQ(Md5OfFile(file, 10, -1), kEmptyMd5);
    EXPECT_EQ(Md5OfFile(file, 20, -1), kEmptyMd5);
    EXPECT_EQ(Md5OfFile(file, 10, 0), kEmptyMd5);
    try {
        // Only a positive length from past the end is refused; length 0 from offset 10 above is
        // accepted.
        Md5OfFile(file, 20, 1);
        FAIL() << "no exception";
    } catch (const EIndexOutOfRangeHashKitException& e) {
        EXPECT_EQ(e.Message(), "Cannot read beyond stream end");
    }
    // Bytes 4 to 9 of the ten: a bounded range that ends exactly at the end of the file.
    EXPECT_EQ(Md5OfFile(file, 4, 6), Md5(TBytes::FromRange(TestBytes(10).Data() + 4, 6)));
}

TEST(TransformFileTest, AMissingFileIsNamedInTheError)
{
    TempFolder folder;
    const std::string missing = folder.File("no such file.bin");
    try {
        Md5OfFile(missing);
        FAIL() << "no exception";
    } catch (const EArgumentHashKitException& e) {
        // The message carries the full path as given, quoted.
        EXPECT_EQ(e.Message(), "File \"" + missing + "\" not found");
    }
    // A folder is no file.
    EXPECT_THROW(Md5OfFile(PathToUtf8(folder.Path())), EArgumentHashKitException);
}

TEST(TransformFileTest, InvalidOffsetsAndLengthsAreRefusedBeforeOpening)
{
    TempFolder folder;
    const std::string file = folder.WriteFile("ten.bin", TestBytes(10));
    try {
        Md5OfFile(file, -1, -1);
        FAIL() << "no exception";
    } catch (const EArgumentOutOfRangeHashKitException& e) {
        EXPECT_EQ(e.Message(), "The start offset must not be negative, not -1");
    }
    EXPECT_THROW(Md5OfFile(file, 0, -5), EArgumentOutOfRangeHashKitException);
    // The same length error comes for a file that does not exist, so the argument checks run
    // before any attempt to open it.
    EXPECT_THROW(Md5OfFile(folder.File("missing"), 0, -5), EArgumentOutOfRangeHashKitException);
}

TEST(TransformFileTest, NamesInAnyScript)
{
    TempFolder folder;
    const TBytes data = TestBytes(1234, 8);
    // German, Greek, Chinese and a character outside the basic plane.
    const std::string name = "Pr\xC3\xBC"
                             "fsumme \xCE\xB1\xCE\xB2 \xE6\x96\x87\xE4\xBB\xB6 \xF0\x9F\x98\x80.bin";
    // The name goes in and out as UTF-8 bytes; the digest must equal that of the data written
    // under it.
    EXPECT_EQ(Md5OfFile(folder.WriteFile(name, data)), Md5(data));
}

TEST(TransformFileTest, LongPaths)
{
    TempFolder folder;
    std::string deep = PathToUtf8(folder.Path());
    // Six folders of 50 characters each push the path past the 300 characters the assert below
    // requires.
    for (int32_t i = 0; i < 6; ++i)
        deep += "/" + std::string(50, static_cast<char>('a' + i));
    ASSERT_TRUE(ForceDirectories(deep));
    const std::string file = deep + "/file.bin";
    ASSERT_GT(file.size(), 300u);
    const TBytes data = TestBytes(100, 9);
    {
        // The inner block closes the stream before the file is checked and hashed.
        TFileStream out(file, fmCreate);
        out.WriteBuffer(data.Data(), data.Length());
    }
    EXPECT_TRUE(FileExists(file));
    EXPECT_EQ(Md5OfFile(file), Md5(data));
    EXPECT_TRUE(RemoveFile(file));
}

#ifndef _WIN32
// Keeps what it is fed and, after its first piece, changes the file it
// hashes. (On Windows the file road's share mode keeps every writer out
// while the file is read, so only other systems' files change under it.)
class TChangingFileHash final : public THash {
public:
    explicit TChangingFileHash(std::function<void()> change) : THash(0, 1), change_(std::move(change)) {}
    using THash::TransformBytes;
    // Clears what was kept, so each run's message holds only that run's bytes.
    void Initialize() override { message.clear(); }
    void TransformBytes(const TBytes& data, int32_t index, int32_t length) override
    {
        message.insert(message.end(), data.Data() + index, data.Data() + index + length);
        // std::exchange empties change_ before calling it, so the file changes exactly once, after
        // the first piece has been kept.
        if (change_)
            std::exchange(change_, nullptr)();
    }
    // An empty result is returned; these tests look only at `message`.
    Ref<IHashResult> TransformFinal() override { return Ref<IHashResult>(); }
    std::vector<uint8_t> message;

private:
    std::function<void()> change_;
};

// A file that ends before the size it had when it was opened raises, on
// the plain loop (small files, one processor) and reading ahead (large
// files), to the end and bounded; one that grows is read as the loop always
// read it: to the end, to its new end; bounded, to the length.
TEST(TransformFileTest, AFileThatShrinksWhileItIsReadRaisesAndOneThatGrowsIsReadOn)
{
    TempFolder folder;
    for (const bool oneProcessor : {false, true}) {
        std::unique_ptr<ScopedOneProcessor> one;
        if (oneProcessor) {
            one = std::make_unique<ScopedOneProcessor>();
            ASSERT_TRUE(one->Narrowed());
        }
        // One size per road, as the comment above says: about 200 KiB for the plain loop and about
        // 3 MiB for reading ahead, each 3 bytes past a round size so the file does not end on a
        // chunk edge.
        for (const int32_t size : {200 * 1024 + 3, 3 * 1024 * 1024 + 3}) {
            SCOPED_TRACE(std::to_string(size) + (oneProcessor ? " on one processor" : ""));
            // Half as large again as the file: the first `size` bytes are written at the start,
            // and `grow` appends the rest.
            const TBytes grown = TestBytes(size + size / 2, 17);
            const std::string file = folder.File("changing.bin");
            const auto write = [&] { folder.WriteFile("changing.bin", TBytes::FromRange(grown.Data(), size)); };
            // Cuts the file to half its size while the hash is on its first piece, below the size
            // it had when it was opened.
            const auto shrink = [&] { std::filesystem::resize_file(PathFromUtf8(file), size / 2); };
            const auto grow = [&] {
                TFileStream out(file, fmOpenWrite);
                out.Seek(0, TSeekOrigin::soEnd);
                out.WriteBuffer(grown.Data() + size, grown.Length() - size);
            };
            const auto prefix = [&](int64_t n) { return std::vector<uint8_t>(grown.Data(), grown.Data() + n); };
            // -1 reads to the end; size - 1000 is a bound that lies inside the original file.
            for (const int64_t length : {int64_t{-1}, int64_t{size - 1000}}) {
                SCOPED_TRACE(length);
                // The file is rewritten before each run, since the previous run shrank it or made
                // it grow.
                write();
                const auto shrinking = MakeRef<TChangingFileHash>(shrink);
                ExpectRaises<EReadError>([&] { shrinking->TransformFile(file, 0, length); },
                                         "The file changed while it was read");
                write();
                const auto growing = MakeRef<TChangingFileHash>(grow);
                growing->TransformFile(file, 0, length);
                // To the end, every byte of `grown` is fed, including those appended during the
                // read; bounded, only the first `length` bytes are fed.
                EXPECT_EQ(growing->message, prefix(length < 0 ? grown.Length() : length));
            }
        }
    }
}
#endif

} // namespace
