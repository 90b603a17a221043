#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <string>

#include "engine/core/DecimalText.h"

namespace hw {
namespace {

// The strtod form stands in for from_chars where the standard library lacks it (the web
// build): it must accept and refuse exactly the same texts, with the same values.
TEST(DecimalTextTest, StrtodFormReadsWhatFromCharsReads) {
    const char* cases[] = {"60",    "60.0",  "-1.5e3", "1e30",  ".5",     "5.",    "0",
                           "-0",    "1e400", "1e-400", " 1",    "+1",     "1 ",    "0x10",
                           "",      "1e",    "abc",    "6O",    "1,5",    "--1",   "inf",
                           "-inf",  "nan",   "1e+2",   "\t1",   "9.2e18", "0.1.2", "e5"};
    for (const char* text : cases) {
        const std::string s = text;
        double expected = -7, got = -7;
        auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), expected);
        const bool fromChars = ec == std::errc() && p == s.data() + s.size();
        const bool byStrtod = ReadWholeDoubleByStrtod(s.data(), s.data() + s.size(), got);
        EXPECT_EQ(byStrtod, fromChars) << "'" << s << "'";
        if (fromChars && byStrtod) {
            if (std::isnan(expected))
                EXPECT_TRUE(std::isnan(got)) << "'" << s << "'";
            else
                EXPECT_EQ(got, expected) << "'" << s << "'";
        }
    }
}

}  // namespace
}  // namespace hw
