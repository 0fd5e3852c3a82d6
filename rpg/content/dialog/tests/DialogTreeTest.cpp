// Dialogue trees: the file form, the checks made when a tree loads, look-ups by node ID, the
// player name in texts, when a reply may be offered, the descriptions editors show, the node
// reference of node actions, where a node's recording is found, and the legacy converters between
// the balloon and dialogue-tree actions.
#include "rpg/content/dialog/DialogTree.h"
#include "rpg/content/dialog/DialogTreeNodeAction.h"
#include "rpg/content/dialog/DisplayDialogBalloonAction.h"
#include "rpg/content/dialog/DisplayDialogTreeAction.h"
#include "rpg/content/tests/RolePlayingData.h"
#include "rpg/core/objects/classes/LegacyConverter.h"
#include "rpg/core/properties/Property.h"
#include "rpg/core/tests/ObjectStreamHelpers.h"

#include "platform/win32/ui/MessageBox.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// Checks dialogue trees by writing them as text, loading that text and looking at the objects that
// come out. Node, Reply and Tree build the text from the inside out, and the fixture's Load stores
// it as a .DialogTree file, rescans and hands back the loaded tree. Tests of a single node, reply
// or action need no file and read their text straight into an object with LoadText. Complaints
// made while loading end up in the message box record, which SetUp clears so that a test can count
// them.
constexpr const char* kSeparator = "------------------------------------------------------------\n";

// The body goes in right before the closing brace, so its lines must bring their own line ends. An
// empty id still writes the "Node ID=" line, which is how the loading test makes a node without
// ID.
std::string Node(const std::string& id, const std::string& body = "")
{
    return kSeparator + std::string("Node=CDialogNode\n{\nNode ID=") + id + "\n" + body + "}\n";
}

// The result is one property of a node, so it belongs in the body given to Node. Several of them
// joined keep their order, which is the order of the reply indices.
std::string Reply(const std::string& body) { return "Reply=CDialogNodeReply\n{\n" + body + "}\n"; }

// Name is Smith even for the tree stored as Baker. The list finds a tree by its file name and not
// by this one; the balloon tests look up "Talk", whose Name is Ann.
std::string Tree(const std::string& nodes) { return "CDialogTree\n{\nName=Smith\n" + nodes + "}\n"; }

// A test action showing one node.
class CShowNodeAction : public CDialogTreeNodeAction {
    DECLARE_CLASS_INFO(CShowNodeAction)
};

}  // namespace

// RegisterProperties adds nothing, so the "Dialog Tree File" and "Node ID" that the node action
// test reads are properties of the base class.
IMPLEMENT_CLASS_INFO(CShowNodeAction, CDialogTreeNodeAction, 1.0f)
void CShowNodeAction::RegisterProperties(CClassInfo&) {}

namespace {

class DialogTreeTest : public RolePlayingDataTest {
protected:
    void SetUp() override
    {
        RolePlayingDataTest::SetUp();
        // Comes after the base set-up, so a box shown during that step is not counted by the test.
        ResetMessageBoxRecord();
    }
    // The tree that comes back belongs to the list, so no test deletes it. Put, rescan and look-up
    // must run in this order, because the list learns of the new file from the rescan.
    static CDialogTree* Load(const char* name, const std::string& text)
    {
        Put(std::string("Resources/Town/") + name + ".DialogTree", text);
        Rescan();
        CNamedResourceList<CDialogTree>& list = GetDialogTreeList();
        return list.GetAt(list.FindIndexByName(name, 0));
    }
};

TEST_F(DialogTreeTest, LoadingReportsNodesWithoutOrWithTheSameIDAndCutsReplies)
{
    std::string many;
    // 33 replies are more than kMaxReplies. Loading keeps the first kMaxReplies of them and
    // reports the cut once, not once per dropped reply.
    for (int i = 0; i < 33; ++i) many += Reply("Reply Text=R" + std::to_string(i) + "\n");
    CDialogTree* tree = Load("Smith", Tree(Node("Greeting") + Node("greeting") + Node("Bye", many) + Node("")));
    ASSERT_NE(tree, nullptr);
    ASSERT_EQ(tree->GetNodeCount(), 4u);
    // IDs are compared without regard to case, so "Greeting" and "greeting" clash and give two
    // boxes. With one for Bye's replies and one for the empty ID that makes 2 + 1 + 1 = 4. None of
    // these errors refuses the tree: all four nodes are still there.
    EXPECT_EQ(LastMessageBox().count, 4u) << "two duplicates, the replies, the node without ID";
    EXPECT_EQ(LastMessageBox().caption.find("DialogTree non-fatal Error") != std::string::npos, true);
    EXPECT_NE(LastMessageBox().text.find("Resources/Town/Smith.DialogTree"), std::string::npos) << LastMessageBox().text;
    EXPECT_EQ(tree->GetNodeAt(2)->GetReplyCount(), CDialogNode::kMaxReplies);
    EXPECT_EQ(tree->FindNodeByID("GREETING", nullptr), tree->GetNodeAt(0));
    // Passing the first match as the second argument makes the search pass over it and answer node
    // 1. This is how a duplicate of a known node can be found.
    EXPECT_EQ(tree->FindNodeByID("GREETING", tree->GetNodeAt(0)), tree->GetNodeAt(1));
    EXPECT_EQ(tree->FindNodeByID("Nobody", nullptr), nullptr);
}

TEST_F(DialogTreeTest, ATreeReadsBackAsItWasWrittenWithoutIndentation)
{
    CDialogTree* tree = Load("Smith", Tree(Node("Greeting", "Text=Hello\n" + Reply("Reply Text=Hi\nGo to node ID=Bye\n")) +
                                           Node("Bye")));
    ASSERT_NE(tree, nullptr);
    ASSERT_TRUE(GetDialogTreeList().SaveItem(tree));
    // Put takes paths below Data, hence the longer path here. Binary mode matters: in text mode
    // Windows would turn "\r\n" into "\n" on reading, and the check for the separator's line end
    // would fail.
    std::ifstream file("Data/Resources/Town/Smith.DialogTree", std::ios::binary);
    // The extra parentheses around the first iterator keep the compiler from taking this line for
    // a function declaration.
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text.find('\t'), std::string::npos) << text;
    // The text given to Load had bare "\n" line ends, so the separator line and the "\r\n" found
    // here were written by the save and not copied through.
    EXPECT_NE(text.find(std::string(60, '-') + "\r\nNode=CDialogNode"), std::string::npos) << text;
    CDialogTree copy;
    ASSERT_TRUE(LoadText(copy, text));
    // Compares two written forms instead of the saved text with the input, since those differ in
    // their line ends.
    EXPECT_EQ(WriteText(copy), WriteText(*tree));
    ASSERT_EQ(copy.GetNodeCount(), 2u);
    EXPECT_STREQ(copy.GetNodeAt(0)->GetReply(0)->GetGoToNodeID().GetCString(), "Bye");
}

TEST_F(DialogTreeTest, ThePlayerNameFillsEveryTokenOnce)
{
    CDialogNode node;
    ASSERT_TRUE(LoadText(node, Object("CDialogNode", "Text=%<Player Name>%, %<Player Name>%!\n")));
    EXPECT_STREQ(node.GetText(CStr("Ann")).GetCString(), "Ann, Ann!");
    // A name that is itself the token must not be filled in again: a loop that searched from the
    // start until no token was left would put the token back each time and never end. The call
    // also shows that the first one left the node's own text unchanged, as both tokens are still
    // there to fill.
    EXPECT_STREQ(node.GetText(CStr("%<Player Name>%")).GetCString(), "%<Player Name>%, %<Player Name>%!");
}

TEST_F(DialogTreeTest, ARequirementFailsOnlyCloseToZero)
{
    // The list's first entry stands for no requirement.
    Put("Resources/Canned/!First.can", Object("CCannedObject", "Object=" + Constant(0)));
    Put("Resources/Canned/Never.can", Object("CCannedObject", "Object=" + Constant(0)));
    // A canned object that is no expression cannot be evaluated. The table below expects such a
    // requirement to count as met.
    Put("Resources/Canned/Not An Expression.can", Object("CCannedObject", "Object=CFailAction\n{\n}\n"));
    Rescan();
    // The size of the value decides, not its sign: 0.005 and -0.005 count as zero and fail, while
    // 0.01, -0.01 and -1 pass. A reply with both requirements needs both, so Never blocks it
    // although the custom one is 1. The last row has neither and must pass, though the list's
    // first entry holds a 0 that would fail if it were evaluated.
    const struct {
        std::string body;
        bool        available;
    } cases[] = {
        {"Custom Requirement=" + Constant(0.005f), false}, {"Custom Requirement=" + Constant(-0.005f), false},
        {"Custom Requirement=" + Constant(0.01f), true},   {"Custom Requirement=" + Constant(-0.01f), true},
        {"Custom Requirement=" + Constant(-1), true},      {"Requirement=Never\n", false},
        {"Requirement=Not An Expression\n", true},         {"Requirement=Never\nCustom Requirement=" + Constant(1), false},
        {"", true},
    };
    for (const auto& c : cases) {
        // A fresh reply for each row, so no requirement is left over from the row before.
        CDialogNodeReply reply;
        ASSERT_TRUE(LoadText(reply, Object("CDialogNodeReply", c.body))) << c.body;
        EXPECT_EQ(reply.IsAvailable(nullptr), c.available) << c.body;
    }
}

TEST_F(DialogTreeTest, DescriptionsShowTheDefaultMarkAndTheVoiceOverFlag)
{
    // A default reply gets a leading "*", and an empty text is replaced by a placeholder in
    // brackets. A node joins the parts it has with a bar, so one with text alone shows just
    // "Hello".
    const struct {
        const char* className;
        std::string body;
        const char* description;
    } cases[] = {
        {"CDialogNodeReply", "Is Default Reply=1\n", "*(empty reply)"},
        {"CDialogNodeReply", "Reply Text=Yes\n", "Yes"},
        {"CDialogNode", "", "(empty dialog node)"},
        {"CDialogNode", "Node ID=Hi\nText=Hello\nShould Have Voiceover=1\n", "VO| Hi | Hello"},
        {"CDialogNode", "Text=Hello\n", "Hello"},
    };
    for (const auto& c : cases) {
        CDialogNode node;
        CDialogNodeReply reply;
        // The cast on one branch gives both the type CObject, so the reference binds to node or
        // reply itself and not to a sliced copy.
        CObject& object = std::string(c.className) == "CDialogNode" ? static_cast<CObject&>(node) : reply;
        ASSERT_TRUE(LoadText(object, Object(c.className, c.body)));
        CStr description;
        object.GetDescription(description, nullptr);
        EXPECT_STREQ(description.GetCString(), c.description) << c.body;
    }
}

TEST_F(DialogTreeTest, ANodeActionNamesANodeOfItsTreeAndStartsAtTheFirstOfAnother)
{
    Load("Smith", Tree(Node("Greeting") + Node("Bye")));
    Load("Baker", Tree(Node("Bread")));
    CShowNodeAction action;
    ASSERT_TRUE(LoadText(action, Object("CShowNodeAction", "Dialog Tree File=Smith\nNode ID=Bye\n")));
    EXPECT_EQ(action.GetNode(), 1u);
    // The same action is read a second time, with a text that names no node. The index 1 from
    // Smith would lie past Baker's single node, so it has to fall back to 0.
    ASSERT_TRUE(LoadText(action, Object("CShowNodeAction", "Dialog Tree File=Baker\n")));
    EXPECT_EQ(action.GetNode(), 0u);
}

TEST_F(DialogTreeTest, ANodesRecordingLiesInTheFolderNamedAfterTheTree)
{
    CDialogTree* tree = Load("Smith", Tree(Node("Greeting")));
    ASSERT_NE(tree, nullptr);
    const std::uint32_t index = GetDialogTreeList().FindIndexByName("Smith", 0);
    // The path is put together from the tree's folder, its file name and the node ID. The test
    // stores no recording there, so the answer does not depend on the file being present.
    EXPECT_STREQ(GetDialogNodeVoiceOverPath(index, *tree->GetNodeAt(0)).GetCString(),
                 "Resources/Town/Smith VOs/Greeting.WAV");
}

// The converter of the program-wide list that applies to the object, with the class it makes.
CLegacyPropertyConverter* ConverterFor(CObject& object, CClassInfo*& target, std::string& offeredAs)
{
    // GetConversion answers null for an object it does not handle and otherwise fills in target.
    // The first converter that answers a name wins, so the order of the list counts.
    for (CLegacyPropertyConverter* converter = GetLegacyConverters(); converter; converter = converter->GetNext())
        if (const char* name = converter->GetConversion(&object, &target)) {
            offeredAs = name;
            return converter;
        }
    return nullptr;
}

std::string PropertyText(const CObject& object, const char* name)
{
    CStr text;
    // Reads through the class info, so no accessor is needed. An unknown property name gives an
    // empty text, which shows up as a failed comparison in the test.
    if (const CProperty* property = object.GetClassInfo()->FindProperty(name)) property->GetValueText(&object, text);
    return text.GetCString();
}

TEST_F(DialogTreeTest, BalloonAndTreeActionsConvertIntoEachOtherKeepingTheNodeAndThePlace)
{
    Load("Smith", Tree(Node("Greeting") + Node("Bye")));
    CDisplayDialogBalloonAction balloon;
    balloon.ResetToDefaults();
    ASSERT_TRUE(LoadText(balloon, Object("CDisplayDialogBalloonAction",
                                         "Dialog Tree File=Smith\nNode ID=Bye\nName of Position=Crypt Door\n")));
    CClassInfo* target = nullptr;
    std::string offeredAs;
    CLegacyPropertyConverter* toTree = ConverterFor(balloon, target, offeredAs);
    ASSERT_NE(toTree, nullptr);
    EXPECT_EQ(target, CDisplayDialogTreeAction::GetStaticClassInfo());
    EXPECT_EQ(offeredAs, "DisplayDialogTreeAction");
    CObject* tree = toTree->Convert(&balloon);
    // Convert makes a new object and leaves the source alone. The balloon lives on the stack, so
    // this must hold before the delete at the end of the test.
    ASSERT_NE(tree, &balloon);
    ASSERT_TRUE(tree->IsKindOf(CDisplayDialogTreeAction::GetStaticClassInfo()));
    // The place travels under two names: "Name of Position" on the balloon becomes "Speaker" on
    // the tree action, and the way back below reverses it.
    EXPECT_EQ(PropertyText(*tree, "Speaker"), "Crypt Door");
    EXPECT_EQ(static_cast<CDialogTreeNodeAction*>(tree)->GetNode(), 1u) << "the node is carried over";
    // Convert may answer the very object it was given, so a caller has to compare the pointers
    // before deleting the source, or it would delete the result too.
    EXPECT_EQ(toTree->Convert(tree), tree) << "an object of the target class stays as it is";

    CLegacyPropertyConverter* toBalloon = ConverterFor(*tree, target, offeredAs);
    ASSERT_NE(toBalloon, nullptr);
    EXPECT_EQ(offeredAs, "DisplayDialogBalloonAction");
    CObject* back = toBalloon->Convert(tree);
    ASSERT_TRUE(back->IsKindOf(CDisplayDialogBalloonAction::GetStaticClassInfo()));
    EXPECT_EQ(PropertyText(*back, "Name of Position"), "Crypt Door");
    EXPECT_EQ(static_cast<CDialogTreeNodeAction*>(back)->GetNode(), 1u);
    // The source outlives its conversion, so both objects made by Convert are deleted here.
    delete back;
    delete tree;
}

}  // namespace
