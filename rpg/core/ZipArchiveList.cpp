/*
 * Behaves as an empty set of archives: mounting, opening and appending fail, and a search adds
 * nothing to the list. CanWrite returns false without touching the caller's flag, and UnmountAll
 * succeeds because there is nothing to unmount.
 */
#include "rpg/core/ZipArchiveList.h"

bool CZipArchiveList::Mount(const char*, bool, bool, const char*, bool, UINT) { return false; }

bool CZipArchiveList::UnmountAll() { return true; }

CFileDevice* CZipArchiveList::OpenMember(const char*, UINT) { return nullptr; }

void CZipArchiveList::Search(CFileListSink&, const CFileSearchSpec&) {}

bool CZipArchiveList::CanWrite(const char*, bool*) { return false; }

bool CZipArchiveList::IsNewerThan(const char*, const char*) { return false; }

std::uint64_t CZipArchiveList::GetFileTime(const char*, int) { return 0; }

CZipArchiveList& GetZipArchiveList()
{
    static CZipArchiveList list;
    return list;
}

CFileDevice* CreateZipAppendDevice(const char*, const char*) { return nullptr; }
