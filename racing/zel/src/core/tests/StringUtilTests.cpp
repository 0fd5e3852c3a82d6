/*
 * Checks that formatting and copying cut text to the buffer, and that paths are normalised.
 */
#include "racing/zel/src/core/StringUtil.h"

#include <gtest/gtest.h>

namespace {

TEST(StringUtil, FormatAndCopyAlwaysTerminate)
{
    char small[5];
    // Five bytes hold four characters and the NUL.
    EXPECT_EQ(coreFormatf(small, sizeof small, "%s", "abcdefgh"), 4);
    EXPECT_STREQ(small, "abcd");
    coreStrCopy(small, "xyzuvw", sizeof small);
    EXPECT_STREQ(small, "xyzu");
    // The new NUL hides what the longer text left behind.
    coreStrCopy(small, "ok", sizeof small);
    EXPECT_STREQ(small, "ok");
    char path[] = "Data/Tune/CAR.veh";
    coreNormalizePath(path);
    EXPECT_STREQ(path, "data\\tune\\car.veh");
}

} // namespace
