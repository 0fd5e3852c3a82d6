// The quick item bar: its configuration in the saved-game data (seven slots, one shortcut in one
// slot, what a saved game may hold), and the slots on the stat bar taking dropped items and
// skills and following the player's inventory.
#include "rpg/content/profile/AICharacterProfile.h"
#include "rpg/content/tests/RolePlayingData.h"
#include "rpg/core/files/devices/FileBuf.h"
#include "rpg/core/files/devices/FileOpenFlags.h"
#include "rpg/core/streams/ObjectFileStream.h"
#include "rpg/rules/skills/SkillDescription.h"
#include "rpg/screens/hud/quickbar/QuickItemBarConfiguration.h"
#include "rpg/screens/hud/quickbar/QuickItemSlotButton.h"
#include "rpg/screens/hud/statbar/QurnStatBar.h"
#include "rpg/screens/inventory/DragAndDropInventoryItemMessage.h"
#include "rpg/world/entities/characters/EntityWalking.h"
#include "rpg/world/saves/SaveGameData.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

class QuickItemBarTest : public RolePlayingDataTest {
protected:
    void SetUp() override
    {
        RolePlayingDataTest::SetUp();
        // Entry 0 is the tree's root, "no skill" to the quick bar.
        Put("Resources/Skills/All Skills.Skill", Object("CSkillDescription", ""));
        // A real skill is needed besides the root because index 0 counts as "no skill" and could
        // not be told from an empty slot.
        Put("Resources/Skills/Fireball.Skill", Object("CSkillDescription", "Display Name=Fireball\n"));
        // The rescan follows both Put calls so that the new skill files can be found by name, and
        // the game is created only after that.
        Rescan();
        m_game = std::make_unique<CTestQurnGame>();
    }
    void TearDown() override
    {
        // The game goes before the base fixture takes its data away, the reverse of the order in
        // SetUp.
        m_game.reset();
        RolePlayingDataTest::TearDown();
    }
    // Looks the index up by name on each call, so no test depends on where the scan placed the
    // skill in the list.
    static std::uint32_t Fireball() { return GetSkillDescriptionList().FindIndexByName("Skills/Fireball", 0); }
    // The pairs of the seven slots as "item/skill" texts.
    static std::string Slots(CQuickItemBarConfiguration& bar)
    {
        // Each pair ends with a space, the seventh too, so an expected text must end with one.
        // Item 4200 at index 4 gives four times "-1/0 ", then "4200/0 ", then twice "-1/0 ".
        std::string text;
        for (std::uint32_t i = 0; i < CQuickItemBarConfiguration::kSlotCount; ++i)
            text += std::to_string(bar.GetSlot(i).m_nItem) + "/" + std::to_string(bar.GetSlot(i).m_nSkill) + " ";
        return text;
    }

    std::unique_ptr<CTestQurnGame> m_game;
};

TEST_F(QuickItemBarTest, AShortcutStandsInOneSlotAndASkillReplacesAnItem)
{
    CQuickItemBarConfiguration* bar = GetQuickItemBarConfiguration();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(Slots(*bar), "-1/0 -1/0 -1/0 -1/0 -1/0 -1/0 -1/0 ");
    // SetSlot takes a zero-based index, an item id and a skill index, where -1 is no item and 0 is
    // no skill. Index 1 is therefore the slot that the messages call slot 2.
    bar->SetSlot(1, 4200, 0);
    bar->SetSlot(4, 4200, 0);
    EXPECT_EQ(Slots(*bar), "-1/0 -1/0 -1/0 -1/0 4200/0 -1/0 -1/0 ") << "the potion moved from slot 2 to slot 5";
    bar->SetSlot(4, -1, Fireball());
    EXPECT_EQ(bar->GetSlot(4).m_nSkill, Fireball());
    // Index 7 is one past the last slot; the call must leave no trace of 4201 in any of the seven.
    bar->SetSlot(7, 4201, 0);
    EXPECT_EQ(Slots(*bar).find("4201"), std::string::npos) << "no eighth slot";
    bar->Reset();
    EXPECT_EQ(Slots(*bar), "-1/0 -1/0 -1/0 -1/0 -1/0 -1/0 -1/0 ");
}

TEST_F(QuickItemBarTest, TheConfigurationTravelsWithTheSavedGameDataAndReadsBackAsSevenSoundSlots)
{
    // One item and one skill, in different slots, send both kinds of shortcut through the writer
    // and the reader.
    GetQuickItemBarConfiguration()->SetSlot(2, 4203, 0);
    GetQuickItemBarConfiguration()->SetSlot(5, -1, Fireball());
    auto*             buffer = new CFileBuf;
    CObjectFileStream out;
    out.OpenOnBuffer(buffer, kOpenCreate | kOpenWrite, true);
    CSaveGameData::GetInstance()->WriteText(out, true);
    // The length is passed explicitly, so the copy does not rely on a terminating zero, and it is
    // taken before the stream on the buffer is closed.
    const std::string text(reinterpret_cast<const char*>(buffer->GetData()), static_cast<std::size_t>(buffer->GetSize()));
    out.Close();
    EXPECT_NE(text.find("Quick Item Bar Configuration"), std::string::npos);
    EXPECT_NE(text.find("Fireball"), std::string::npos) << "the skill is written by name";

    struct Case {
        const char* what;
        std::string text;
        std::string slots;
    };
    // A saved game whose item id is below -1.
    std::string damaged = text;
    // Only the id's digits are exchanged, so the rest of the text stays as written: slot index 2
    // must then read as -1 while the skill at index 5 survives.
    const std::size_t item = damaged.find("4203");
    ASSERT_NE(item, std::string::npos);
    damaged.replace(item, 4, "-77");
    const Case cases[] = {
        {"as written", text, "-1/0 -1/0 4203/0 -1/0 -1/0 -1/" + std::to_string(Fireball()) + " -1/0 "},
        {"an id below -1 reads as none", damaged, "-1/0 -1/0 -1/0 -1/0 -1/0 -1/" + std::to_string(Fireball()) + " -1/0 "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DetachQuickItemBarConfiguration();  // the session's own, kept aside
        CObjectFileStream in;
        in.OpenOnBuffer(new CFileBuf(reinterpret_cast<std::uint8_t*>(const_cast<char*>(c.text.data())),
                                     static_cast<int>(c.text.size()), false),
                        kOpenRead, true);
        // With the session's configuration detached, the slots compared below must come from the
        // loaded text and not from the SetSlot calls at the top of the test.
        ASSERT_TRUE(CSaveGameData::GetInstance()->LoadFromStream(in));
        in.Close();
        CQuickItemBarConfiguration* loaded = GetQuickItemBarConfiguration();
        ASSERT_NE(loaded, nullptr);
        EXPECT_EQ(loaded->GetStoredSlotCount(), CQuickItemBarConfiguration::kSlotCount);
        EXPECT_EQ(Slots(*loaded), c.slots);
        ReattachQuickItemBarConfiguration();
        // On the damaged pass the loaded bar showed -1 at index 2, so finding 4203 here proves
        // that the session's own object is back and was not overwritten.
        EXPECT_EQ(GetQuickItemBarConfiguration()->GetSlot(2).m_nItem, 4203) << "reattached";
    }
}

TEST_F(QuickItemBarTest, ASlotTakesADroppedShortcutAndClearsItFromTheOtherSlots)
{
    CQurnStatBar stats(nullptr);
    CQuickItemSlotButton* second = stats.GetQuickSlot(1);
    CQuickItemSlotButton* fifth = stats.GetQuickSlot(4);
    ASSERT_NE(second, nullptr);
    ASSERT_NE(fifth, nullptr);
    EXPECT_EQ(stats.GetQuickSlot(7), nullptr);
    EXPECT_EQ(stats.GetQuickSlot(3)->GetHotKey(), static_cast<std::uint32_t>('4')) << "key 4 uses slot 3";
    EXPECT_EQ(second->GetRect().left, 101);
    // The slot's 427 is a screen coordinate, while its rectangle is relative to the bar, hence the
    // subtraction of kTop; the left edge needs none because the bar starts at 0.
    EXPECT_EQ(second->GetRect().top, 427 - CQurnStatBar::kTop);

    // If the lookup gave 0, the comparisons with Fireball() below would also hold for empty slots.
    ASSERT_NE(Fireball(), 0u);
    // The first argument tells a drag passing over (false) from a drop (true); item -1 with a
    // skill index means that a skill is being dragged.
    CDragAndDropInventoryItemMessage hovering(false, -1, static_cast<std::int32_t>(Fireball()));
    second->OnInventoryItemDragged(hovering);
    EXPECT_TRUE(hovering.m_bAccepted);
    EXPECT_TRUE(second->IsDropHighlighted());
    fifth->OnInventoryItemDragged(hovering);
    EXPECT_FALSE(second->IsDropHighlighted()) << "the frame follows the pointer";
    CDragAndDropInventoryItemMessage dropped(true, -1, static_cast<std::int32_t>(Fireball()));
    second->OnInventoryItemDragged(dropped);
    EXPECT_FALSE(second->IsDropHighlighted());
    EXPECT_EQ(second->GetShownSkill(), Fireball());
    EXPECT_STREQ(second->GetCaptionText(), "2 Fireball");
    // The same message is dropped a second time, so the skill has to leave index 1 when it arrives
    // at index 4.
    fifth->OnInventoryItemDragged(dropped);
    EXPECT_EQ(GetQuickItemBarConfiguration()->GetSlot(1).m_nSkill, 0u) << "the same spell left slot 2";
    EXPECT_EQ(GetQuickItemBarConfiguration()->GetSlot(4).m_nSkill, Fireball());
}

}  // namespace
