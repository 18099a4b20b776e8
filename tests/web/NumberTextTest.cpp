// The number reading and writing that the browser build uses where its standard library has
// integer charconv only, checked here against this compiler's own float charconv.
#define GV_FLOAT_CHARCONV 0
#include "NumberText.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

#include <gtest/gtest.h>

namespace {

// Checks the fallback number code against the standard library by feeding both the same input.
// readWith parses a word by either route and returns a Read, so a test can set the two results
// side by side. The last test goes the other way: it writes floats as text and reads them back.
struct Read {
    bool ok;
    double value;
};

// A word counts as read only if the parse gave no error and used up every character: "1.5abc"
// yields 1.5 but stops at the a, so ok is false.
template <class T>
Read readWith(bool fallback, const std::string& word) {
    T v{};
    const char* end = word.data() + word.size();
    auto [ptr, ec] = fallback ? NumberText::fromChars(word.data(), end, v) : std::from_chars(word.data(), end, v);
    return {ec == std::errc() && ptr == end, static_cast<double>(v)};
}

TEST(NumberText, ReadsTheWordsFromCharsReads) {
    const char* const words[] = {"0", "1", "-2.5", "400", "239.99", "1e3", "2.5E-2", ".5", "5.", "-0",
                                 "+1", " 1", "1 ", "0x10", "1p3", "", "-", "abc", "1.5abc", "1e", "inf",
                                 "-inf", "nan", "3.5e38", "1e39", "1e308"};
    for (const char* word : words) {
        SCOPED_TRACE(word);
        // Both widths matter: 3.5e38 is above the largest float, about 3.4e38, yet fits a double.
        const Read expectedF = readWith<float>(false, word), gotF = readWith<float>(true, word);
        EXPECT_EQ(gotF.ok, expectedF.ok) << "float";
        // NaN never compares equal to itself, so for it only ok is checked.
        if (expectedF.ok && gotF.ok && !std::isnan(expectedF.value)) {
            EXPECT_EQ(gotF.value, expectedF.value);
        }
        const Read expectedD = readWith<double>(false, word), gotD = readWith<double>(true, word);
        EXPECT_EQ(gotD.ok, expectedD.ok) << "double";
        if (expectedD.ok && gotD.ok && !std::isnan(expectedD.value)) {
            EXPECT_EQ(gotD.value, expectedD.value);
        }
    }
}

TEST(NumberText, IntegersGoStraightToFromChars) {
    // 4294967296 is 2^32, one more than 32 bits can hold.
    EXPECT_TRUE(readWith<unsigned long long>(true, "4294967296").ok);
    EXPECT_FALSE(readWith<long>(true, "1.5").ok);
    EXPECT_FALSE(readWith<long>(true, "+3").ok);
}

TEST(NumberText, WritesTheShortestTextThatReadsBack) {
    const float values[] = {0.0f, 1.0f, 0.1f, -2.5f, 1.0f / 3.0f, 400.0f, 239.99f, 1e-7f, 3.4e38f, 16777216.0f,
                            std::numeric_limits<float>::min(), std::numeric_limits<float>::denorm_min()};
    for (float v : values) {
        SCOPED_TRACE(v);
        char mine[32], theirs[32];
        // The last byte is held back for the terminator that strtof and strtod need.
        char* end = NumberText::shortest(mine, mine + sizeof mine - 1, v);
        ASSERT_NE(end, nullptr);
        *end = '\0';
        auto [theirEnd, ec] = std::to_chars(theirs, theirs + sizeof theirs - 1, v);
        ASSERT_EQ(ec, std::errc());
        *theirEnd = '\0';
        EXPECT_EQ(std::strtof(mine, nullptr), v);
        // The dump keeps the double read from the text: both texts must give the same one.
        EXPECT_EQ(std::strtod(mine, nullptr), std::strtod(theirs, nullptr)) << mine << " vs " << theirs;
    }
    // Three bytes cannot hold 0.125, not even without its leading zero.
    char tiny[3];
    EXPECT_EQ(NumberText::shortest(tiny, tiny + sizeof tiny, 0.125f), nullptr) << "no room";
}

}  // namespace
