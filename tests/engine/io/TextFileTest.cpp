#include "engine/io/TextFile.h"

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

}  // namespace
