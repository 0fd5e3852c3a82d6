/*
 * Keeps the mounted archives in trees of folder nodes, one tree per root, and routes path queries
 * to them. Mounting walks the mount path, makes missing nodes and puts the archive on the last
 * one. A query cuts the path to its folder part, goes through the roots from newest to oldest and
 * asks the deepest archive on the way to that folder. Opening a member moves on to an older root
 * after a miss, while the write and time queries take the first suitable archive's answer as
 * final.
 */
#include "rpg/core/files/archives/ZipArchiveList.h"

#include "rpg/core/files/archives/ZipArchive.h"
#include "rpg/core/files/lists/FileListSink.h"
#include "rpg/core/files/lists/FileSearch.h"
#include "rpg/core/text/TextRoutines.h"

#include <algorithm>
#include <cstring>

namespace {

bool StopsAtRoot(const char* folder) { return !folder || !*folder || IsPathSeparator(*folder); }

// Calls `visit` with each non-empty folder name of `folder`; stops when it answers false.
template <typename Visit>
void ForEachComponent(const char* folder, Visit visit)
{
    // Empty names are skipped, so "data//maps/" visits "data" and "maps", each with length 4. The
    // names are slices without a terminator, so visitors must use the length.
    for (const char* component = folder; *component;) {
        const char* end = component;
        while (*end && !IsPathSeparator(*end)) ++end;
        if (end > component && !visit(component, static_cast<int>(end - component))) return;
        component = *end ? end + 1 : end;
    }
}

CStr FolderPart(const char* path)
{
    return path ? CStr(path, static_cast<int>(GetFileNamePart(path) - path)) : CStr();
}

} // namespace

// ---- mount nodes ------------------------------------------------------------------------------

CZipMountNode::CZipMountNode(CZipMountNode* parent, const char* name, int length)
    : m_pParent(parent), m_name(name, length)
{
}

CZipMountNode::~CZipMountNode() = default;

void CZipMountNode::SetArchive(std::unique_ptr<CZipArchive> archive) { m_pArchive = std::move(archive); }

// The lengths are compared first, because a bounded comparison alone would let "map" match the
// start of "maps".
CZipMountNode* CZipMountNode::FindChild(const char* name, int length) const
{
    for (const auto& child : m_Children)
        if (child->m_name.GetLength() == length &&
            CompareZipNamesN(child->m_name.GetCString(), name, static_cast<std::size_t>(length)) == 0)
            return child.get();
    return nullptr;
}

CZipMountNode* CZipMountNode::FindOrMakeChild(const char* name, int length)
{
    if (CZipMountNode* child = FindChild(name, length)) return child;
    m_Children.push_back(std::make_unique<CZipMountNode>(this, name, length));
    return m_Children.back().get();
}

// The deepest archive wins. With archives at the root and at "data/maps", the folder
// "data/maps/town/" passes "data", records "maps" and stops at the missing "town", giving the
// "maps" node. The visitor answers false as soon as the node is null, so it is never followed
// further.
CZipMountNode* CZipMountNode::FindArchiveNode(const char* folder, CZipMountNode* root)
{
    CZipMountNode* found = root->m_pArchive ? root : nullptr;
    if (StopsAtRoot(folder)) return found;
    CZipMountNode* node = root;
    ForEachComponent(folder, [&](const char* name, int length) {
        node = node->FindChild(name, length);
        if (node && node->m_pArchive) found = node;
        return node != nullptr;
    });
    return found;
}

// Unlike FindArchiveNode, this needs the whole folder to exist as nodes and gives null at the
// first missing name.
CZipMountNode* CZipMountNode::FindNode(const char* folder, CZipMountNode* root)
{
    CZipMountNode* node = root;
    if (StopsAtRoot(folder)) return node;
    ForEachComponent(folder, [&](const char* name, int length) {
        node = node->FindChild(name, length);
        return node != nullptr;
    });
    return node;
}

void CZipMountNode::GetPath(CStr& out) const
{
    if (!m_pParent) {
        out.Empty();
        return;
    }
    // The parent writes its path first, and the root contributes nothing, so the result has no
    // leading separator: "data", then "data/maps".
    m_pParent->GetPath(out);
    if (out.IsNotEmpty()) out.AppendChar('/');
    out.Append(m_name);
}

// Mounted folders are listed and searched only where they lie inside the folder scanned; the
// nodes on the way to that folder are walked through without being listed.
void CZipMountNode::Search(CFileListSink& list, const CFileSearchSpec& spec)
{
    const char* folder = spec.GetFolder();
    const std::size_t folderLength = std::strlen(folder);
    const char* prefix = spec.GetPrefix();
    const std::size_t prefixLength = std::strlen(prefix);
    CStr path;
    for (const auto& child : m_Children) {
        child->GetPath(path);
        path.AppendChar('/');
        const std::size_t pathLength = static_cast<std::size_t>(path.GetLength());
        // Comparing over the shorter length accepts both ancestors and descendants of the scanned
        // folder. For "data/maps/", the child "data/" matches over 5 bytes and is not inside,
        // while "data/maps/town/" matches over 10 and is inside. The appended separator keeps
        // "data" from matching "database/".
        if (CompareZipNamesN(path.GetCString(), folder, std::min(pathLength, folderLength)) != 0) continue;
        const bool inside = pathLength > folderLength;
        const bool dash = child->m_name.GetByteAt(0) == '-';
        const std::int32_t mode = spec.GetMode();
        // Nodes leading to the scanned folder are entered in every mode. Inside it the mode
        // decides, and a dash folder that is not entered can still be listed below.
        if (!inside || mode == CFileSearchSpec::kModeAllFolders || (mode == CFileSearchSpec::kModeSkipDash && !dash))
            child->Search(list, spec);
        if (inside && spec.IsListingFolders() && CompareZipNamesN(child->m_name.GetCString(), prefix, prefixLength) == 0) {
            path.Delete(path.GetLength() - 1, 1);
            list.AddIfNew(spec.IsNamesOnly() ? child->m_name.GetCString() : path.GetCString(), 0, 0);
        }
    }
    if (m_pArchive) m_pArchive->Search(list, spec);
}

// ---- the list ---------------------------------------------------------------------------------

CZipArchiveList::CZipArchiveList() = default;

CZipArchiveList::~CZipArchiveList() = default;

bool CZipArchiveList::Mount(const char* archivePath, bool newRoot, bool writable, const char* mountPath, bool deferred,
                            UINT streamFlags)
{
    std::unique_ptr<CZipMountNode> made;
    // A new root stays out of m_Roots until its archive has opened, so a failed mount discards it
    // with its nodes.
    if (newRoot || m_Roots.empty()) made = std::make_unique<CZipMountNode>(nullptr, "", 0);
    CZipMountNode* node = made ? made.get() : m_Roots.back().get();
    if (!StopsAtRoot(mountPath))
        ForEachComponent(mountPath, [&](const char* name, int length) {
            node = node->FindOrMakeChild(name, length);
            return true;
        });

    auto archive = std::make_unique<CZipArchive>();
    const bool opened = archive->Open(archivePath, writable, mountPath, deferred, streamFlags);
    node->SetArchive(opened ? std::move(archive) : nullptr);
    if (opened && made) m_Roots.push_back(std::move(made));
    return opened;
}

bool CZipArchiveList::UnmountAll()
{
    // This destroys the archives too, so member devices must be closed first.
    m_Roots.clear();
    return true;
}

CFileDevice* CZipArchiveList::OpenMember(const char* path, UINT openFlags)
{
    const CStr folder = FolderPart(path);
    for (auto root = m_Roots.rbegin(); root != m_Roots.rend(); ++root)
        if (CZipMountNode* node = CZipMountNode::FindArchiveNode(folder.GetCString(), root->get()))
            if (CFileDevice* device = node->GetArchive()->OpenMember(path, openFlags)) return device;
    return nullptr;
}

void CZipArchiveList::Search(CFileListSink& list, const CFileSearchSpec& spec)
{
    for (auto root = m_Roots.rbegin(); root != m_Roots.rend(); ++root) {
        CZipMountNode* start = CZipMountNode::FindArchiveNode(spec.GetFolder(), root->get());
        // Without an archive on the way, the folder's own node may still have archives mounted
        // below it. If that node is missing too, this root adds nothing.
        if (!start) start = CZipMountNode::FindNode(spec.GetFolder(), root->get());
        if (start) start->Search(list, spec);
    }
}

bool CZipArchiveList::CanWrite(const char* path, bool* answer)
{
    const CStr folder = FolderPart(path);
    for (auto root = m_Roots.rbegin(); root != m_Roots.rend(); ++root)
        if (CZipMountNode* node = CZipMountNode::FindArchiveNode(folder.GetCString(), root->get()))
            return node->GetArchive()->CanWrite(path, answer);
    return false;
}

bool CZipArchiveList::IsNewerThan(const char* path, const char* otherPath)
{
    const CStr folder = FolderPart(path);
    for (auto root = m_Roots.rbegin(); root != m_Roots.rend(); ++root) {
        CZipMountNode* node = CZipMountNode::FindArchiveNode(folder.GetCString(), root->get());
        // Archives mounted with an empty prefix are passed over here, and the search goes on to
        // older roots.
        if (node && *node->GetArchive()->GetMountPrefix()) return node->GetArchive()->IsNewerThan(path, otherPath);
    }
    return false;
}

std::uint64_t CZipArchiveList::GetFileTime(const char* path, int kind)
{
    const CStr folder = FolderPart(path);
    for (auto root = m_Roots.rbegin(); root != m_Roots.rend(); ++root)
        if (CZipMountNode* node = CZipMountNode::FindArchiveNode(folder.GetCString(), root->get()))
            return node->GetArchive()->GetFileTime(path, kind);
    return 0;
}

CZipArchiveList& GetZipArchiveList()
{
    // Built on the first call and kept until program exit.
    static CZipArchiveList list;
    return list;
}
