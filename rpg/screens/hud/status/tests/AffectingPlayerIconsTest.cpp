// The status icons: a character's items added, refreshed, ordered, counted down by the server
// and copied for the client; the two script actions; the strip window's width and tool tips; and
// the drawing from the local sheet (nothing while dead, full for an item without a total).
#include "rpg/content/profile/AICharacterProfile.h"
#include "rpg/content/tests/RolePlayingData.h"
#include "rpg/core/tests/ObjectStreamHelpers.h"
#include "rpg/graphics2d/Color.h"
#include "rpg/graphics2d/Frame.h"
#include "rpg/graphics2d/lists/FrameList.h"
#include "rpg/rules/attributes/CharacterClientData.h"
#include "rpg/screens/hud/status/AffectingPlayerArray.h"
#include "rpg/screens/hud/status/AffectingPlayerIconActions.h"
#include "rpg/screens/hud/status/AffectingPlayerIconWindow.h"
#include "rpg/screens/hud/status/AffectingPlayerItem.h"
#include "rpg/screens/hud/tests/HudTestPictures.h"
#include "rpg/world/entities/characters/EntityWalking.h"
#include "rpg/world/holder/LayerHolder.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Each test gets a player character with a profile and three known pictures, and works on that
// character's own list of items. The strip and the drawing see the list only through the local
// character sheet, which a test fills by calling SendSheet.
class AffectingPlayerIconsTest : public RolePlayingDataTest {
protected:
    void SetUp() override
    {
        RolePlayingDataTest::SetUp();
        // The drawing test needs a sheet that counts as alive, and hit points of 0 make it dead.
        PutDerived("(HP) Hit Points", 20.0f);
        // The size of 24 by 24 goes into the expected strip width, the hover points and the bar
        // positions below.
        for (const char* icon : {"Poison", "Bless", "Haste"}) PutHudPicture(icon, 24, 24);
        // The frame list has to pick up the new pictures before Icon can find them by name.
        GetFrameList().Refresh();
        Rescan();
        m_hero = std::make_unique<CEntityWalking>();
        m_hero->ResetToDefaults();
        // The list of items is reached through the character's profile, so without this Items
        // would dereference null.
        m_hero->AddAI(new CAICharacterProfile);
        CLayerHolder::SetPlayers(1, {m_hero.get()});
    }
    void TearDown() override
    {
        // The sheet is shared by the whole process, so icons left in it would show up in the next
        // test.
        GetLocalCharacterClientData().Reset();
        m_hero.reset();
        RolePlayingDataTest::TearDown();
        // Refreshed once more after the base class has finished, so that the list does not go on
        // offering this test's pictures.
        GetFrameList().Refresh();
    }

    // Looked up by name at each use, since an index is only good for the frame list as it stands
    // after the last refresh.
    static std::uint32_t Icon(const char* name) { return GetFrameList().FindIndexByName(name, 0); }
    CAffectingPlayerArray& Items() { return *GetAffectingPlayerArray(m_hero.get()); }
    // The times come in list order, so one comparison checks the values and the sorting together.
    std::vector<float> RemainingTimes()
    {
        std::vector<float> times;
        for (std::uint32_t i = 0; i < Items().GetCount(); ++i) times.push_back(Items().GetItem(i)->GetRemainingTime());
        return times;
    }
    // The sheet is a snapshot: items added later reach the strip and the drawing only after
    // another call.
    void SendSheet()
    {
        GetLocalCharacterClientData().FillFromCharacter(*CAICharacterProfile::GetFromLayerPart(m_hero.get()), m_hero.get());
    }

    std::unique_ptr<CEntityWalking> m_hero;
};

TEST_F(AffectingPlayerIconsTest, AnIconIsRefreshedNeverShortenedAndTheLongestLastingComesFirst)
{
    EXPECT_EQ(GetAffectingPlayerArray(nullptr), nullptr);
    CEntityWalking plain;
    plain.ResetToDefaults();
    EXPECT_EQ(GetAffectingPlayerArray(&plain), nullptr) << "no character profile";

    Items().AddOrRefresh(Icon("Poison"), 10.0f, "Poisoned");
    // 5 seconds outlast neither the total nor the remaining 10, so both times stay, yet the newer
    // text replaces the old one.
    Items().AddOrRefresh(Icon("Poison"), 5.0f, "Poisoned again");
    ASSERT_EQ(Items().GetCount(), 1u);
    EXPECT_EQ(Items().GetItem(0)->GetRemainingTime(), 10.0f);
    EXPECT_EQ(Items().GetItem(0)->GetTotalDuration(), 10.0f);
    EXPECT_STREQ(Items().GetItem(0)->GetDescriptionText().GetCString(), "Poisoned again");
    Items().AddOrRefresh(Icon("Poison"), 20.0f, "Poisoned");
    EXPECT_EQ(Items().GetItem(0)->GetTotalDuration(), 20.0f);

    // Ordered by the plain remaining times: 4.4 stays ahead of 4.0.
    Items().Remove(Icon("Poison"));
    Items().AddOrRefresh(Icon("Poison"), 4.4f, "");
    Items().AddOrRefresh(Icon("Bless"), 4.0f, "");
    // The longest time is added last and still has to come first, so the place in the list does
    // not follow the order of adding.
    Items().AddOrRefresh(Icon("Haste"), 12.0f, "");
    EXPECT_EQ(RemainingTimes(), (std::vector<float>{12.0f, 4.4f, 4.0f}));
    Items().Remove(Icon("Bless"));
    // The second removal finds no such icon and must leave the other two alone.
    Items().Remove(Icon("Bless"));
    EXPECT_EQ(RemainingTimes(), (std::vector<float>{12.0f, 4.4f}));
}

TEST_F(AffectingPlayerIconsTest, TheServerCountsDownAndTheClientGetsTimesInTwentiethsOfASecond)
{
    Items().AddOrRefresh(Icon("Poison"), 10.0f, "");
    Items().AddOrRefresh(Icon("Bless"), CAffectingPlayerItem::kNeverRunsOut, "");
    Items().AddOrRefresh(Icon("Haste"), 0.0f, "");
    // Thirty steps of 1/30 make one second. The poison's time is compared with a tolerance because
    // the repeated subtraction is not exact in floats.
    for (int frame = 0; frame < 30; ++frame) UpdateAffectingPlayerIcons(1.0f / 30.0f);
    ASSERT_EQ(Items().GetCount(), 2u) << "an item of no duration goes at the next frame";
    // Exact equality is right here, because CountDown does not subtract from this value at all.
    EXPECT_EQ(Items().GetItem(0)->GetRemainingTime(), CAffectingPlayerItem::kNeverRunsOut);
    EXPECT_NEAR(Items().GetItem(1)->GetRemainingTime(), 9.0f, 1e-4f);

    // Removed first because about 9 seconds are left, and a refresh with 3.0333 would not shorten
    // them.
    Items().Remove(Icon("Poison"));
    Items().AddOrRefresh(Icon("Poison"), 3.0333f, "");
    CAffectingPlayerArray copy;
    copy.CopyForClient(m_hero.get());
    ASSERT_EQ(copy.GetCount(), 2u);
    EXPECT_FLOAT_EQ(copy.GetItem(1)->GetRemainingTime(), 3.05f);
    EXPECT_EQ(Items().GetItem(1)->GetRemainingTime(), 3.0333f) << "the server keeps its own";
    // A null character empties the copy, so the two items from the call before must not survive.
    copy.CopyForClient(nullptr);
    EXPECT_EQ(copy.GetCount(), 0u);
}

TEST_F(AffectingPlayerIconsTest, TheActionsShowAndTakeAwayAnIconOfTheTarget)
{
    auto display = std::make_unique<CDisplayAffectingPlayerIconAction>();
    display->ResetToDefaults();
    // The text has no Duration, so the expression pointer stays null and the icon gets
    // kNeverRunsOut.
    ASSERT_TRUE(LoadText(*display, "CDisplayAffectingPlayerIconAction\n{\nAffect Description=Blessed\nIcon=Bless\n}\n"));
    EXPECT_FALSE(display->ExecuteOnTarget(nullptr, nullptr, nullptr, m_hero.get()));
    ASSERT_EQ(Items().GetCount(), 1u);
    EXPECT_EQ(Items().GetItem(0)->GetRemainingTime(), CAffectingPlayerItem::kNeverRunsOut);
    EXPECT_STREQ(Items().GetItem(0)->GetDescriptionText().GetCString(), "Blessed");

    auto timed = std::make_unique<CDisplayAffectingPlayerIconAction>();
    timed->ResetToDefaults();
    ASSERT_TRUE(LoadText(*timed, "CDisplayAffectingPlayerIconAction\n{\nIcon=Haste\nDuration=" + Constant(7.0f) + "}\n"));
    // With no trigger part given, the map for the duration's context comes from the target.
    timed->ExecuteOnTarget(nullptr, nullptr, nullptr, m_hero.get());
    EXPECT_EQ(RemainingTimes(), (std::vector<float>{CAffectingPlayerItem::kNeverRunsOut, 7.0f}));

    auto remove = std::make_unique<CRemoveAffectingPlayerIconAction>();
    remove->ResetToDefaults();
    ASSERT_TRUE(LoadText(*remove, "CRemoveAffectingPlayerIconAction\n{\nIcon=Bless\n}\n"));
    EXPECT_FALSE(remove->ExecuteOnTarget(nullptr, nullptr, nullptr, m_hero.get()));
    EXPECT_EQ(RemainingTimes(), (std::vector<float>{7.0f}));
    // A character without a profile has no list, and the action has to pass over it without
    // failing.
    CEntityWalking plain;
    plain.ResetToDefaults();
    EXPECT_FALSE(remove->ExecuteOnTarget(nullptr, nullptr, nullptr, &plain));
}

TEST_F(AffectingPlayerIconsTest, TheStripFollowsTheIconsAndShowsTheirDescriptions)
{
    CJWindow                   theme(nullptr, "HUD");
    // Declared after its parent, so it is destroyed first.
    CAffectingPlayerIconWindow strip(&theme);
    EXPECT_EQ(CAffectingPlayerIconWindow::GetInstance(), &strip);
    strip.Update(0.0f);
    // Nothing has been sent to the sheet yet, which leaves the strip at its smallest width.
    EXPECT_EQ(strip.GetWidth(), 1) << "no icons";
    EXPECT_EQ(strip.GetCursorAt(POINT{0, 0}), nullptr);

    Items().AddOrRefresh(Icon("Poison"), 10.0f, "Poisoned");
    Items().AddOrRefresh(Icon("Bless"), 4.0f, "Blessed");
    // The strip reads the sheet and not the hero, so without this call it would still find no
    // icons.
    SendSheet();
    strip.Update(0.0f);
    EXPECT_EQ(strip.GetWidth(), 24 + 30 * 2 - 25);
    // The second icon stands at (35, 5), 24 pixels square.
    EXPECT_TRUE(strip.OnHover(POINT{35, 5}));
    // The last pixel inside: 35 + 24 - 1 = 58 across and 5 + 24 - 1 = 28 down. The next check
    // stands one column further, on the exclusive right edge.
    EXPECT_TRUE(strip.OnHover(POINT{58, 28}));
    EXPECT_FALSE(strip.OnHover(POINT{59, 10}));
    // The first icon covers columns 5 to 28, so 31 lies in the gap before the second one at 35.
    EXPECT_FALSE(strip.OnHover(POINT{31, 10}));
}

TEST_F(AffectingPlayerIconsTest, TheIconsAreDrawnWithTheirTimeBarsOnlyWhileTheCharacterLives)
{
    CFrame screen;
    screen.Create(200, 50, 16);
    const CColor black(0, 0, 0, 255);
    // Tells a bar from the black background by wide colour limits, so the test does not depend on
    // the exact shade.
    const auto barAt = [&](std::int32_t x, std::int32_t y) {
        CColor colour;
        screen.GetPixelColor(x, y, &colour);
        return colour.GetRed() > 200 && colour.GetGreen() < 150;
    };
    Items().AddOrRefresh(Icon("Poison"), 10.0f, "");
    Items().AddOrRefresh(Icon("Bless"), 0.0f, "");  // no total: drawn full
    SendSheet();
    screen.Fill(&black);
    DrawAffectingPlayerIcons(screen);
    // Both bars full: from y 29 up 23 rows, beside each icon.
    for (const std::int32_t x : {5 + 26, 35 + 26}) {
        EXPECT_TRUE(barAt(x, 29));
        EXPECT_TRUE(barAt(x, 6));
        // One row above the full bar has to be background still, which bounds its height from
        // above.
        EXPECT_FALSE(barAt(x, 5));
    }

    // The sheet of a dead character.
    CCharacterClientData& sheet = GetLocalCharacterClientData();
    // Changes the sheet alone. The hero keeps his hit points and his items, so only the sheet's
    // state can stop the drawing.
    sheet.GetClassInfo()->FindProperty("Hit Points")->ReadValueText(&sheet, "0", nullptr);
    ASSERT_FALSE(sheet.IsAlive());
    // Without a fresh background the bars of the first drawing would still be there and fail the
    // check.
    screen.Fill(&black);
    DrawAffectingPlayerIcons(screen);
    EXPECT_FALSE(barAt(5 + 26, 29)) << "nothing while dead";
}

}  // namespace
