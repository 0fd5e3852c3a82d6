// The character window's pages on the local sheet: attribute values and traits, the perks lists
// with ranks, the skills page's experience line, its clicks and its spells dragged to the quick
// bar, and the server's halves of the skill and export calls (the sender's own character,
// nothing for a sender without one, no file left behind).
#include "rpg/content/profile/AICharacterProfile.h"
#include "rpg/content/tests/RolePlayingData.h"
#include "rpg/rules/attributes/CharacterAttribute.h"
#include "rpg/rules/attributes/CharacterClientData.h"
#include "rpg/rules/attributes/DerivedCharacterAttribute.h"
#include "rpg/rules/modifiers/CharacterPerk.h"
#include "rpg/rules/skills/SkillDescription.h"
#include "rpg/screens/character/CharacterAttributesPage.h"
#include "rpg/screens/character/CharacterExportWindow.h"
#include "rpg/screens/character/CharacterPerksWindow.h"
#include "rpg/screens/character/CharacterSkillsWindow.h"
#include "rpg/screens/hud/quickbar/QuickItemBarConfiguration.h"
#include "rpg/screens/hud/quickbar/QuickItemSlotButton.h"
#include "rpg/screens/hud/statbar/QurnStatBar.h"
#include "rpg/session/net/connections/GameSessionCallbacks.h"
#include "rpg/session/net/messages/MessageBlock.h"
#include "rpg/session/net/messages/PeerMessage.h"
#include "rpg/session/net/messages/RemoteCall.h"
#include "rpg/windows/base/ToolkitState.h"
#include "rpg/windows/controls/Button.h"
#include "rpg/windows/controls/StaticText.h"
#include "rpg/windows/lists/ListBox.h"
#include "rpg/world/entities/characters/EntityWalking.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

// Fixture with one hero, whose profile holds the real values. The pages show the single global
// client sheet instead, so a test changes the profile, calls FillSheet and then builds or
// refreshes its page. What the server's handlers do is checked on the profile; it reaches a page
// only after another FillSheet and Refresh.
class CharacterPages : public RolePlayingDataTest {
protected:
    void SetUp() override
    {
        RolePlayingDataTest::SetUp();
        m_font = MakeFont(10.0f);
        GetToolkitState().defaultFont = m_font.get();
        // Agility comes before Strength by name but after it by Sort Priority, so a page that
        // listed attributes by name would fail the order test.
        Put("Resources/Character Attributes/Agility.CharacterAttribute",
            Object("CCharacterAttribute", "Short Name=AG\nSort Priority=2\n"));
        Put("Resources/Character Attributes/Strength.CharacterAttribute",
            Object("CCharacterAttribute", "Short Name=ST\nSort Priority=1\n"));
        // Of the derived attributes here, only Armor carries the flag for the attributes window.
        // Hidden is its counterpart without the flag.
        PutDerived("Armor", 3.0f, "Display In Attributes Window=1\nShort Name=AR\nPosition=200,60\n");
        PutDerived("Hidden", 4.0f);
        PutDerived("SkillMultiplier", 1.0f);
        PutDerived("Initial Spell Bonus", 0.0f);
        // Tough can be taken three times. Keen states no rank count and is given once at most in
        // these tests.
        Put("Resources/Perks/Tough.Perk", Object("CCharacterPerk", "Display Name=Tough\nNumber of ranks=3\n"));
        Put("Resources/Perks/Keen.Perk", Object("CCharacterPerk", "Display Name=Keen\n"));
        Put("Resources/Skills/All Skills.Skill", Object("CSkillDescription", "Maximum Value=5000\n"));
        Put("Resources/Skills/Sword.Skill",
            Object("CSkillDescription", "Display Name=Sword\nParent Skill=All Skills\nMaximum Value=5000\n"
                                        "Amount To Increase Value By With Each Upgrade=1\n"));
        // The CPlugInBehaviorSpell entry is what sets Spark apart from Sword as a spell, and the
        // constant 50 gives it a value. The drag test relies on both.
        Put("Resources/Skills/Spark.Skill",
            Object("CSkillDescription", "Display Name=Spark\nParent Skill=All Skills\nInitial Value=" + Constant(50) +
                                            "Initial Minimum & Maximum=0,100\nPlugIn Behaviors=Array\n{\n"
                                            "PlugIn Behavior=CPlugInBehaviorSpell\n{\n}\n}\n"));
        // A small tree beside Sword and Spark: Lore first and Wards last in the top row, four
        // children each, and two more under Lore 3.
        PutSkill("Lore", "All Skills", "Sort Priority=-1\n");
        PutSkill("Wards", "All Skills", "Sort Priority=1\n");
        for (const char* child : {"Lore 1", "Lore 2", "Lore 3", "Lore 4"}) PutSkill(child, "Lore");
        for (const char* child : {"Ward 1", "Ward 2", "Ward 3", "Ward 4"}) PutSkill(child, "Wards");
        for (const char* child : {"Glyphs", "Runes"}) PutSkill(child, "Lore 3");
        // One spending level covers values up to 5000, so an upgrade costs 2 points wherever Sword
        // stands. That keeps the sums in the buying tests independent of its starting value.
        Put("Resources/Skill Spending Levels.txt",
            Object("CSkillSpendingLevels", "Skill Spending Levels=Array\n{\n"
                                           "Skill Spending Level=CSkillSpendingLevelInfo\n{\nMax Skill Value=5000\n"
                                           "Skill points required to upgrade skill's value=2\n}\n}\n"));
        // Three levels, starting at 0, 1000 and 3000 points. Level 3 is therefore the top one, and
        // 3000 points are just enough to reach it.
        Put("Resources/CharacterLevels.txt",
            Object("CCharacterLevels", "Character Levels=Array\n{\n"
                                       "Level=CCharacterLevelInfo\n{\nExperience Points=0\n}\n"
                                       "Level=CCharacterLevelInfo\n{\nExperience Points=1000\n}\n"
                                       "Level=CCharacterLevelInfo\n{\nExperience Points=3000\n}\n}\n"));
        // The files must all be written by now: the hero's stats are set up after this rescan, and
        // the tests look up their indexes in the lists it leaves.
        Rescan();
        m_game = std::make_unique<CTestQurnGame>();
        m_pHero = new CEntityWalking;
        m_pHero->ResetToDefaults();
        m_pProfile = new CAICharacterProfile;
        m_pProfile->ResetToDefaults();
        // From here on the profile goes with the hero: TearDown deletes m_pHero and has no delete
        // for m_pProfile.
        m_pHero->AddAI(m_pProfile);
        m_pProfile->InitializeStats(false);
        // The hero is the only player character, so he is the one found for sender 0, while sender
        // 1 has none. The tests of the server's calls depend on this.
        m_game->GetPlayerCharacters().Add(m_pHero);
    }
    // The order matters. The hero leaves the player list before he is deleted, so the list never
    // holds a dead pointer, and he goes while the game still exists. The toolkit keeps a plain
    // pointer to the font, so that is cleared before the font is freed. The sheet is global and
    // would otherwise carry values into the next test.
    void TearDown() override
    {
        m_game->GetPlayerCharacters().RemoveAll();
        delete m_pHero;
        m_game.reset();
        GetLocalCharacterClientData().Reset();
        GetToolkitState().defaultFont = nullptr;
        m_font.reset();
        std::filesystem::remove_all("Data/Characters");
        RolePlayingDataTest::TearDown();
    }
    // The extra fields are appended as they are, so each must end with its own line break. The
    // parent is given by bare name, without the "Skills/" prefix that lookups in the list use.
    void PutSkill(const std::string& name, const std::string& parent, const std::string& fields = "")
    {
        Put("Resources/Skills/" + name + ".Skill",
            Object("CSkillDescription", "Display Name=" + name + "\nParent Skill=" + parent + "\n" + fields));
    }
    void FillSheet() { GetLocalCharacterClientData().FillFromCharacter(*m_pProfile, m_pHero); }
    // Sets a sheet field through the same text reader its class info provides, which lets a test
    // choose a value without bringing the hero into that state. The property must exist under
    // exactly this name, since the result of the lookup is used at once.
    static void SetSheetValue(const char* property, const char* value)
    {
        CCharacterClientData& sheet = GetLocalCharacterClientData();
        sheet.GetClassInfo()->FindProperty(property)->ReadValueText(&sheet, value, nullptr);
    }
    // A missing folder counts as no files. The check comes first because directory_iterator throws
    // on a path that does not exist.
    static std::vector<std::string> CharacterFiles()
    {
        std::vector<std::string> files;
        if (std::filesystem::exists("Data/Characters"))
            for (const auto& entry : std::filesystem::directory_iterator("Data/Characters")) files.push_back(entry.path().string());
        return files;
    }
    // The tests treat index 0 as "no such skill", which is why several of them assert that a
    // skill's index is not 0 before using it.
    static std::uint32_t Index(CVirtualArrayBase& list, const char* name) { return list.FindIndexByName(name, 0); }
    // A missing control gives a text that no test expects, so it shows up as a failed comparison
    // and not as a crash.
    static std::string Caption(const CJWindow* window) { return window ? window->GetCaptionText() : "(none)"; }
    // Sends the call with the skill as player `sender` would, through the server's reader.
    bool CallAsPlayer(const char* call, std::uint32_t sender, std::uint32_t skill)
    {
        // False means the call is not registered or its block could not be read. True says only
        // that the block was read, not that the request had an effect: a buy sent by player 1, who
        // has no character, also returns true.
        const CFunctionBlockReader* reader = CFunctionBlockReader::Find(call);
        if (!reader) return false;
        CMessageBlock toServer;
        toServer.BuildReaderList(CFunctionBlockReader::kServerCallKind);
        toServer.BeginBlock(*reader, reader->GetDeliveryMode());
        toServer.WriteListIndex(skill, GetSkillDescriptionList());
        std::vector<std::uint8_t> bytes(toServer.GetData(), toServer.GetData() + toServer.GetSize());
        CMessageBlock atServer;
        atServer.BuildReaderList(CFunctionBlockReader::kServerCallKind);
        // The block does not name its sender, so the session has to be told before the handler
        // runs; the handler picks the character from it.
        m_game->GetSessionCallbacks().SetCurrentSender(sender);
        return ReadPeerMessage(atServer, bytes.data(), static_cast<std::uint32_t>(bytes.size()));
    }

    std::unique_ptr<CFont>         m_font;
    std::unique_ptr<CTestQurnGame> m_game;
    CEntityWalking*                m_pHero = nullptr;
    CAICharacterProfile*           m_pProfile = nullptr;  // the hero's
};

TEST_F(CharacterPages, TheAttributesPageShowsBaseAndModifiedValuesInSortOrderAndOnlyTheShownDerivedValues)
{
    CNamedResourceList<CCharacterAttribute>& attributes = GetCharacterAttributeList();
    // The modifier is added before the sheet is filled, so that Agility's base and modified values
    // differ there while Strength's stay equal. The two asserts below make sure both cases are
    // really present, as the row texts would otherwise prove nothing.
    m_pProfile->AddAttributeTemporaryModifier(Index(attributes, "Character Attributes/Agility"), 2.0f);
    FillSheet();
    const CCharacterClientData& sheet = GetLocalCharacterClientData();
    const std::uint32_t         agility = Index(attributes, "Character Attributes/Agility");
    const std::uint32_t         strength = Index(attributes, "Character Attributes/Strength");
    ASSERT_NE(sheet.GetAttributesBase()[agility], sheet.GetAttributesModified()[agility]);
    ASSERT_EQ(sheet.GetAttributesBase()[strength], sheet.GetAttributesModified()[strength]);
    CCharacterAttributesPage page(nullptr);
    const auto& rows = page.GetAttributeRows();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(Caption(rows[0].label), "ST:") << "by sort priority";
    EXPECT_EQ(Caption(rows[0].value), std::to_string(sheet.GetAttributesBase()[strength])) << "equal values: one number";
    EXPECT_EQ(Caption(rows[1].label), "AG:");
    // When the values differ the row shows the base first and the modified value in brackets: a
    // base of 5 modified to 7 would read "5 (7)".
    EXPECT_EQ(Caption(rows[1].value), std::to_string(sheet.GetAttributesBase()[agility]) + " (" +
                                          std::to_string(sheet.GetAttributesModified()[agility]) + ")");
    CDerivedCharacterAttributeList& derived = GetDerivedCharacterAttributeList();
    ASSERT_NE(page.GetDerivedValue(Index(derived, "Derived Character Attributes/Armor")), nullptr);
    // The stored value is the float 3.0, shown without decimals.
    EXPECT_EQ(Caption(page.GetDerivedValue(Index(derived, "Derived Character Attributes/Armor"))), "3");
    EXPECT_EQ(page.GetDerivedValue(Index(derived, "Derived Character Attributes/Hidden")), nullptr)
        << "not shown, its entry stays empty";
    EXPECT_TRUE(page.GetTraitLabels().empty()) << "no traits: the heading alone";
}

TEST_F(CharacterPages, TheHeldPerksListNewestFirstWithRanksAndAcquireWaitsForASelection)
{
    CNamedResourceList<CCharacterPerk>& perks = GetCharacterPerkList();
    const std::uint32_t tough = Index(perks, "Perks/Tough"), keen = Index(perks, "Perks/Keen");
    // Each grant makes its own row. Given as Tough, Keen, Tough, Tough, the rows read backwards as
    // third Tough, second Tough, Keen, first Tough, and each Tough keeps the rank it had when it
    // was given.
    for (std::uint32_t perk : {tough, keen, tough, tough})
        ASSERT_TRUE(CCharacterPerk::GiveToCharacter(perk, m_pHero, *m_pProfile, false));
    FillSheet();
    CCharacterPerksWindow page(nullptr);
    const CNamedValueArray& held = page.GetHeldRows();
    std::vector<std::string> texts;
    for (std::uint32_t i = 0; i < held.GetCount(); ++i) texts.emplace_back(held.GetItemName(i));
    EXPECT_EQ(texts, (std::vector<std::string>{"Tough, Rank 3", "Tough, Rank 2", "Keen", "Tough, Rank 1"}));
    EXPECT_FALSE(page.GetAcquireButton()->IsEnabled()) << "nothing selected, no perk allowed";
}

// A perk earned by levelling up is taken by selecting its row and pressing Acquire; a second one,
// earned later, by a double click on its row. The server reads each request as player 0. While no
// perk is earned and unspent, a double click sends nothing.
TEST_F(CharacterPages, AnEarnedPerkIsAcquiredByAClickOnItsRowAndTheServerGivesIt)
{
    CNamedResourceList<CCharacterPerk>& perks = GetCharacterPerkList();
    const std::uint32_t tough = Index(perks, "Perks/Tough"), keen = Index(perks, "Perks/Keen");
    // 3000 points lift the hero straight to level 3, the top level of the test's table.
    m_pProfile->GiveExperiencePoints(3000, false);
    ASSERT_EQ(m_pProfile->GetPerksEarned(), 1) << "level 3 earns the first perk";
    // The available perks are worked out before the sheet is filled, so the page gets the list
    // that goes with the new level. serverReads keeps the same order.
    m_pProfile->UpdateAvailablePerks();
    FillSheet();
    CCharacterPerksWindow page(nullptr);
    page.Refresh();
    CJListBox* list = page.GetAcquirableList();
    EXPECT_FALSE(list->IsDimmed());
    EXPECT_FALSE(page.GetAcquireButton()->IsEnabled()) << "no row selected yet";
    // The screen point of the acquirable row that lists the perk.
    const auto rowOf = [&](std::uint32_t perk) {
        // The list box knows a row by its id, which is the row's index in GetAcquirableRows.
        // IndexOfId turns that into the position on screen, which need not be the same number.
        const CNamedValueArray& rows = page.GetAcquirableRows();
        std::int32_t index = -1;
        for (std::uint32_t i = 0; i < rows.GetCount(); ++i)
            if (rows.GetValue(i) == perk) index = list->IndexOfId(static_cast<std::int32_t>(i));
        EXPECT_GE(index, 0);
        // The point lies 10 pixels in from the left and halfway down the row. With a font unit of
        // 10 and a pitch of 12, the row at position 1 is hit 10 + 12 + 6 = 28 pixels below the
        // list's top.
        const RECT          rect = list->GetScreenRect();
        const std::int32_t  pitch = list->GetRowPitch();
        return POINT{rect.left + 10, rect.top + list->GetFontUnit() + index * pitch + pitch / 2};
    };
    // This is the session's own outgoing block. The page's clicks write their requests into it, so
    // its size tells whether a click sent anything.
    CMessageBlock& toServer = *m_game->GetSessionCallbacks().GetToServerBlock();
    CMessageBlock  atServer;  // one link: the reader's name travels only with its first block
    atServer.BuildReaderList(CFunctionBlockReader::kServerCallKind);
    const auto serverReads = [&] {
        // One round trip: the server reads what the clicks wrote, then the sheet and the page
        // catch up with the profile. The block is emptied after reading, or the next trip would
        // carry out the earlier requests again.
        m_game->GetSessionCallbacks().SetCurrentSender(0);
        EXPECT_TRUE(ReadPeerMessage(atServer, toServer.GetData(), toServer.GetSize()));
        toServer.Reset();
        m_pProfile->UpdateAvailablePerks();
        FillSheet();
        page.Refresh();
    };
    toServer.Reset();
    // The size of a freshly reset block is measured, not assumed to be 0, and serves as the mark
    // for "nothing sent".
    const std::uint32_t empty = toServer.GetSize();

    CSequence* cursor = nullptr;
    // A press on a row arrives as a mouse drag with button 1 and no movement, so this selects
    // Keen's row.
    EXPECT_TRUE(list->OnMouseDrag(rowOf(keen), POINT{0, 0}, 1, &cursor));
    EXPECT_EQ(toServer.GetSize(), empty) << "selecting a row sends nothing";
    page.Refresh();
    ASSERT_TRUE(page.GetAcquireButton()->IsEnabled());
    page.GetAcquireButton()->Click();
    serverReads();
    ASSERT_EQ(m_pProfile->GetSelectedPerks().GetCount(), 1u);
    EXPECT_EQ(m_pProfile->GetSelectedPerks()[0], keen);
    EXPECT_EQ(page.GetHeldRows().GetCount(), 1u);
    // One perk was earned and one is now taken, so none is left to spend. The list dims and the
    // button is disabled together.
    EXPECT_TRUE(list->IsDimmed()) << "the earned perk is spent";
    EXPECT_FALSE(page.GetAcquireButton()->IsEnabled());

    // serverReads has reset the outgoing block, so any growth from here could come only from this
    // double click.
    list->MouseDoubleClick(0, rowOf(tough), nullptr);
    EXPECT_EQ(toServer.GetSize(), empty) << "no perk earned and unspent";

    // Grants a second perk directly, as the hero already stands at the top level and has no
    // further one to reach.
    m_pProfile->AwardPerk(false);
    FillSheet();
    page.Refresh();
    EXPECT_FALSE(list->IsDimmed());
    const POINT toughRow = rowOf(tough);
    // The press comes first, as with a real double click, so Tough's row is already selected when
    // the double click arrives.
    list->OnMouseDrag(toughRow, POINT{0, 0}, 1, &cursor);
    list->MouseDoubleClick(0, toughRow, nullptr);
    serverReads();
    ASSERT_EQ(m_pProfile->GetSelectedPerks().GetCount(), 2u);
    EXPECT_EQ(m_pProfile->GetSelectedPerks()[1], tough);
    // Tough is held once here and shows no rank, like Keen in the test above. There Tough was held
    // three times, and even its first row read "Rank 1".
    EXPECT_EQ(page.GetHeldRows().GetItemName(0), std::string("Tough")) << "newest first";
}

TEST_F(CharacterPages, TheExperienceLineNamesWhatTheNextLevelNeedsBelowTheTopLevel)
{
    struct Case {
        const char* level;
        std::string text;
    };
    // The number in brackets is the start of the following level: 1000 for level 2, 3000 for level
    // 3. Level 3 has no successor, so the line is the points alone.
    const Case cases[] = {{"1", "500  (need 1000)"}, {"2", "500  (need 3000)"}, {"3", "500"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        // Level and points are set independently. At levels 2 and 3 the 500 points are fewer than
        // the level itself starts at, which shows that the page takes the level from the sheet and
        // does not work it out from the points.
        SetSheetValue("Character Level", c.level);
        SetSheetValue("Experience Points", "500");
        CCharacterSkillsWindow page(nullptr);
        page.Refresh();
        EXPECT_EQ(Caption(page.GetExperienceLabel()), c.text);
    }
}

TEST_F(CharacterPages, ASkillBuyIsChargedToTheSendersOwnCharacterAndIgnoredWithoutOne)
{
    const std::uint32_t sword = Index(GetSkillDescriptionList(), "Skills/Sword");
    ASSERT_NE(sword, 0u);
    m_pProfile->SetSkillPoints(5);
    // Read before the skill is tagged, so the check after the purchase also shows that tagging
    // leaves the base value alone: the difference is the single upgrade of 1.
    const std::int32_t before = m_pProfile->GetSkillBaseValue(sword);
    EXPECT_TRUE(CallAsPlayer("CCharacterSkillsWindow::Server_HandleBuySkillMessageFromClient", 1, sword));
    // The request was read without error, yet it must not fall back on the only character present.
    EXPECT_EQ(m_pProfile->GetSkillPoints(), 5) << "player 1 has no character here";
    m_pProfile->AddTagSkill(sword);
    EXPECT_TRUE(CallAsPlayer("CCharacterSkillsWindow::Server_HandleBuySkillMessageFromClient", 0, sword));
    // 5 points less 1. Untagged, the same upgrade costs 2, as the test of the plus button shows.
    EXPECT_EQ(m_pProfile->GetSkillPoints(), 4) << "a tagged skill at a level costing 2 is charged 1";
    EXPECT_EQ(m_pProfile->GetSkillBaseValue(sword), before + 1);
    EXPECT_TRUE(CallAsPlayer("CCharacterSkillsWindow::Server_HandleSelectSkillMessageFromClient", 1, sword));
    EXPECT_NE(m_pProfile->GetSelectedSkill(), sword);
}

// The skills page and the stat bar on one screen, as the game shows them: the spell's picture,
// dragged and let go over quick slot 3, puts the spell there.
TEST_F(CharacterPages, ASpellDraggedFromTheSkillsPageLandsInTheQuickSlotUnderThePointer)
{
    const std::uint32_t spark = Index(GetSkillDescriptionList(), "Skills/Spark");
    ASSERT_NE(spark, 0u);
    FillSheet();
    // The bar and the page share one parent because the drop target is found by the pointer's
    // place on the screen. The test deletes neither of them and leaves them to the screen.
    CJWindow screen(nullptr, "Screen");
    screen.SetFont(m_font.get());
    screen.SetSize(800, 600);
    auto* bar = new CQurnStatBar(&screen);
    screen.AddChildAtBack(bar, 0, nullptr, 0, 0, kPlacePixels | kPlaceNoGrow);
    bar->MoveTo(0, CQurnStatBar::kTop);
    auto* page = new CCharacterSkillsWindow(&screen);
    screen.AddChildAtBack(page, 0, nullptr, 0, 0, kPlacePixels | kPlaceNoGrow);
    page->MoveTo(400, 0);
    // The refresh fills the rows of skill buttons, so it has to come before Spark's picture is
    // looked for in row 0.
    page->Refresh();
    screen.Update(0.0f);
    CSkillPictureButton* picture = nullptr;
    for (const CSkillButtonEntry& entry : page->GetRow(0).entries)
        if (entry.skill == spark) picture = entry.picture;
    ASSERT_NE(picture, nullptr);
    EXPECT_TRUE(picture->IsDraggable()) << "a spell with a value";

    // Slots count from 0, so index 2 is the third one. The middle of its rectangle is used, which
    // stays inside the slot whatever its size.
    const RECT  slot = bar->GetQuickSlot(2)->GetScreenRect();
    const POINT over{(slot.left + slot.right) / 2, (slot.top + slot.bottom) / 2};
    CSequence*  cursor = nullptr;
    // The picture receives the drag although the pointer is already over the bar. While the button
    // is held the slot is only highlighted; the spell is placed on release.
    EXPECT_TRUE(picture->OnMouseDrag(over, POINT{0, 0}, 1, &cursor));
    EXPECT_TRUE(bar->GetQuickSlot(2)->IsDropHighlighted());
    picture->OnMouseRelease(over, 1);
    // Both ends are checked: the stored configuration, and the button that has to show the change
    // without a further refresh.
    EXPECT_EQ(GetQuickItemBarConfiguration()->GetSlot(2).m_nSkill, spark);
    EXPECT_EQ(bar->GetQuickSlot(2)->GetShownSkill(), spark);
}

// The page's clicks as the server reads them from player 0: "+" under Sword buys an upgrade for
// two of the five skill points; a click on the spell's picture makes it the selected skill.
TEST_F(CharacterPages, ThePlusButtonBuysAnUpgradeAndAClickOnASpellSelectsIt)
{
    const std::uint32_t sword = Index(GetSkillDescriptionList(), "Skills/Sword");
    const std::uint32_t spark = Index(GetSkillDescriptionList(), "Skills/Spark");
    m_pProfile->SetSkillPoints(5);
    const std::int32_t before = m_pProfile->GetSkillBaseValue(sword);
    FillSheet();
    CCharacterSkillsWindow page(nullptr);
    page.Refresh();
    const auto entryOf = [&](std::uint32_t skill) -> const CSkillButtonEntry* {
        // The result points into the page's own row, so it is looked up again at each use and not
        // kept across a click that might rebuild the row.
        for (const CSkillButtonEntry& entry : page.GetRow(0).entries)
            if (entry.skill == skill) return &entry;
        return nullptr;
    };
    ASSERT_NE(entryOf(sword), nullptr);
    ASSERT_NE(entryOf(sword)->upgrade, nullptr);
    ASSERT_NE(entryOf(spark), nullptr);
    CMessageBlock& toServer = *m_game->GetSessionCallbacks().GetToServerBlock();
    // Both clicks go into the same emptied block, and one read then carries out both requests.
    toServer.Reset();
    entryOf(sword)->upgrade->Click();
    entryOf(spark)->picture->Click();
    CMessageBlock atServer;
    atServer.BuildReaderList(CFunctionBlockReader::kServerCallKind);
    m_game->GetSessionCallbacks().SetCurrentSender(0);
    EXPECT_TRUE(ReadPeerMessage(atServer, toServer.GetData(), toServer.GetSize()));
    // Sword is not tagged here, so the full price applies: 5 - 2 = 3.
    EXPECT_EQ(m_pProfile->GetSkillPoints(), 3);
    EXPECT_EQ(m_pProfile->GetSkillBaseValue(sword), before + 1);
    EXPECT_EQ(m_pProfile->GetSelectedSkill(), spark);
}

// Each row of the skill tree is centred under the pressed button, kept inside the 368-pixel band
// (six buttons of 58 with gaps of 4); pressing a top-row branch empties the rows below it.
TEST_F(CharacterPages, TheSkillRowsSitCentredUnderThePressedButtonInsideTheBand)
{
    FillSheet();
    CCharacterSkillsWindow page(nullptr);
    page.Refresh();
    CSkillDescriptionList& skills = GetSkillDescriptionList();
    const CSkillButtonRow& top = page.GetRow(0);
    ASSERT_EQ(top.entries.size(), 4u) << "Lore, the two skills, Wards";
    // Four buttons take 4 * 58 + 3 * 4 = 244 pixels, which leaves (368 - 244) / 2 = 62 on each
    // side.
    EXPECT_EQ(top.offset, 62) << "four buttons (244 px) centred in the band";
    // Taken from the page as the reference for the lower rows, so the test does not depend on
    // where the page puts its first row.
    const std::int32_t firstTop = top.entries[0].picture->GetRect().top;

    struct Case {
        const char*              press;
        std::int32_t             row;  // the row that opens
        std::vector<const char*> children;
        std::int32_t             offset;
    };
    // An offset is the pressed button's left edge plus 29, half a button, less half the new row's
    // width, held between 0 and 368 less that width. Wards is fourth in the top row: 62 + 3 * 62 +
    // 29 - 122 = 155, cut to 368 - 244 = 124. The cases run in this order on one page, since Lore
    // 3 has a button only after Lore was pressed.
    const Case cases[] = {
        {"Lore", 1, {"Lore 1", "Lore 2", "Lore 3", "Lore 4"}, 0},      // centred: 62 + 29 - 122 < 0
        {"Lore 3", 2, {"Glyphs", "Runes"}, 93},                        // 124 + 29 - 60
        {"Wards", 1, {"Ward 1", "Ward 2", "Ward 3", "Ward 4"}, 124},   // centred 155 would leave the band
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.press);
        const std::uint32_t pressed = Index(skills, (std::string("Skills/") + c.press).c_str());
        CSkillPictureButton* button = nullptr;
        // The button to press stands in the row above the one it opens, so the search goes through
        // row - 1.
        for (const CSkillButtonEntry& entry : page.GetRow(c.row - 1).entries)
            if (entry.skill == pressed) button = entry.picture;
        ASSERT_NE(button, nullptr);
        button->Click();
        const CSkillButtonRow& row = page.GetRow(c.row);
        EXPECT_EQ(row.offset, c.offset);
        ASSERT_EQ(row.entries.size(), c.children.size());
        for (std::size_t k = 0; k < row.entries.size(); ++k) {
            const CSkillButtonEntry& entry = row.entries[k];
            EXPECT_EQ(entry.skill, Index(skills, (std::string("Skills/") + c.children[k]).c_str())) << k;
            const RECT rect = entry.picture->GetRect();
            // 62 is one button and one gap. The last Ward starts at 124 + 3 * 62 = 310 and ends at
            // 368, exactly on the band's right edge.
            EXPECT_EQ(rect.left, page.GetMargin() + c.offset + 62 * static_cast<std::int32_t>(k)) << k;
            EXPECT_EQ(rect.top, firstTop + 107 * c.row) << k;
            EXPECT_EQ(rect.right - rect.left, 58);
            EXPECT_EQ(rect.bottom - rect.top, 72);
        }
    }
    // Row 2 held Glyphs and Runes from the second case. Pressing Wards refilled row 1 and had to
    // clear them, as they belong to Lore 3, which is no longer shown.
    EXPECT_TRUE(page.GetRow(2).entries.empty()) << "Wards replaced Lore's rows";
}

TEST_F(CharacterPages, TheServerAnswersAnExportWithoutLeavingAFileAndAClientWritesOnlyAnAwaitedAnswer)
{
    const CFunctionBlockReader* request = CFunctionBlockReader::Find("CCharacterExportWindow::Server_HandleExportRequestFromClient");
    const CFunctionBlockReader* answer = CFunctionBlockReader::Find("CCharacterExportWindow::Client_HandleExportResultsFromServer");
    ASSERT_NE(request, nullptr);
    ASSERT_NE(answer, nullptr);
    m_game->GetSessionCallbacks().SetCurrentSender(0);
    CMessageBlock empty;
    // The handler is called directly with an empty block, so the request carries nothing but its
    // sender, player 0, who does have a character.
    CCharacterExportWindow::Server_HandleExportRequestFromClient(empty);
    // The message after the check is evaluated only when the check fails, so front() is not
    // reached while the list is empty.
    EXPECT_TRUE(CharacterFiles().empty()) << CharacterFiles().front();

    // An answer nobody asked for: read to its end, nothing written.
    EXPECT_TRUE(CCharacterExportWindow::GetPendingExportPath().IsEmpty());
    CMessageBlock block;
    block.BuildReaderList(CFunctionBlockReader::kClientCallKind);
    block.BeginBlock(*answer, answer->GetDeliveryMode());
    // The answer is a 32-bit length followed by that many bytes, here 4 and the four characters.
    block.WriteU32(4);
    block.WriteBytes("RPG!", 4);
    std::vector<std::uint8_t> bytes(block.GetData(), block.GetData() + block.GetSize());
    CMessageBlock atClient;
    atClient.BuildReaderList(CFunctionBlockReader::kClientCallKind);
    // The reader must accept the block even though its content is dropped, so an unexpected answer
    // does not count as a broken message.
    EXPECT_TRUE(ReadPeerMessage(atClient, bytes.data(), static_cast<std::uint32_t>(bytes.size())));
    EXPECT_TRUE(CharacterFiles().empty()) << "no file for an answer not awaited";
}

}  // namespace
