// The character sheet beside the creator and its damage readout, on a small rule set: damage
// types sorted by display priority, one of them reading a derived attribute; a skill tree with a
// sum-of-children skill, a plain one and one at 0; traits and a race to summarise.
#include "rpg/content/profile/AICharacterProfile.h"
#include "rpg/content/tests/RolePlayingData.h"
#include "rpg/core/tests/PropertyTestSupport.h"
#include "rpg/graphics2d/Color.h"
#include "rpg/graphics2d/Frame.h"
#include "rpg/graphics2d/lists/FrameList.h"
#include "rpg/rules/attributes/CharacterClientData.h"
#include "rpg/rules/attributes/DerivedCharacterAttribute.h"
#include "rpg/rules/character/CharacterTrait.h"
#include "rpg/rules/damage/QURNDamageType.h"
#include "rpg/rules/skills/SkillDescription.h"
#include "rpg/screens/creation/CharacterSheetPages.h"
#include "rpg/screens/creation/CharacterSheetPanel.h"
#include "rpg/screens/creation/DamageReadoutPanel.h"
#include "rpg/windows/base/ToolkitState.h"
#include "rpg/windows/controls/StaticText.h"
#include "rpg/windows/controls/TabControl.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Each test first puts its own damage types, skills or traits in place, then calls Load, and only
// then builds a panel. SetUp adds what they share: a font, frames and three attributes.
class CharacterSheet : public RolePlayingDataTest {
protected:
    void SetUp() override
    {
        RolePlayingDataTest::SetUp();
        // The screen depth is global to the process, so the old value is kept for TearDown.
        m_savedDepth = GetScreenBitsPerPixel();
        // Has to agree with the frames made by PutFrame, which are 16 bits deep and stored as
        // .frm16.
        SetScreenBitsPerPixel(16);
        m_font = MakeFont(10.0f);
        // The toolkit holds a bare pointer; the fixture owns the font.
        GetToolkitState().defaultFont = m_font.get();
        for (const char* name : {"Character Tab", "Attributes Tab", "Damage Tab", "Skills Tab"})
            for (const char* state : {" Pressed", " Hover"}) PutFrame(std::string(name) + state, 540, 70);
        // "Sword Icon" is the image that PutSkill gives every skill; the other three are for the
        // damage readout.
        for (const char* name : {"Damage Icon", "Threshold Icon", "Resist Icon", "Sword Icon"}) PutFrame(name, 0, 0);
        // Only this resistance is marked for the creation summary, so the attributes page has one
        // derived row although two resistances exist.
        PutDerived("Fire Resist", 12.0f, "Display In Character Creation Summary=1\nShort Name=Fire\n");
        PutDerived("Cold Resist", 3.0f);
        Put("Resources/Character Attributes/Strength.CharacterAttribute", Object("CCharacterAttribute", "Short Name=ST\n"));
    }
    void TearDown() override
    {
        // The toolkit lets go of the font before it is destroyed, so the pointer never dangles.
        GetToolkitState().defaultFont = nullptr;
        m_font.reset();
        SetScreenBitsPerPixel(m_savedDepth);
        RolePlayingDataTest::TearDown();
        // These two lists outlive the test, so they are refreshed after the base has taken its
        // data down; otherwise this test's entries could stay for the next one.
        GetFrameList().Refresh();
        GetQURNDamageTypeList().Refresh();
    }

    // Writes an 8 by 8 frame of one colour as a cached record; the tests need its size and offset,
    // not a real picture.
    static void PutFrame(const std::string& name, std::int16_t x, std::int16_t y)
    {
        CFrame frame;
        frame.Create(8, 8, 16);
        const CColor orange(240, 140, 20, 255);
        frame.Fill(&orange);
        frame.SetOffset(x, y);
        // The record is built in memory, and its raw bytes become the file's content.
        CMemoryStream record;
        frame.WriteFrameRecord(&record);
        Put("Cache/Resources/" + name + ".frm16", record.GetText());
    }
    // A damage type; its resistance reads the derived attribute when one is named.
    static void PutDamageType(const char* name, int priority, const char* resistAttribute = nullptr)
    {
        std::string body = "Short Description=" + std::string(name) + "\nDisplay Sort Priority=" + std::to_string(priority) + "\n";
        // Without an attribute the type gets no Resistance entry at all, which is the case that
        // the Poison row checks.
        if (resistAttribute)
            body += "Resistance=CVariableDerivedCharacterAttribute\n{\nCharacter Attribute=" + std::string(resistAttribute) + "\n}\n";
        Put(std::string("Resources/Damage Types/") + name + ".DamageType", Object("CQURNDamageType", body));
    }
    // The body follows the shared properties, so a test adds only what sets its skill apart, such
    // as a parent or a value type.
    static void PutSkill(const char* name, const std::string& body)
    {
        Put(std::string("Resources/Skills/") + name + ".Skill",
            Object("CSkillDescription", "Display Name=" + std::string(name) + "\nImage=Sword Icon\nInitial Value=" +
                                            Constant(0) + body));
    }
    // Call it after the last Put: the files are scanned first, the lists are rebuilt from them,
    // and the profile comes last because its stats are set up from that data.
    void Load()
    {
        Rescan();
        GetFrameList().Refresh();
        GetQURNDamageTypeList().Refresh();
        m_profile = std::make_unique<CAICharacterProfile>();
        m_profile->ResetToDefaults();
        m_profile->InitializeStats(true);
    }
    static std::uint32_t SkillIndex(const char* name)
    {
        // Skills are looked up with their folder, as in "Skills/Blade".
        return GetSkillDescriptionList().FindIndexByName((std::string("Skills/") + name).c_str(), 0);
    }
    // Collects the captions of the page's direct children in child order and skips whatever is not
    // a static text, such as icons.
    static std::vector<std::string> Captions(const CJWindow& page)
    {
        std::vector<std::string> captions;
        for (const CJWindow* child = page.GetFirstChild(); child; child = child->GetNextSibling())
            if (dynamic_cast<const CJStaticText*>(child)) captions.emplace_back(child->GetCaptionText());
        return captions;
    }
    // Looks for the whole caption, so "Brave" would not match a longer text containing it.
    static bool Has(const std::vector<std::string>& captions, const char* text)
    {
        for (const std::string& caption : captions)
            if (caption == text) return true;
        return false;
    }

    // Static text, sheet and readout tests share this value only through SetUp, which overwrites
    // the 16 with the real depth.
    std::uint32_t                        m_savedDepth = 16;
    std::unique_ptr<CFont>               m_font;
    std::unique_ptr<CAICharacterProfile> m_profile;
};

TEST_F(CharacterSheet, TheReadoutShowsARowOfThreeCellsPerTypeButTheFirstSortedByPriority)
{
    // Entry 0 ("Acid", first by name) gets no row; the others sort by priority, not by name.
    PutDamageType("Acid", 0);
    // The priorities, 3, 1 and 2, differ from the order by name, so sorting by name would put Cold
    // first and fail the test.
    PutDamageType("Cold", 3, "Cold Resist");
    PutDamageType("Fire", 1, "Fire Resist");
    PutDamageType("Poison", 2);
    Load();
    CDamageReadoutPanel readout(nullptr, m_profile.get());
    ASSERT_EQ(readout.GetRowCount(), 3u);
    // The index is looked up by name, so the test does not depend on where the attribute stands in
    // the list.
    const std::uint32_t fireResist = GetDerivedCharacterAttributeList().FindIndexByName("Fire Resist", 0);
    // Column 2 holds the resistance. Row 0 is Fire (priority 1), row 1 Poison (2) and row 2 Cold
    // (3).
    EXPECT_EQ(readout.GetCellAttribute(0, 2), fireResist) << "Fire first";
    EXPECT_STREQ(readout.GetCell(0, 2)->GetCaptionText(), "12");
    // Index 0 stands for "no derived attribute" here.
    EXPECT_EQ(readout.GetCellAttribute(1, 2), 0u) << "Poison's resistance is no derived attribute";
    EXPECT_STREQ(readout.GetCell(2, 2)->GetCaptionText(), "3");
    for (std::uint32_t row = 1; row < 3; ++row)
        EXPECT_GT(readout.GetCell(row, 0)->GetRect().top, readout.GetCell(row - 1, 0)->GetRect().top);

    // A cell keeps the width of its probe whatever it shows.
    const std::int32_t width = readout.GetCell(0, 2)->GetWidth();
    // 12 + 123456 gives 123468: six digits where there were two, so a cell that fitted itself to
    // its text would grow.
    m_profile->AddDerivedPermanentModifier(fireResist, 123456.0f);
    // The cells change their text on Refresh, so the new value is asked for here.
    readout.Refresh();
    EXPECT_STREQ(readout.GetCell(0, 2)->GetCaptionText(), "123468");
    EXPECT_EQ(readout.GetCell(0, 2)->GetWidth(), width);

    // Without a profile the cells read the local sheet; an index it does not hold shows 0.
    CDamageReadoutPanel sheet(nullptr, nullptr);
    EXPECT_STREQ(sheet.GetCell(0, 2)->GetCaptionText(), "0");
}

TEST_F(CharacterSheet, AReadoutWithoutAShownTypeIsEmpty)
{
    // The single type is entry 0, which gets no row, so the readout has nothing to show.
    PutDamageType("Acid", 0);
    Load();
    CDamageReadoutPanel readout(nullptr, m_profile.get());
    EXPECT_EQ(readout.GetRowCount(), 0u);
    EXPECT_EQ(readout.GetFirstChild(), nullptr) << "no column heads without a first row";
}

TEST_F(CharacterSheet, TheSummaryShowsTheRaceAndHeadingsOnlyForWhatTheCharacterHas)
{
    // The panel also has a damage page; this one type lets it be built without any rows.
    PutDamageType("Acid", 0);
    Put("Resources/Traits/Brave.Trait", Object("CCharacterTrait", "Display Name=Brave\n"));
    Load();
    CCharacterSheetPanel panel(nullptr, m_profile.get());
    // Page 0 is the summary and the page selected at the start.
    ASSERT_EQ(panel.GetTabs()->GetSelectedPage(), 0u);
    CCharacterCreatorPanel& summary = *panel.GetPage(0);
    std::vector<std::string> captions = Captions(summary);
    EXPECT_EQ(captions.front(), "Race:");
    // A race label would stand between "Race:" and "Level:", so finding "Level:" second proves
    // that there is none.
    EXPECT_EQ(captions[1], "Level:") << "no race label before a race is chosen";
    EXPECT_TRUE(Has(captions, "-- Tag Skills --"));
    EXPECT_FALSE(Has(captions, "-- Traits --"));
    EXPECT_FALSE(Has(captions, "-- Perks --"));

    // The trait is added to the profile that the panel already shows; Refresh has to pick it up
    // and add the heading.
    m_profile->AddTrait(GetCharacterTraitList().FindIndexByName("Brave", 0), false);
    panel.Refresh();
    // Read again, because the earlier vector is a copy of the old captions.
    captions = Captions(summary);
    EXPECT_TRUE(Has(captions, "-- Traits --"));
    EXPECT_EQ(captions.back(), "Brave");

    // The attributes page: "ST:" with its value, then the summary's derived attribute.
    const auto& attributes = static_cast<CCharacterSheetAttributesPage&>(*panel.GetPage(1));
    // Strength is the one attribute put in place by SetUp, hence one row, labelled with its short
    // name and a colon.
    ASSERT_EQ(attributes.GetAttributeRows().size(), 1u);
    EXPECT_STREQ(attributes.GetAttributeRows()[0].label->GetCaptionText(), "ST:");
    ASSERT_EQ(attributes.GetDerivedRows().size(), 1u);
    // The value is Fire Resist's 12. Nothing has modified it, so base and current value are equal
    // and one number is enough.
    EXPECT_STREQ(attributes.GetDerivedRows()[0].value->GetCaptionText(), "12") << "one number when base and value agree";
}

TEST_F(CharacterSheet, TheSkillsPageLeavesOutSkillsAtZeroAndASumSkillHasNoValueLabel)
{
    PutDamageType("Acid", 0);
    PutDerived("SkillMultiplier", 1.0f);
    // '!' comes before the letters in ASCII, so this skill is first by name. It adds nothing to
    // the windows counted below.
    PutSkill("!Root", "");
    PutSkill("Combat", "Value Type=1\n");
    PutSkill("Blade", "Parent Skill=Combat\n");
    PutSkill("Magic", "");
    PutSkill("Flame", "Parent Skill=Magic\n");
    PutSkill("Stealth", "");
    PutSkill("Hide", "Parent Skill=Stealth\n");
    Load();
    // The modifiers decide what is shown: Blade and Magic rise above 0, while Hide gets 2 under a
    // parent that stays at 0.
    m_profile->AddSkillModifier(SkillIndex("Blade"), 5);
    m_profile->AddSkillModifier(SkillIndex("Magic"), 3);
    m_profile->AddSkillModifier(SkillIndex("Hide"), 2);
    CCharacterSheetSkillsPage page(nullptr, m_profile.get());

    // Combat (a sum: icon only), Blade with its value; Magic and its value, Flame with its value.
    // Stealth is at 0, so neither it nor Hide is shown.
    const std::vector<CJWindow*>& shown = page.GetShownWindows();
    // One window for Combat and two each for Blade, Magic and Flame make 7: indices 1 and 2 are
    // Blade's, 3 and 4 Magic's, 5 and 6 Flame's.
    ASSERT_EQ(shown.size(), 7u);
    EXPECT_EQ(shown[0]->GetRect().top, 4);
    EXPECT_EQ(shown[1]->GetRect().top, 4 + 43) << "the row after a sum skill is 43 pixels lower";
    // The label's height depends on the font, so it is measured and not written as a number.
    const std::int32_t labelHeight = shown[2]->GetHeight();
    // Blade's icon is at 47 and its value label 35 pixels below, at 82.
    EXPECT_EQ(shown[2]->GetRect().top, 4 + 43 + 35);
    // With a label 10 pixels high, Magic's icon would be at 47 + 43 + 10 = 100.
    EXPECT_EQ(shown[3]->GetRect().top, 4 + 43 + 43 + labelHeight) << "below a value label the row moves past it too";
    EXPECT_STREQ(shown[4]->GetCaptionText(), "3");
}

}  // namespace
