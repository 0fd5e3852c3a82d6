/*
 * Checks the summary kept with a saved game: the file name made from its description, the
 * description text that follows the map's name, the order of list rows and what Fill records. The
 * tests start from ResetToDefaults and then set the fields they are about. The file-name test also
 * writes into the fixture's data folder.
 */
#include "rpg/core/tests/DataFolderTest.h"
#include "rpg/graphics2d/screen/DirtyRectFrame.h"
#include "rpg/world/SaveGameStats.h"
#include "rpg/world/holder/LayerHolder.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using SaveGameStats = DataFolderTest;

TEST_F(SaveGameStats, FileNamesKeepLettersAndLaterDigitsAndStepPastExistingFiles)
{
    // Spaces and punctuation drop out and so does a leading digit, so "2nd try 3" gives ndtry3;
    // with nothing left the name falls back to SaveFile. The last case has 60 letters and keeps
    // 56, which with ".sav" makes 60 characters.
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
        // The file must exist before the next call, since a name is stepped past when it is taken.
        // The number replaces the last one, giving _3 and not _2_2.
        Put(std::string("Data/") + stats.m_SaveGameFileName.GetCString(), "saved");
        stats.MakeSaveFileName();
        EXPECT_STREQ(stats.m_SaveGameFileName.GetCString(), next);
    }
}

TEST_F(SaveGameStats, ADescriptionThatNamesItsMapShowsTheMapOfTheReader)
{
    CSaveGameStats stats;
    stats.ResetToDefaults();
    // The map must be set before the description: SetDescription swaps the map's name for a
    // placeholder that GetDescriptionText later fills from the current m_MapDescription.
    stats.m_MapDescription = "Old Mill";
    stats.SetDescription("Saved at Old Mill");
    EXPECT_STREQ(stats.m_SaveGameDescription.GetCString(), "Saved at %s[MapName]");
    EXPECT_STREQ(stats.GetDescriptionText().GetCString(), "Saved at Old Mill");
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
    // With equal texts the time decides, and the larger number sorts first: 2000 comes before 1000
    // in each column tried.
    older.m_nSaveDateAndTimeNumeric = 1000;
    newer.m_nSaveDateAndTimeNumeric = 2000;
    for (int column : {0, 1, 5}) {
        EXPECT_GT(older.Compare(newer, column), 0) << column;
        EXPECT_LT(newer.Compare(older, column), 0) << column;
    }
    // By character code 'T' (84) would come before 'c' (99), so a case-sensitive compare would
    // give the opposite sign.
    newer.m_MapDescription = "castle";
    EXPECT_GT(older.Compare(newer, 0), 0);  // Town after castle, without regard to case
}

TEST_F(SaveGameStats, FillWithoutAPlayerCharacterRecordsNoHealthAndAThumbnail)
{
    CSaveGameStats stats;
    stats.ResetToDefaults();
    EXPECT_EQ(stats.m_fPlayerHealth, 100.0f);
    EXPECT_EQ(stats.m_ScreenShot.GetWidth(), 188u);
    stats.Fill();  // no session
    EXPECT_EQ(stats.m_fPlayerHealth, 0.0f);
    EXPECT_EQ(stats.m_ScreenShot.GetWidth(), CSaveGameStats::kShotWidth);

    const auto session = std::make_unique<CLayerHolder>(800, 600);
    // A value other than 0 shows that Fill overwrites the health and does not just leave the 0 of
    // the earlier call.
    stats.m_fPlayerHealth = 50.0f;
    stats.Fill();
    EXPECT_EQ(stats.m_fPlayerHealth, 0.0f);
    EXPECT_NE(stats.m_nSaveDateAndTimeNumeric, 0);
    EXPECT_FALSE(stats.m_SaveDateAndTime.IsEmpty());
    EXPECT_EQ(stats.m_ScreenShot.GetWidth(), CSaveGameStats::kShotWidth);
    EXPECT_EQ(stats.m_ScreenShot.GetHeight(), CSaveGameStats::kShotHeight);
    EXPECT_EQ(stats.m_ScreenShot.GetBitsPerPixel(), session->GetDirtyRectFrame()->GetBitsPerPixel());
    EXPECT_FALSE(session->IsPresentationSuppressed());
}
