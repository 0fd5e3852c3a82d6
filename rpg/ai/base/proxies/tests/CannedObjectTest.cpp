/*
 * Writes small text files into a test data folder, points the shared canned object list at them
 * and checks what the list's users do with what they find there. A user holds an index into the
 * list rather than a pointer, so SetFolder has to run before the name is looked up, and the object
 * itself is fetched from the list when the user runs. The list outlives each test, so the fixture
 * puts its folder back and unloads it afterwards. The last test follows the same path for category
 * definitions, whose bits come from their position in the list.
 */
#include "rpg/ai/base/categories/CategoryDefinition.h"
#include "rpg/ai/base/proxies/CannedObject.h"
#include "rpg/ai/base/proxies/CannedScriptObjects.h"
#include "rpg/ai/tests/AITestSupport.h"
#include "rpg/core/tests/DataFolderTest.h"
#include "rpg/script/expressions/Expression.h"

#include "platform/win32/system/processes/Process.h"
#include "platform/win32/ui/MessageBox.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Smallest file that yields a runnable object. Its action counts its runs in a static member, so a
// test can see that it ran without holding a pointer to it.
const char* const kCountingCan = "CCannedObject\r\n{\r\n\tObject=CCountingAction\r\n\t{\r\n\t}\r\n}\r\n";

struct CannedFiles : DataFolderTest {
    // The list is shared by the whole program: without this, the folder and the loaded objects of
    // one test would still be there in the next.
    void TearDown() override
    {
        GetCannedObjectList().SetFolder("Canned Objects", "Canned", 0);
        GetCannedObjectList().UnloadAll();
        DataFolderTest::TearDown();
    }
    // Looks the name up at once, so the folder must already be set. The user keeps the index
    // alone, which is what lets it outlive an unload of the list.
    static std::unique_ptr<CUseCannedActionAction> User(const char* name)
    {
        auto user = std::make_unique<CUseCannedActionAction>();
        user->ResetToDefaults();
        user->m_nCannedObject = GetCannedObjectList().FindIndexByName(name, 0);
        return user;
    }
};

}  // namespace

TEST_F(CannedFiles, OnlyCanFilesAreListedWhenPresentElsePropertyFiles)
{
    struct Case {
        std::vector<const char*> files;
        // In the second case one .can file is enough to keep A.property out, so the list holds C
        // alone, with a count of 1.
        std::vector<const char*> listed;
    } cases[] = {{{"A.property", "B.property"}, {"A", "B"}}, {{"A.property", "C.can"}, {"C"}}};
    // Each case gets a folder of its own, Canned1 and then Canned2, so that B.property from the
    // first case can't turn up in the second.
    int folder = 0;
    for (const Case& c : cases) {
        const std::string dir = "Data/Canned" + std::to_string(++folder) + "/";
        for (const char* file : c.files) Put(dir + file, kCountingCan);
        GetCannedObjectList().SetFolder("Canned Objects", ("Canned" + std::to_string(folder)).c_str(), 0);
        // Has to stop the test on a mismatch, since the loop below uses the expected size to index
        // the real list.
        ASSERT_EQ(GetCannedObjectList().GetCount(), c.listed.size());
        for (std::uint32_t i = 0; i < c.listed.size(); ++i) {
            EXPECT_STREQ(GetCannedObjectList().GetItemName(i), c.listed[i]);
            EXPECT_NE(GetCannedObjectList().GetAt(i), nullptr) << c.listed[i];
        }
    }
}

TEST_F(CannedFiles, SharedActionIsRunByEveryUserAndALocalCopyByNone)
{
    Put("Data/Canned/Shared.can", kCountingCan);
    // Differs from the shared file only in its Use line, so that line alone explains why its user
    // fails below.
    Put("Data/Canned/Private.can",
        "CCannedObject\r\n{\r\n\tObject=CCountingAction\r\n\t{\r\n\t}\r\n\tUse=Local Copy\r\n}\r\n");
    GetCannedObjectList().SetFolder("Canned Objects", "Canned", 0);

    auto first = User("Shared"), second = User("Shared"), local = User("Private");
    // The counter is static and keeps its value between tests, so it is cleared before the runs.
    // The two shared users add one each and the local copy adds none, which gives 2.
    CCountingAction::s_nRuns = 0;
    EXPECT_TRUE(first->Execute(nullptr, nullptr, nullptr, nullptr));
    EXPECT_TRUE(second->Execute(nullptr, nullptr, nullptr, nullptr));
    EXPECT_FALSE(local->Execute(nullptr, nullptr, nullptr, nullptr));
    EXPECT_EQ(CCountingAction::s_nRuns, 2);
    EXPECT_EQ(CCountingAction::s_pLastTriggerPart, nullptr);

    const CCannedObject* shared = GetCannedObjectList().GetAt(GetCannedObjectList().FindIndexByName("Shared", 0));
    ASSERT_NE(shared, nullptr);
    // The lookup goes by class: the counting action is found when asked for as its base CAction,
    // while asking for an expression gives null rather than a pointer of the wrong kind.
    EXPECT_EQ(shared->GetObjectOfClass(CAction::GetStaticClassInfo()), shared->m_pObject);
    EXPECT_EQ(shared->GetObjectOfClass(CExpression::GetStaticClassInfo()), nullptr);
}

// Guards the choice of an index over a pointer: a user that kept the object's address from its
// first run would be left with a dangling one after UnloadAll.
TEST_F(CannedFiles, AUserRunsTheSharedActionAgainAfterTheListUnloadedIt)
{
    Put("Data/Canned/Shared.can", kCountingCan);
    GetCannedObjectList().SetFolder("Canned Objects", "Canned", 0);
    auto user = User("Shared");
    CCountingAction::s_nRuns = 0;
    EXPECT_TRUE(user->Execute(nullptr, nullptr, nullptr, nullptr));
    GetCannedObjectList().UnloadAll();
    EXPECT_TRUE(user->Execute(nullptr, nullptr, nullptr, nullptr));
    EXPECT_EQ(CCountingAction::s_nRuns, 2);
}

TEST_F(CannedFiles, CannedExpressionEvaluatesAndExplainsByName)
{
    Put("Data/Canned/Two.can", "CCannedObject\r\n{\r\n\tObject=CConstant\r\n\t{\r\n\t\tConstant Value=2\r\n\t}\r\n}\r\n");
    Put("Data/Canned/Act.can", kCountingCan);
    GetCannedObjectList().SetFolder("Canned Objects", "Canned", 0);
    CUseCannedExpressionExpression expression;
    expression.ResetToDefaults();
    expression.m_nCannedExpression = GetCannedObjectList().FindIndexByName("Two", 0);
    // Starts at 0 so that the 2 checked below can only have been written by Evaluate.
    float value = 0.0f;
    EXPECT_TRUE(expression.Evaluate(nullptr, value));
    EXPECT_EQ(value, 2.0f);
    CStr text;
    expression.Explain(text, "", 0);
    EXPECT_STREQ(text.GetCString(), "Two");

    // The index is valid here but leads to an action, so Evaluate has to answer false instead of
    // treating the object as an expression.
    CUseCannedExpressionExpression wrongKind;
    wrongKind.ResetToDefaults();
    wrongKind.m_nCannedExpression = GetCannedObjectList().FindIndexByName("Act", 0);
    EXPECT_FALSE(wrongKind.Evaluate(nullptr, value));
}

// The file's action names the file itself, so loading it asks for it again. Setting the folder and
// finding the name happen outside the exit catcher; it is the run that loads the object and meets
// the loop.
TEST_F(CannedFiles, FileThatRefersToItselfEndsTheProgram)
{
    Put("Data/Canned/Loop.can",
        "CCannedObject\r\n{\r\n\tObject=CUseCannedActionAction\r\n\t{\r\n\t\tCanned Object=Loop\r\n\t}\r\n}\r\n");
    GetCannedObjectList().SetFolder("Canned Objects", "Canned", 0);
    auto user = User("Loop");
    // Clears what earlier tests recorded, so the caption and text read below belong to this exit.
    ResetMessageBoxRecord();
    EXPECT_EQ(CatchProcessExit([&] { user->Execute(nullptr, nullptr, nullptr, nullptr); }), static_cast<UINT>(-1));
    EXPECT_NE(LastMessageBox().caption.find("Fatal Error"), std::string::npos);
    // A search that may only start at position 0 is a "starts with" test, which leaves the rest of
    // the message free to change.
    EXPECT_EQ(LastMessageBox().text.rfind("Got stuck in an infinite loop while trying to load \"Loop\"", 0), 0u);
}

TEST_F(CannedFiles, CategoriesAreNamedByTheirFilesAndWhiteByDefault)
{
    Put("Data/Categories/Entity Categories/Player.TXT", "CCategoryDefinition\r\n{\r\n}\r\n");
    Put("Data/Categories/Entity Categories/Enemy.TXT",
        "CCategoryDefinition\r\n{\r\n\tMiniMap Color=255,0,0\r\n}\r\n");
    SetUpCategoryDefinitionList();
    CNamedResourceList<CCategoryDefinition>& list = GetCategoryDefinitionList();
    ASSERT_EQ(list.GetCount(), 2u);
    EXPECT_EQ(GetCategoryDefinitions().GetCount(), 2u);
    // The bit is 1 shifted by the list index. Enemy has index 0 and so bit 1, Player has index 1
    // and so bit 2, although Player was written first. The lookup ignores case, and an unknown
    // name gives 0, which is no bit at all.
    EXPECT_EQ(GetCategoryBit("player"), 2u);
    EXPECT_EQ(GetCategoryBit("Enemy"), 1u);
    EXPECT_EQ(GetCategoryBit("Neutral"), 0u);
    const CCategoryDefinition* player = list.GetAt(1);
    ASSERT_NE(player, nullptr);
    // Green tells the two apart: the default white has 255 there and the red read from Enemy's
    // file has 0, while red is 255 in both.
    EXPECT_EQ(player->m_MiniMapColor.GetGreen(), 255);
    EXPECT_EQ(list.GetAt(0)->m_MiniMapColor.GetGreen(), 0);
    // Moves the list to a folder this test put nothing in, so that later tests don't find Player
    // and Enemy.
    list.SetFolder("Entity Categories", "Categories/None", 0);
    GetCategoryDefinitions().UnloadAll();
}
