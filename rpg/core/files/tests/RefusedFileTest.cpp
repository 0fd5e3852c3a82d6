// Game files that could not be used are named on standard error, once each.

#include "rpg/core/files/RefusedFile.h"

#include <gtest/gtest.h>

namespace {

TEST(RefusedFile, NamesEachFileOnceAndSkipsUnnamedOnes)
{
    ::testing::internal::CaptureStderr();
    ReportRefusedFile("Cache/Interface/Menu Background.frm16", "it is not a picture");
    ReportRefusedFile("Cache/Interface/Menu Background.frm16", "it is not a picture");
    ReportRefusedFile("Rules.txt", "it names no class");
    ReportRefusedFile("", "nothing");
    ReportRefusedFile(nullptr, "nothing");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "Cannot use the game file \"Cache/Interface/Menu Background.frm16\": it is not a picture\n"
              "Cannot use the game file \"Rules.txt\": it names no class\n");
}

} // namespace
