#include "engine/io/TextFile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "IoTestFolder.h"

namespace fs = std::filesystem;

namespace {

using TextFileTest = IoTestFolder;

TEST_F(TextFileTest, ReadsEveryByteExactly) {
    const std::string cases[] = {
        "",
        "plain text\n",
        std::string("a\0b\0\0c", 6),                   // NULs inside
        std::string("\r\n\r\x1a\xff\xfe\x00\x80", 8),  // line endings, EOF marker, high bytes
        std::string(300000, '\0') + "tail",            // larger than any stream buffer
    };
    for (const std::string& bytes : cases) {
        SCOPED_TRACE(testing::PrintToString(bytes.substr(0, 16)) + " size " +
                     std::to_string(bytes.size()));
        const fs::path file = dir / "data.bin";
        WriteRaw(file, bytes);

        std::string text = "stale";
        ASSERT_TRUE(hw::ReadTextFile(file, text));
        EXPECT_EQ(text, bytes);

        std::vector<uint8_t> raw{1, 2, 3};
        ASSERT_TRUE(hw::ReadTextFile(file, raw));
        EXPECT_EQ(raw, std::vector<uint8_t>(bytes.begin(), bytes.end()));
    }
}

TEST_F(TextFileTest, MissingFileFailsAndLeavesOutputAlone) {
    std::string text = "kept";
    EXPECT_FALSE(hw::ReadTextFile(dir / "missing.json", text));
    EXPECT_EQ(text, "kept");

    std::vector<uint8_t> raw{7};
    EXPECT_FALSE(hw::ReadTextFile(dir / "missing" / "deeper.bin", raw));
    EXPECT_EQ(raw, std::vector<uint8_t>{7});
}

// Anything but a regular file is refused at once (a FIFO would block the reader until a writer
// came, /dev/zero would never end), and so is a file over the cap.
TEST_F(TextFileTest, OnlyRegularFilesUnderTheCapAreRead) {
    ASSERT_EQ(mkfifo((dir / "fifo").c_str(), 0600), 0);
    fs::create_symlink("/dev/zero", dir / "zero");
    fs::create_directory(dir / "folder");
    WriteRaw(dir / "big.bin", std::string(2000, 'x'));
    WriteRaw(dir / "fits.bin", std::string(1000, 'x'));
    fs::create_symlink(dir / "fits.bin", dir / "link");
    struct Case {
        const char* name;
        bool ok;
        const char* error;
    } cases[] = {
        {"fifo", false, "not a regular file"},
        {"zero", false, "not a regular file"},
        {"folder", false, "a folder, not a file"},
        {"big.bin", false, "file of 2000 bytes is over the 1000-byte limit"},
        {"missing", false, "cannot open: No such file or directory"},
        {"fits.bin", true, ""},
        {"link", true, ""},  // a link to a regular file reads that file
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string text = "kept", error;
        EXPECT_EQ(hw::ReadTextFile(dir / c.name, text, error, 1000), c.ok);
        EXPECT_EQ(error, c.error);
        EXPECT_EQ(text, c.ok ? std::string(1000, 'x') : "kept");

        std::string why;
        int fd = hw::OpenRegularFile(dir / c.name, why, 1000);
        EXPECT_EQ(fd >= 0, c.ok);
        EXPECT_EQ(why, c.error);
        if (fd >= 0) close(fd);
    }
}

}  // namespace
