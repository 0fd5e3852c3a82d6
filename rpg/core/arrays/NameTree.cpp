/*
 * Presents a flat array as a tree, either with folders cut from the '/' in item names or as a
 * single level below a root. In CNameTree, nodes below m_nItemCount are items and the rest are
 * folder numbers offset by that count, with folder 0 as the root. Rebuild makes the folders and
 * files the items in them; later queries read item names from the array again, so changes to the
 * array need another Rebuild to show up in the folders.
 */
#include "rpg/core/arrays/NameTree.h"

#include "rpg/core/text/Str.h"
#include "rpg/core/text/TextRoutines.h"

#include <cstring>

// ---- CTreeProvider ----------------------------------------------------------------------------

void CTreeProvider::GetFullPath(CStr& path, TreeNode node) const
{
    path.Empty();
    const TreeNode root = GetRoot();
    if (node == root)
        return;
    GetName(path, node);
    // Puts each folder in front on the way up: "inn", "town/inn", "maps/town/inn". The root's own
    // name is left out, and kNoIndex ends the walk for a node without a parent.
    for (TreeNode parent = GetParent(node); parent != root && parent != kNoIndex; parent = GetParent(parent)) {
        CStr folder;
        GetName(folder, parent);
        folder.Append("/").Append(path);
        path = folder;
    }
}

// ---- CNameTree --------------------------------------------------------------------------------

namespace {

// The length of the '/'-separated segment at `path` within [path, end); `next` becomes the
// start of the following segment, or null after the last.
size_t NextSegment(const char* path, const char* end, const char*& next)
{
    // For "a//b" the lengths are 1, 0 and 1: a doubled slash yields an empty segment, not an
    // error.
    const char* slash = static_cast<const char*>(std::memchr(path, '/', static_cast<size_t>(end - path)));
    next = slash ? slash + 1 : nullptr;
    return static_cast<size_t>((slash ? slash : end) - path);
}

}  // namespace

// Folders refer to each other by their position in m_Folders, so that order must stay fixed
// between rebuilds.
struct CNameTree::SFolder : CPooledObject {
    CStr                        m_Name;
    CPooledArray<std::uint32_t> m_Subfolders;  // folder numbers
    CPooledArray<std::uint32_t> m_Items;       // item indices
    std::uint32_t               m_nParent = kNoIndex;
};

CNameTree::CNameTree(CVirtualArrayBase& array) : m_pArray(&array) { Rebuild(array); }

CNameTree::~CNameTree() { FreeFolders(); }

void CNameTree::FreeFolders()
{
    for (SFolder* folder : m_Folders)
        delete folder;
    m_Folders.Clear();
}

void CNameTree::Rebuild(CVirtualArrayBase& array)
{
    FreeFolders();
    m_pArray     = &array;
    m_nItemCount = array.GetCount();
    SFolder* root = new SFolder;
    array.GetListName(root->m_Name);
    // The root has to be folder 0 before any item is filed: names without a slash go there, and
    // MakeFolderPath starts from it.
    m_Folders.Append(root);

    for (std::uint32_t i = 0; i < m_nItemCount; ++i) {
        const char* name  = array.GetItemName(i);
        const char* slash = name ? std::strrchr(name, '/') : nullptr;
        std::uint32_t folder = slash ? MakeFolderPath(name, slash) : 0;
        m_Folders[folder]->m_Items.Append(i);
    }
}

std::uint32_t CNameTree::FindSubfolder(std::uint32_t folder, const char* segment, size_t length) const
{
    for (std::uint32_t sub : m_Folders[folder]->m_Subfolders) {
        const CStr& name = m_Folders[sub]->m_Name;
        // The length test keeps "town" from matching a folder "towns". Case is ignored, so the
        // first spelling met names the folder.
        if (static_cast<size_t>(name.GetLength()) == length && StrCompareNoCaseN(name.GetCString(), segment, length) == 0)
            return sub;
    }
    return kNoIndex;
}

// Walks down from the root and adds the folders that are missing. In an empty tree
// "maps/town/inn", ending at its last slash, makes folder 1 "maps" and folder 2 "town" and returns
// 2; "Maps/Town/shop" then finds both again.
std::uint32_t CNameTree::MakeFolderPath(const char* path, const char* end)
{
    std::uint32_t folder = 0;
    for (const char* segment = path; segment;) {
        const char*  next   = nullptr;
        const size_t length = NextSegment(segment, end, next);
        std::uint32_t sub = FindSubfolder(folder, segment, length);
        if (sub == kNoIndex) {
            SFolder* made = new SFolder;
            made->m_Name.AssignChars(segment, static_cast<int>(length));
            made->m_nParent = folder;
            // The count before the append is the number the new folder will have.
            sub = m_Folders.GetCount();
            m_Folders.Append(made);
            m_Folders[folder]->m_Subfolders.Append(sub);
        }
        folder  = sub;
        segment = next;
    }
    return folder;
}

// Repeats the walk of MakeFolderPath without making folders. The folder is not stored per item, so
// each call searches one level after another.
std::uint32_t CNameTree::FolderOfItem(std::uint32_t item) const
{
    const char* name  = m_pArray->GetItemName(item);
    const char* slash = name ? std::strrchr(name, '/') : nullptr;
    std::uint32_t folder = 0;
    for (const char* segment = slash ? name : nullptr; segment && folder != kNoIndex;) {
        const char*  next   = nullptr;
        const size_t length = NextSegment(segment, slash, next);
        folder  = FindSubfolder(folder, segment, length);
        segment = next;
    }
    return folder == kNoIndex ? 0 : folder;  // an item added since the build: the root
}

const CNameTree::SFolder* CNameTree::FolderOf(TreeNode node) const
{
    // With 10 items, node 10 is the root and node 12 is folder 2. Testing for items first keeps
    // the unsigned subtraction from wrapping.
    if (node < m_nItemCount || node - m_nItemCount >= m_Folders.GetCount())
        return nullptr;
    return m_Folders[node - m_nItemCount];
}

TreeNode CNameTree::GetParent(TreeNode node) const
{
    if (node < m_nItemCount)
        return m_nItemCount + FolderOfItem(node);
    const SFolder* folder = FolderOf(node);
    // The root's parent number is kNoIndex and must be passed on as it is, not offset by the item
    // count.
    return folder && folder->m_nParent != kNoIndex ? m_nItemCount + folder->m_nParent : kNoIndex;
}

void CNameTree::GetName(CStr& name, TreeNode node) const
{
    if (node < m_nItemCount) {
        const char* itemName = m_pArray->GetItemName(node);
        name = itemName ? GetFileNamePart(itemName) : "";
    } else if (const SFolder* folder = FolderOf(node)) {
        name = folder->m_Name;
    } else {
        name.Empty();
    }
}

std::uint32_t CNameTree::GetChildCount(TreeNode node) const
{
    const SFolder* folder = FolderOf(node);
    return folder ? folder->m_Items.GetCount() + folder->m_Subfolders.GetCount() : 0;
}

TreeNode CNameTree::GetChild(TreeNode node, std::uint32_t i) const
{
    const SFolder* folder = FolderOf(node);
    if (!folder)
        return kNoIndex;
    // Items come before subfolders: with 3 items and 2 subfolders, children 0 to 2 are items and 3
    // to 4 are folders.
    const std::uint32_t items = folder->m_Items.GetCount();
    if (i < items)
        return folder->m_Items[i];
    if (i - items < folder->m_Subfolders.GetCount())
        return m_nItemCount + folder->m_Subfolders[i - items];
    return kNoIndex;
}

bool CNameTree::IsEnabled(TreeNode node) const
{
    // Only items can be disabled; a folder has no entry in the array to ask.
    return node < m_nItemCount ? m_pArray->IsItemEnabled(node) : true;
}

bool CNameTree::GetItemState(TreeNode node) const
{
    return node < m_nItemCount ? m_pArray->GetItemState(node) : true;
}

// ---- CFlatListTree ----------------------------------------------------------------------------

void CFlatListTree::GetName(CStr& name, TreeNode node) const
{
    // In the flat tree kNoIndex stands for the root, and any other node is an item index.
    if (node == kNoIndex)
        m_pArray->GetListName(name);
    else
        m_pArray->GetItemNameString(name, node);
}

void CFlatListTree::GetLabel(CStr& label, TreeNode node) const
{
    if (node == kNoIndex)
        m_pArray->GetListName(label);
    else
        m_pArray->GetItemLabel(label, node);
}

std::uint32_t CFlatListTree::GetChildCount(TreeNode node) const
{
    return node == kNoIndex ? m_pArray->GetCount() : 0;
}

TreeNode CFlatListTree::GetChild(TreeNode node, std::uint32_t i) const
{
    // A child's position is also its node number; items themselves have no children.
    return node == kNoIndex && i < m_pArray->GetCount() ? i : kNoIndex;
}
