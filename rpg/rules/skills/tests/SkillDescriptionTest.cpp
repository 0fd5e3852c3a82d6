// Skills: the hierarchy that LinkSkillHierarchy builds from "Parent Skill", and the upgrade cost
// table.
#include "rpg/core/objects/resources/GeneralObjectList.h"
#include "rpg/core/tests/DataFolderTest.h"
#include "rpg/core/text/Str.h"
#include "rpg/rules/attributes/SkillSpendingLevels.h"
#include "rpg/rules/skills/SkillDescription.h"
#include "rpg/script/ScriptReports.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Each test writes its .Skill files with Skill, loads them with Link and only then calls
// LinkSkillHierarchy. The lists and the report listener are global, so TearDown has to set them
// again for the next test.
class Skills : public DataFolderTest {
protected:
    void TearDown() override
    {
        // The listener goes first: its context may point to a vector local to the test body, which
        // is already destroyed by now.
        SetScriptReportListener(nullptr, nullptr);
        GetSkillDescriptionList().SetFolder("Skills", "", 0);
        GetGeneralObjectList().SetFolder("General Object and Rules", "", 0);
        DataFolderTest::TearDown();
    }
    void Skill(const char* name, const std::string& body)
    {
        Put(std::string("Data/Resources/Skills/") + name + ".Skill", "CSkillDescription\n{\n" + body + "}\n");
    }
    // There is no check for an unknown name, so use it only after Link and with a name the test
    // has written.
    static CSkillDescription& At(const char* name)
    {
        CSkillDescriptionList& list = GetSkillDescriptionList();
        return *list.GetAt(list.FindIndexByName(name, 0));
    }
    static std::vector<std::string> ChildrenOf(const char* name)
    {
        // sizeof counts the closing zero of the literal, so 8 - 1 = 7 characters are cut and
        // "Skills/Fire" becomes "Fire". The order of the children is kept, because the tests
        // compare it.
        std::vector<std::string> names;
        // Entries are named by their path below "Resources".
        for (std::uint32_t child : At(name).GetChildSkills())
            names.emplace_back(std::string(GetSkillDescriptionList().GetItemName(child)).substr(sizeof "Skills/" - 1));
        return names;
    }
    // Only fills the list from the files. The child lists come from LinkSkillHierarchy, which each
    // test calls itself to look at its result.
    static void Link() { GetSkillDescriptionList().SetFolder("Skills", "Resources|Skills", 0); }
};

TEST_F(Skills, ChildrenTakeTheirValueTypeFromTheParentAndSortByDifferentialOrPriority)
{
    // The name sorts before the others, which makes this the first skill and so the parent of the
    // three that name none: Magic, Melee and Old.
    Skill("A Root", "");
    Skill("Magic", "Value Type=1\n");
    Skill("Melee", "Value Type=Parents value minus differential\n");
    // Type 2 is written here to show that it is overruled by the parent's type. The priorities, 5
    // here and 1 for Ice, put Ice first although Fire precedes it by name.
    Skill("Fire", "Parent Skill=Magic\nValue Type=2\nSort Priority=5\n");
    Skill("Ice", "Parent Skill=Magic\nSort Priority=1\n");
    // The priorities of Axe (9) and Sword (1) would put Sword first; under a differential parent
    // they do not count. Club, at 3, is 1.1 away from Axe's 1.9 and therefore sorts after both.
    Skill("Axe", "Parent Skill=Melee\nValue Differential=1.9\nSort Priority=9\n");
    Skill("Sword", "Parent Skill=Melee\nValue Differential=1.2\nSort Priority=1\n");
    Skill("Club", "Parent Skill=Melee\nValue Differential=3\n");
    Skill("Old", "Value is sum of children?=1\n");
    Link();
    EXPECT_EQ(LinkSkillHierarchy(), 0u);

    EXPECT_EQ(At("Fire").GetValueType(), CSkillDescription::kNormal) << "a child of a sum counts as normal";
    EXPECT_EQ(At("Sword").GetValueType(), CSkillDescription::kParentMinusDifferential);
    EXPECT_EQ(At("Old").GetValueType(), CSkillDescription::kSumOfChildren) << "the older name";
    EXPECT_EQ(At("Magic").GetValueType(), CSkillDescription::kSumOfChildren) << "a child of the first skill keeps its own";
    EXPECT_EQ(ChildrenOf("Magic"), (std::vector<std::string>{"Ice", "Fire"}));
    // 1.2 and 1.9 are less than one apart: equal, so they keep their order (Axe sorts first by name).
    EXPECT_EQ(ChildrenOf("Melee"), (std::vector<std::string>{"Axe", "Sword", "Club"}));
    EXPECT_EQ(ChildrenOf("A Root").size(), 3u) << "skills without a parent belong to the first skill";

    // Linking again must rebuild the child lists rather than add to them.
    LinkSkillHierarchy();
    EXPECT_EQ(ChildrenOf("Magic").size(), 2u) << "a second link lists no child twice";
}

TEST_F(Skills, AParentCycleIsReportedAndCutSoThatNoValueRecursesForEver)
{
    std::vector<std::string> reports;
    // The lambda captures nothing, so that it converts to a plain function pointer; the vector
    // reaches it through the context argument.
    SetScriptReportListener([](const char* text, void* context) { static_cast<std::vector<std::string>*>(context)->push_back(text); },
                            &reports);
    Skill("A Root", "");
    // Left and Right name each other. The cut takes Left's link to its parent, so Right remains a
    // child of Left but Left is no child of Right. Self, its own parent, is left out of its child
    // list without adding to the count or the reports.
    Skill("Left", "Parent Skill=Right\n");
    Skill("Right", "Parent Skill=Left\n");
    Skill("Self", "Parent Skill=Self\n");
    Link();
    EXPECT_EQ(LinkSkillHierarchy(), 1u);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_NE(reports[0].find("Left"), std::string::npos) << reports[0];
    EXPECT_EQ(ChildrenOf("Left"), (std::vector<std::string>{"Right"}));
    EXPECT_TRUE(ChildrenOf("Right").empty());
    EXPECT_TRUE(ChildrenOf("Self").empty());
}

TEST_F(Skills, UpgradeCostsFollowTheLevelsAndTheTagRule)
{
    // Each level holds up to and including its maximum, so these three cover values to 10, 11 to
    // 20, and 21 to 100.
    Put("Data/Resources/Skill Spending Levels.txt",
        "CSkillSpendingLevels\n{\nSkill Spending Levels=Array\n{\n"
        "Skill Spending Level=CSkillSpendingLevelInfo\n{\nMax Skill Value=10\nSkill points required to upgrade skill's value=1\n}\n"
        "Skill Spending Level=CSkillSpendingLevelInfo\n{\nMax Skill Value=20\nSkill points required to upgrade skill's value=2\n}\n"
        "Skill Spending Level=CSkillSpendingLevelInfo\n{\nMax Skill Value=100\nSkill points required to upgrade skill's value=3\n}\n"
        "}\n}\n");
    Put("Data/Resources/Empty Levels.txt", "CSkillSpendingLevels\n{\n}\n");
    GetGeneralObjectList().SetFolder("General Object and Rules", "Resources", 0);
    const CSkillSpendingLevels* levels = GetSkillSpendingLevels();
    ASSERT_NE(levels, nullptr);

    // Skill 7 is the tagged one; the loop below asks for skill 8 when it wants an untagged skill.
    const std::uint32_t tags[] = {7};
    // Values at 10, 11, 20 and 21 pin both sides of each boundary, and 500 shows that the last
    // level also serves values above its maximum. A tagged skill gets two upgrades for the price
    // of one, in lowest terms: 1 point buys 2 at value 5, 2 points for 2 become 1 for 1 at 15, and
    // 3 points buy 2 at 50.
    const struct {
        std::int32_t value;
        bool         tagged;
        std::int32_t points, upgrades;
    } cases[] = {{0, false, 1, 1},   {10, false, 1, 1}, {11, false, 2, 1}, {20, false, 2, 1}, {21, false, 3, 1},
                 {500, false, 3, 1}, {5, true, 1, 2},   {15, true, 1, 1},  {50, true, 3, 2}};
    for (const auto& c : cases) {
        std::int32_t points = 0, upgrades = 0;
        levels->GetUpgradeCostForCharacter(c.tagged ? 7 : 8, c.value, tags, 1, points, upgrades);
        EXPECT_EQ(points, c.points) << c.value << (c.tagged ? " tagged" : "");
        EXPECT_EQ(upgrades, c.upgrades) << c.value << (c.tagged ? " tagged" : "");
    }
    CStr description;
    // Levels count from 0, so this is the second one. It stores only its maximum, 20; the 11 in
    // the text is the previous level's maximum plus one.
    levels->GetLevel(1)->GetDescription(description, nullptr);
    EXPECT_STREQ(description.GetCString(), "Skill value of 11-20 upgrade cost = 2 skill points");

    CNamedResourceList<CObject>& general = GetGeneralObjectList();
    const auto* empty = static_cast<CSkillSpendingLevels*>(general.GetAt(general.FindIndexByName("Empty Levels", 0)));
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->GetUpgradeCost(5), 0) << "no levels: nothing for sale";
}

}  // namespace
