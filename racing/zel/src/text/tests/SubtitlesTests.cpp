/*
 * Writes subtitle CSV files and a tuning file into a scratch folder, then loads them, steps the
 * clock and checks which line is current and what gets drawn. The CSV splitter and the time-stamp
 * parser are tested first, on their own. Playback depends on the global frame timer, which Run
 * sets to fixed steps.
 */
#include "racing/zel/src/text/Subtitles.h"

#include <gtest/gtest.h>

#include "racing/zel/src/core/FrameTimer.h"
#include "racing/zel/src/core/tests/ReportCapture.h"
#include "racing/zel/src/dat/AssetManager.h"
#include "racing/zel/src/parse/CsvLine.h"
#include "racing/zel/src/text/tests/TextTestSupport.h"

namespace {

TEST(CsvLine, QuotesFieldsAndLimits) {
    char a[8] = "x", b[8] = "x", c[8] = "keep";
    char* fields[3] = {a, b, c};
    // Quotes protect the comma and are dropped, so the second field becomes t,wo. The line ends at
    // the carriage return, before a third field.
    SplitCsvLine("one,\"t,w\"o\r\nrest", 3, 8, fields);
    EXPECT_STREQ(a, "one");
    EXPECT_STREQ(b, "t,wo");
    EXPECT_STREQ(c, "keep");  // not reached: unchanged
    // A field of 8 bytes keeps 7 characters and the terminator, and the fourth value has no field
    // to go to.
    SplitCsvLine("abcdefghijk,z,y,w", 3, 8, fields);
    EXPECT_STREQ(a, "abcdefg");
    EXPECT_STREQ(c, "y");
}

TEST(SubtitleTime, StampsAndPlainNumbers) {
    float t = 0;
    EXPECT_TRUE(txtParseSubtitleTime("00:01:02:50", t));
    // 1 * 60 + 2 + 50 / 100: the last part counts hundredths of a second.
    EXPECT_FLOAT_EQ(t, 62.5f);
    EXPECT_TRUE(txtParseSubtitleTime("62.5", t));
    EXPECT_FLOAT_EQ(t, 62.5f);
    // A stamp needs four parts; three are refused rather than guessed at.
    EXPECT_FALSE(txtParseSubtitleTime("1:02:50", t));
}

class SubtitlesTest : public ::testing::Test {
protected:
    void SetUp() override {
        gfxRecordingReset();
        std::filesystem::create_directories(scratch.folder + "/tune/subtitle");
        // Only the letters of "Hi" are given glyphs, since that is the one text that gets drawn.
        FontFile(1.02f, 20, 1, 6, {{'H', 0, 0, 5, 5, 0, 0}, {'i', 0, 0, 5, 5, 0, 0}}, {2})
            .Save(scratch.Font("navigator_large"));
        folder = scratch.folder + "/tune/subtitle/";
    }
    void TearDown() override {
        txtFreeAllFontTex();
    }
    // Frames of 0.1 s.
    static void Run(txtSubtitles& subs, int frames) {
        datFrameTimer::FixedStep(10.0f, 1);
        for (int i = 0; i < frames; ++i) {
            // The timer moves first, so the subtitles see the new frame's step.
            datFrameTimer::Update();
            subs.Update();
        }
    }
    void Write(const std::string& name, const std::string& text) {
        std::FILE* f = std::fopen((folder + name).c_str(), "wb");
        std::fwrite(text.data(), 1, text.size(), f);
        std::fclose(f);
    }
    TextScratch scratch;
    std::string folder;
};

TEST_F(SubtitlesTest, LoadsCorrectsAndAdvances) {
    // The first line is a heading and is skipped. A "time correction" line is not stored; its
    // start is added to a running shift for the lines after it, first 2.0 and then 2.5 in total.
    Write("intro.csv",
          "Start,English,Spanish,French,German,Italian,Thought,End\n"
          "1.0,Hi,Hola,Salut,Hallo,Ciao,FALSE,2.0\n"
          "2.0,time correction,,,,,,0\n"
          "00:00:03:00,Think,Pienso,,,,true,00:00:04:00\n"
          "0.5,time correction,,,,,,0\n"
          "5,Last,,,,,,6\n");
    txtSubtitles subs;
    ASSERT_TRUE(subs.Load("intro.txt"));  // ".txt" is dropped
    ASSERT_EQ(subs.GetLineCount(), 3);
    EXPECT_EQ(subs.GetLine(0).start, 1.0f);
    EXPECT_STREQ(subs.GetLine(0).text[1], "Hola");
    EXPECT_EQ(subs.GetLine(1).start, 5.0f);   // 3 + 2
    EXPECT_EQ(subs.GetLine(1).end, 6.0f);
    EXPECT_TRUE(subs.GetLine(1).thought);
    EXPECT_EQ(subs.GetLine(2).start, 7.5f);   // 5 + 2 + 0.5
    // Slots past the last line hold kNever as their start, so playback does not move on to them.
    EXPECT_EQ(subs.GetLine(3).start, txtSubtitles::kNever);

    subs.SetFont("anything");
    // 0.5 s is before the first start at 1.0, so no line is current and Draw does nothing.
    Run(subs, 5);
    EXPECT_EQ(subs.GetCurrentLine(), -1);
    subs.Draw();
    EXPECT_TRUE(gfxRecorded().draws.empty());
    Run(subs, 6);
    EXPECT_EQ(subs.GetCurrentLine(), 0);
    // The clock reaches 8.1 s, past the starts at 5.0 and 7.5, and the 70 updates leave ample room
    // for two single steps.
    Run(subs, 70);  // past both later starts: one line per update
    EXPECT_EQ(subs.GetCurrentLine(), 2);
    // The last line ends at 8.5 s, yet its index stays current.
    Run(subs, 100);
    EXPECT_EQ(subs.GetCurrentLine(), 2);
}

TEST_F(SubtitlesTest, DrawsTheCurrentLineInItsColour) {
    Write("talk.csv", "title\n0,Hi,,,,,FALSE,9\n");
    txtSubtitles subs;
    ASSERT_TRUE(subs.Load("talk"));
    subs.SetFont(nullptr);
    Run(subs, 1);
    subs.Draw();
    ASSERT_EQ(gfxRecorded().draws.size(), 1u);
    EXPECT_EQ(gfxRecorded().draws[0].colour, 0xFFFFFFFFu);
    // The height is a fraction of a 480-line screen, 0.88 by default.
    EXPECT_EQ(gfxRecorded().draws[0].origin[1], 480.0f * 0.88f);
    EXPECT_TRUE(gfxRecorded().alphaBlend);
    EXPECT_EQ(gfxRecorded().blendValue, 128);
    EXPECT_EQ(subs.GetDrawParams().clipRight, 640);
    EXPECT_EQ(gfxRecorded().draws[0].quads.size(), 8u);
}

TEST_F(SubtitlesTest, BadStampStopsReadingAndMissingFileFails) {
    ReportCapture capture;
    Write("bad.csv", "title\n1,A,,,,,,2\n1:2,B,,,,,,3\n4,C,,,,,,5\n");
    txtSubtitles subs;
    // Reading stops at the malformed stamp, but Load still succeeds with the line before it; the
    // valid line after it is lost.
    EXPECT_TRUE(subs.Load("bad"));
    EXPECT_EQ(subs.GetLineCount(), 1);
    EXPECT_NE(capture.debug.find("Badly formed time stamp in bad.sub (1:2)"), std::string::npos);
    EXPECT_FALSE(subs.Load("missing"));
}

TEST_F(SubtitlesTest, PositionAndColoursAreTunable) {
    std::FILE* f = std::fopen((folder + "movie.txtSubtitles").c_str(), "wb");
    const std::string tune = "type: a\ntxtSubtitles {\n  Position 0.5 0.25\n  TalkColor 1 0.5 0 1\n}\n";
    std::fwrite(tune.data(), 1, tune.size(), f);
    std::fclose(f);
    txtSubtitles subs;
    subs.SetName("movie");
    EXPECT_TRUE(subs.Load());
    EXPECT_EQ(subs.position[0], 0.5f);
    EXPECT_EQ(subs.position[1], 0.25f);
    // These values are exact in binary, so they can be compared for equality even after being
    // saved as text.
    EXPECT_EQ(subs.talkColour[1], 0.5f);      // "Talk Color" is spelled without its blank
    EXPECT_EQ(subs.thoughtColour[0], 0.75f);  // absent: the default stays

    subs.thoughtColour[2] = 0.125f;
    // Saves one changed and several loaded values, then reads them into a fresh object to show
    // that both kinds survive the round trip.
    ASSERT_TRUE(subs.Save(false));
    txtSubtitles again;
    again.SetName("movie");
    EXPECT_TRUE(again.Load());
    EXPECT_EQ(again.talkColour[1], 0.5f);
    EXPECT_EQ(again.thoughtColour[2], 0.125f);
}

// A line that starts at the unused-slot time still owns its texts; the leak checker of the
// sanitizer build sees them lost when they are not freed.
TEST_F(SubtitlesTest, LinesAtTheUnusedSlotTimeAreFreed) {
    Write("late.csv", "title\n100000,A,B,C,D,E,,100001\n");
    txtSubtitles subs;
    ASSERT_TRUE(subs.Load("late"));
    EXPECT_EQ(subs.GetLineCount(), 1);
    EXPECT_STREQ(subs.GetLine(0).text[0], "A");
    // The second load replaces the first one's lines, which must be freed then; the count stays 1.
    ASSERT_TRUE(subs.Load("late"));
    EXPECT_EQ(subs.GetLineCount(), 1);
}

TEST_F(SubtitlesTest, KeepsAtMostTwentyLines) {
    std::string text = "title\n";
    // Five lines more than fit: the surplus is dropped and Load still succeeds.
    for (int i = 0; i < 25; ++i)
        text += std::to_string(i) + ",L,,,,,,100\n";
    Write("long.csv", text);
    txtSubtitles subs;
    ASSERT_TRUE(subs.Load("long"));
    EXPECT_EQ(subs.GetLineCount(), txtSubtitles::kMaxLines);
}

} // namespace
