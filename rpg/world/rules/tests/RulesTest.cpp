/*
 * Loads rules from text and checks the values and classes that come out. Two small subclasses of
 * CCustomRules are registered so that the text can name them; one test reads a whole "Rules.txt"
 * from the test data folder, the other takes a list through text and back.
 */
#include "rpg/core/tests/DataFolderTest.h"
#include "rpg/core/tests/ObjectStreamHelpers.h"
#include "rpg/world/rules/Rules.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class CTestCustomRules : public CCustomRules {
    DECLARE_CLASS_INFO(CTestCustomRules)

public:
    ~CTestCustomRules() override { DestroyOwnFields(); }
};

class COtherCustomRules : public CCustomRules {
    DECLARE_CLASS_INFO(COtherCustomRules)

public:
    ~COtherCustomRules() override { DestroyOwnFields(); }
};

}  // namespace

// Registration is what lets the reader turn the class name in the text into an object.
IMPLEMENT_CLASS_INFO(CTestCustomRules, CCustomRules, 1.0f)
void CTestCustomRules::RegisterProperties(CClassInfo&) {}
IMPLEMENT_CLASS_INFO(COtherCustomRules, CCustomRules, 1.0f)
void COtherCustomRules::RegisterProperties(CClassInfo&) {}

using Rules = DataFolderTest;

TEST_F(Rules, MissingLinesKeepTheirDefaults)
{
    // Leaves out the map name and both camera lines on purpose, so those three must come from the
    // defaults.
    Put("Data/Rules.txt", "CRules\r\n{\r\n\tFirst Map Spawn Point=Gate\r\n\tCustom Rules=CTestCustomRules\r\n"
                          "\t{\r\n\t}\r\n}\r\n");
    std::unique_ptr<CRules> rules(LoadRules());
    ASSERT_NE(rules, nullptr);
    EXPECT_STREQ(rules->GetFirstMapName().GetCString(), "Mission1 MainMap");
    EXPECT_STREQ(rules->GetFirstMapSpawnPoint().GetCString(), "Gate");
    EXPECT_FLOAT_EQ(rules->GetCameraBoundWidth(), 142.0f);
    EXPECT_FLOAT_EQ(rules->GetCameraBoundHeight(), 106.0f);
    ASSERT_NE(rules->GetCustomRules(), nullptr);
    EXPECT_TRUE(rules->GetCustomRules()->IsKindOf(CTestCustomRules::GetStaticClassInfo()));
}

TEST(CustomRulesList, ElementsKeepTheirClassesAndOrder)
{
    CCustomRulesList list;
    // The elements stand in the reverse of the order in which their classes are registered, so
    // that order cannot pass for the right one.
    ASSERT_TRUE(LoadText(list, "CCustomRulesList\r\n{\r\n\tCustom Rules List=Array\r\n\t{\r\n\t\tItem Count=2\r\n"
                               "\t\tCustom Rules=COtherCustomRules\r\n\t\t{\r\n\t\t}\r\n"
                               "\t\tCustom Rules=CTestCustomRules\r\n\t\t{\r\n\t\t}\r\n\t}\r\n}\r\n"));
    CCustomRulesList copy;
    // Writing and reading again shows that each element's own class is written too, although the
    // list knows only the base class.
    ASSERT_TRUE(LoadText(copy, WriteText(list)));
    ASSERT_EQ(copy.GetCount(), 2u);
    EXPECT_TRUE(copy.GetAt(0)->IsKindOf(COtherCustomRules::GetStaticClassInfo()));
    EXPECT_TRUE(copy.GetAt(1)->IsKindOf(CTestCustomRules::GetStaticClassInfo()));
}
