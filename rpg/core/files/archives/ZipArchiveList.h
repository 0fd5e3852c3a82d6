#pragma once
// CZipArchiveList, CZipMountNode
//
// The mounted data archives, as the virtual file system asks them. Archives hang in mount
// trees: each root is a tree of folder nodes, and an archive can hang at any node, so that its
// members show under that folder. The list answers the virtual file system's questions (open a
// member, search a folder, writability, file times) by asking the roots from the most recently
// mounted to the first; within a root, the deepest archive on the way to the path's folder.
// Paths take `/` or `\` between folders; names match without regard to ASCII case.
//
// Contract: the list owns its roots, their nodes and their archives; UnmountAll destroys them,
// and so does process exit. Devices handed out belong to the caller and must be destroyed
// before the archives are unmounted. Main thread only.

#include "platform/win32/Win32Types.h"

#include "rpg/core/text/Str.h"

#include <cstdint>
#include <memory>
#include <vector>

class CFileDevice;
class CFileListSink;
class CFileSearchSpec;
class CZipArchive;

class CZipMountNode {
public:
    explicit CZipMountNode(CZipMountNode* parent, const char* name, int length);
    ~CZipMountNode();
    CZipMountNode(const CZipMountNode&) = delete;
    CZipMountNode& operator=(const CZipMountNode&) = delete;

    // The deepest node on the way to `folder` that holds an archive (the root itself when it
    // does), or null. A folder that is null, empty or begins with "/" stops at the root.
    static CZipMountNode* FindArchiveNode(const char* folder, CZipMountNode* root);
    // The node reached for the whole folder, or null.
    static CZipMountNode* FindNode(const char* folder, CZipMountNode* root);

    CZipMountNode* FindOrMakeChild(const char* name, int length);
    // Lists the mounted folders and the archives' members below this node.
    void           Search(CFileListSink& list, const CFileSearchSpec& spec);
    void           GetPath(CStr& out) const;  // the names below the root, joined with "/"

    CZipMountNode*               GetParent() const  { return m_pParent; }
    const CStr&                  GetName() const    { return m_name; }
    CZipArchive*                 GetArchive() const { return m_pArchive.get(); }
    void                         SetArchive(std::unique_ptr<CZipArchive> archive);

private:
    CZipMountNode* FindChild(const char* name, int length) const;

    CZipMountNode*                              m_pParent;  // borrowed: the owner
    CStr                                        m_name;  // one folder name; empty for a root
    std::vector<std::unique_ptr<CZipMountNode>> m_Children;
    std::unique_ptr<CZipArchive>                m_pArchive;
};

class CZipArchiveList {
public:
    CZipArchiveList();
    ~CZipArchiveList();
    CZipArchiveList(const CZipArchiveList&) = delete;
    CZipArchiveList& operator=(const CZipArchiveList&) = delete;

    // Hangs the archive at `mountPath` ("/" for the root, else folder names each followed by
    // "/") under a new root or the last one. False when a non-deferred archive cannot be read;
    // a new root is then dropped again.
    bool Mount(const char* archivePath, bool newRoot, bool writable, const char* mountPath, bool deferred,
               UINT streamFlags);
    bool UnmountAll();

    CFileDevice*  OpenMember(const char* path, UINT openFlags);           // null when no archive holds it
    void          Search(CFileListSink& list, const CFileSearchSpec& spec); // adds through AddIfNew
    bool          CanWrite(const char* path, bool* answer);               // true when an archive answered
    bool          IsNewerThan(const char* path, const char* otherPath);
    std::uint64_t GetFileTime(const char* path, int kind);                // 0 when not handled

    std::size_t   GetRootCount() const { return m_Roots.size(); }

private:
    std::vector<std::unique_ptr<CZipMountNode>> m_Roots;  // in mount order; asked last first
};

CZipArchiveList& GetZipArchiveList();

// A device that writes a new member named `memberName` at the end of the archive file; null when
// the archive cannot be opened. A member of the same name is replaced.
CFileDevice* CreateZipAppendDevice(const char* archivePath, const char* memberName);
