/*
 * Exercises the saved-game record through its public calls: naming the file, storing and showing a
 * description, sorting, filling without a player and reading a head back. Files are put under
 * "Data/", while the record works with game paths that lack that folder. The reading test writes a
 * real head into memory, alters its text and feeds each variant to ReadSaveFile.
 */
#include "rpg/core/files/devices/FileBuf.h"
#include "rpg/core/files/devices/FileOpenFlags.h"
#include "rpg/core/streams/ObjectFileStream.h"
#include "rpg/core/tests/DataFolderTest.h"
#include "rpg/graphics2d/screen/DirtyRectFrame.h"
#include "rpg/world/holder/LayerHolder.h"
#include "rpg/world/holder/tests/TestLayerHolder.h"
#include "rpg/world/saves/SaveGameStats.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>

using SaveGameStats = DataFolderTest;

TEST_F(SaveGameStats, FileNamesKeepLettersAndLaterDigitsAndStepPastExistingFiles)
{
    // The third case drops only the opening 2 and keeps the later 3. The last description has 60
    // letters and loses its final four, GHIJ, to stay within 56.
    const struct {
        const char* description;
        const char* name;
    } cases[] = {
        {"My save: Act 2!", "SaveGames/MysaveAct2.sav"},
        {"?!, -- ..", "SaveGames/SaveFile.sav"},
        {"2nd try 3", "SaveGames/ndtry3.sav"},
        {"../../etc/passwd", "SaveGames/etcpasswd.sav"},
        {"abcdefghijABCDEFGHIJabcdefghijABCDEFGHIJabcdefghijABCDEFGHIJ",
         "SaveGames/abcdefghijABCDEFGHIJabcdefghijABCDEFGHIJabcdefghijABCDEF.sav"},
    };
    for (const auto& c : cases) {
        CSaveGameStats stats;
        stats.ResetToDefaults();
        stats.SetDescription(c.description);
        stats.MakeSaveFileName();
        EXPECT_STREQ(stats.m_SaveGameFileName.GetCString(), c.name) << c.description;
    }

    CSaveGameStats stats;
    stats.ResetToDefaults();
    stats.SetDescription("My save: Act 2!");
    stats.MakeSaveFileName();
    for (const char* next : {"SaveGames/MysaveAct2_2.sav", "SaveGames/MysaveAct2_3.sav"}) {
        // Creating the file just named forces the next call to step on: once MysaveAct2.sav exists
        // the name becomes _2, and once that exists too it becomes _3.
        Put(std::string("Data/") + stats.m_SaveGameFileName.GetCString(), "saved");
        stats.MakeSaveFileName();
        EXPECT_STREQ(stats.m_SaveGameFileName.GetCString(), next);
    }
}

TEST_F(SaveGameStats, ADescriptionThatNamesItsMapShowsTheMapOfTheReader)
{
    CSaveGameStats stats;
    stats.ResetToDefaults();
    // The map description has to be set before SetDescription, which looks for that text to put
    // the placeholder in its place.
    stats.m_MapDescription = "Old Mill";
    stats.SetDescription("Saved at Old Mill");
    EXPECT_STREQ(stats.m_SaveGameDescription.GetCString(), "Saved at %s[MapName]");
    EXPECT_STREQ(stats.GetDescriptionText().GetCString(), "Saved at Old Mill");
    // Only the map description changes here; the stored description still holds the placeholder,
    // so the shown text follows.
    stats.m_MapDescription = "Alte Muehle";
    EXPECT_STREQ(stats.GetDescriptionText().GetCString(), "Saved at Alte Muehle");
    stats.m_SaveDateAndTime = "today";
    EXPECT_STREQ(stats.GetListText().GetCString(), "Alte Muehle\tSaved at Alte Muehle\ttoday");
}

TEST_F(SaveGameStats, SortingPutsTheNewerOfTwoEqualRowsFirst)
{
    CSaveGameStats older, newer;
    for (CSaveGameStats* stats : {&older, &newer}) {
        stats->ResetToDefaults();
        stats->m_MapDescription = "Town";
    }
    older.m_nSaveDateAndTimeNumeric = 1000;
    newer.m_nSaveDateAndTimeNumeric = 2000;
    // Column 5 is neither the map nor the description, so the date alone has to decide. A positive
    // result puts the record it is called on after the other.
    for (int column : {0, 1, 5}) {
        EXPECT_GT(older.Compare(newer, column), 0) << column;
        EXPECT_LT(newer.Compare(older, column), 0) << column;
    }
    // By character code T (84) comes before c (99), so a comparison that minds case would give the
    // opposite sign.
    newer.m_MapDescription = "castle";
    EXPECT_GT(older.Compare(newer, 0), 0);  // Town after castle, without regard to case

    // The stamps furthest apart still order by date, not by a wrapped difference.
    older.m_nSaveDateAndTimeNumeric = INT32_MIN;
    newer.m_nSaveDateAndTimeNumeric = INT32_MAX;
    // The stamps differ by 4294967295, which wraps to -1 in 32 bits and would put the older record
    // first.
    EXPECT_GT(older.Compare(newer, 2), 0);
    EXPECT_LT(newer.Compare(older, 2), 0);
}

TEST_F(SaveGameStats, FillWithoutAPlayerCharacterRecordsNoHealthAndAThumbnail)
{
    CSaveGameStats stats;
    stats.ResetToDefaults();
    EXPECT_EQ(stats.m_fPlayerHealth, 100.0f);
    // The blank thumbnail has the shape of a taken one, so the window's picture keeps its place.
    EXPECT_EQ(stats.m_ScreenShot.GetWidth(), CSaveGameStats::kShotWidth);
    EXPECT_EQ(stats.m_ScreenShot.GetHeight(), CSaveGameStats::kShotHeight);
    stats.Fill();  // no session
    EXPECT_EQ(stats.m_fPlayerHealth, 0.0f);
    EXPECT_EQ(stats.m_ScreenShot.GetWidth(), CSaveGameStats::kShotWidth);

    const auto session = std::make_unique<CTestLayerHolder>(800, 600);
    // A value other than 0 shows that the second Fill writes the health itself and does not just
    // keep the 0 of the first.
    stats.m_fPlayerHealth = 50.0f;
    stats.Fill();
    EXPECT_EQ(stats.m_fPlayerHealth, 0.0f);
    EXPECT_NE(stats.m_nSaveDateAndTimeNumeric, 0);
    EXPECT_FALSE(stats.m_SaveDateAndTime.IsEmpty());
    EXPECT_EQ(stats.m_ScreenShot.GetWidth(), CSaveGameStats::kShotWidth);
    EXPECT_EQ(stats.m_ScreenShot.GetHeight(), CSaveGameStats::kShotHeight);
    // The thumbnail now has the pixel depth of the session's own frame, from which it is scaled.
    EXPECT_EQ(stats.m_ScreenShot.GetBitsPerPixel(), session->GetDirtyRectFrame()->GetBitsPerPixel());
    // The shot is drawn without being presented, so presentation must be switched on again
    // afterwards or the game's screen would stop updating.
    EXPECT_FALSE(session->IsPresentationSuppressed());
}

namespace {

// The text form of a save's head as the game writes it.
std::string WriteHead(CSaveGameStats& stats)
{
    auto*             buffer = new CFileBuf;
    CObjectFileStream stream;
    stream.OpenOnBuffer(buffer, kOpenCreate | kOpenWrite, true);
    stats.WriteText(stream, true);
    // The text is copied with its explicit length before Close, and the buffer is not touched
    // after that.
    std::string text(reinterpret_cast<const char*>(buffer->GetData()), static_cast<std::size_t>(buffer->GetSize()));
    stream.Close();
    return text;
}

std::string Replaced(std::string text, const std::string& from, const std::string& to)
{
    const std::size_t at = text.find(from);
    // A missing pattern gives an empty string instead of the unchanged text, so a damaged case
    // that damaged nothing is caught by the check for empty bytes. Only the first occurrence is
    // replaced.
    return at == std::string::npos ? std::string() : text.replace(at, from.size(), to);
}

} // namespace

TEST_F(SaveGameStats, TheHeadOfASaveReadsBackAndDamagedHeadsAreRefused)
{
    CSaveGameStats written;
    written.ResetToDefaults();
    written.m_MapDescription = "Crypt";
    // 34.9 must show up in the written text in just this form, because the health cases at the end
    // replace it there.
    written.m_fPlayerHealth = 34.9f;
    written.m_nSaveDateAndTimeNumeric = 1234;
    // In a real save more data follows the head, so the reader has to stop at the end of the
    // record and accept what comes after.
    const std::string head = WriteHead(written) + "trailing body bytes";

    Put("Data/SaveGames/good.sav", head);
    CSaveGameStats read;
    ASSERT_TRUE(read.ReadSaveFile("SaveGames/good.sav"));
    EXPECT_STREQ(read.m_MapDescription.GetCString(), "Crypt");
    EXPECT_EQ(read.m_fPlayerHealth, 34.9f);
    EXPECT_EQ(read.m_nSaveDateAndTimeNumeric, 1234);

    // The misspelled property keeps the length and structure of the head, so only the unknown name
    // can cause the refusal. The cut leaves the first third of the bytes.
    const struct {
        const char* what;
        std::string bytes;
    } damaged[] = {
        {"garbage", "\x01\x02 not a save at all {{"},
        {"another class", Replaced(head, "CSaveGameStats", "CSaveGameData")},
        {"cut short", head.substr(0, head.size() / 3)},
        {"unknown property", Replaced(head, "Elapsed Time=", "Elapsed Tyme=")},
    };
    for (const auto& d : damaged) {
        ASSERT_FALSE(d.bytes.empty()) << d.what;
        Put("Data/SaveGames/bad.sav", d.bytes);
        EXPECT_FALSE(read.ReadSaveFile("SaveGames/bad.sav")) << d.what;
    }
    EXPECT_FALSE(read.ReadSaveFile("SaveGames/missing.sav"));

    // The same record is read again after the refusals, so a failed read must not spoil a later
    // one. -5 rises to 0 and 250 falls to 100; nan is neither below 0 nor above 100, so those two
    // comparisons alone would let it through.
    for (const auto& [text, health] : {std::pair{"-5", 0.0f}, std::pair{"250", 100.0f}, std::pair{"nan", 0.0f}}) {
        Put("Data/SaveGames/odd.sav", Replaced(head, "34.9", text));
        ASSERT_TRUE(read.ReadSaveFile("SaveGames/odd.sav")) << text;
        EXPECT_EQ(read.m_fPlayerHealth, health) << text;
    }
}
