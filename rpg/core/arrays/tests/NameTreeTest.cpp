/*
 * Builds trees over small lists of item names and checks the shape a browser of those lists would
 * see. CNameTree splits names at "/" into folders, while CFlatListTree puts the items under one
 * root with their names unsplit. The helpers turn nodes into text, so that the expectations can
 * compare whole child lists and paths. Item nodes are list indices in both trees, and folder nodes
 * are reached through GetChild.
 */
#include "rpg/core/arrays/NameTree.h"

#include "rpg/core/text/Str.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Holds bare pointers, here to string literals, and leaves the name vector public so that a test
// can change the list behind a tree's back.
class CNamesArray : public CVirtualArray {
public:
    explicit CNamesArray(std::vector<const char*> names) : m_Names(std::move(names)) {}

    const char* GetItemName(std::uint32_t index) const override
    {
        return index < m_Names.size() ? m_Names[index] : nullptr;
    }
    std::uint32_t GetCount() const override { return static_cast<std::uint32_t>(m_Names.size()); }
    void          GetListName(CStr& name) const override { name = "Behaviours"; }
    void          GetItemLabel(CStr& label, std::uint32_t index) const override
    {
        // The prefix makes a label differ from the name, which shows that a tree's GetLabel asks
        // for the label.
        label = "#";
        label.Append(GetItemName(index));
    }
    // Item 1 is the one disabled item, so both trees have something to report as disabled.
    bool IsItemEnabled(std::uint32_t index) const override { return index != 1; }

    std::vector<const char*> m_Names;
};

std::string NameOf(const CTreeProvider& tree, TreeNode node)
{
    CStr name;
    tree.GetName(name, node);
    return name.GetCString();
}

std::string PathOf(const CTreeProvider& tree, TreeNode node)
{
    CStr path;
    tree.GetFullPath(path, node);
    return path.GetCString();
}

// The children of a node as "name" for items and "name/" for folders.
std::vector<std::string> ChildrenOf(const CTreeProvider& tree, TreeNode node)
{
    std::vector<std::string> children;
    for (std::uint32_t i = 0; i < tree.GetChildCount(node); ++i) {
        TreeNode child = tree.GetChild(node, i);
        // A node counts as a folder when it has children, so a folder without any would be listed
        // like an item.
        children.push_back(NameOf(tree, child) + (tree.GetChildCount(child) ? "/" : ""));
    }
    return children;
}

TEST(NameTree, FoldersFromNamePaths)
{
    // The third name spells its folders differently from the first and must still land in the same
    // ones.
    CNamesArray names({"AI/Skeleton/Attack", "Root Item", "ai/SKELETON/Defend", "AI/Walk", "Other/X"});
    CNameTree tree(names);
    const TreeNode root = tree.GetRoot();

    EXPECT_EQ(NameOf(tree, root), "Behaviours");
    EXPECT_EQ(tree.GetParent(root), kNoIndex);
    // Items come before folders, although "AI/Skeleton/Attack" precedes "Root Item" in the list.
    EXPECT_EQ(ChildrenOf(tree, root), (std::vector<std::string>{"Root Item", "AI/", "Other/"}));

    const TreeNode ai = tree.GetChild(root, 1);
    EXPECT_EQ(ChildrenOf(tree, ai), (std::vector<std::string>{"Walk", "Skeleton/"}));  // spelling met first
    const TreeNode skeleton = tree.GetChild(ai, 1);
    EXPECT_EQ(ChildrenOf(tree, skeleton), (std::vector<std::string>{"Attack", "Defend"}));
    EXPECT_EQ(tree.GetChild(skeleton, 1), 2u);  // item nodes are item indices

    // The path is put together from the folders' spelling, so the item stored as
    // "ai/SKELETON/Defend" reads "AI/Skeleton/Defend".
    EXPECT_EQ(PathOf(tree, 2), "AI/Skeleton/Defend");
    EXPECT_EQ(PathOf(tree, skeleton), "AI/Skeleton");
    EXPECT_EQ(PathOf(tree, 1), "Root Item");
    // The root has a name but adds nothing to paths.
    EXPECT_EQ(PathOf(tree, root), "");
    EXPECT_EQ(tree.GetParent(2), skeleton);
    EXPECT_EQ(tree.GetParent(1), root);
    EXPECT_EQ(tree.GetParent(skeleton), ai);

    EXPECT_EQ(tree.GetChild(skeleton, 2), kNoIndex);
    EXPECT_EQ(tree.GetChildCount(0), 0u);
    EXPECT_TRUE(tree.IsEnabled(ai));
    EXPECT_FALSE(tree.IsEnabled(1));
    EXPECT_TRUE(tree.GetItemState(0));
    EXPECT_EQ(tree.GetChildCount(root + 1000), 0u);  // an id that names nothing
    EXPECT_EQ(NameOf(tree, root + 1000), "");
}

TEST(NameTree, ShowsTheOldStateUntilRebuilt)
{
    CNamesArray names({"A/One"});
    CNameTree tree(names);
    // The tree is not told of this change and keeps its old nodes until Rebuild.
    names.m_Names.push_back("B/Two");
    EXPECT_EQ(ChildrenOf(tree, tree.GetRoot()), (std::vector<std::string>{"A/"}));
    tree.Rebuild(names);
    EXPECT_EQ(ChildrenOf(tree, tree.GetRoot()), (std::vector<std::string>{"A/", "B/"}));
    EXPECT_EQ(PathOf(tree, 1), "B/Two");
}

TEST(FlatListTree, OneFolderOfItems)
{
    CNamesArray names({"AI/Walk", "Run"});
    CFlatListTree tree(names);
    // In the flat tree kNoIndex is the root itself, whereas in CNameTree it is the answer for the
    // root's missing parent.
    EXPECT_EQ(tree.GetRoot(), kNoIndex);
    EXPECT_EQ(NameOf(tree, kNoIndex), "Behaviours");
    // "AI/Walk" stays one item, slash included.
    EXPECT_EQ(ChildrenOf(tree, kNoIndex), (std::vector<std::string>{"AI/Walk", "Run"}));
    EXPECT_EQ(tree.GetChild(0, 0), kNoIndex);
    EXPECT_EQ(PathOf(tree, 0), "AI/Walk");
    CStr label;
    tree.GetLabel(label, 1);
    EXPECT_STREQ(label.GetCString(), "#Run");
    EXPECT_FALSE(tree.IsEnabled(1));
}

}  // namespace
