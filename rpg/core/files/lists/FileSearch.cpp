/*
 * Fills in the criteria of a folder scan. Both setters replace the folder, prefix and extensions
 * but leave the recursion mode and the names-only flag as they were.
 */
#include "rpg/core/files/lists/FileSearch.h"

CFileSearchSpec::CFileSearchSpec() { Reset(); }

void CFileSearchSpec::Reset()
{
    // Descends by default, but not into dash folders.
    m_nMode           = kModeSkipDash;
    m_bListFolders    = 0;
    m_bNamesOnly      = 0;
    m_pszFolder       = nullptr;
    m_pszPrefix       = nullptr;
    m_nExtensionCount = 0;
}

void CFileSearchSpec::AddExtension(const char* extension)
{
    if (m_nExtensionCount >= kMaxExtensions) return;
    // One leading dot is dropped, so ".ogg" and "ogg" are stored alike.
    if (extension && *extension == '.') ++extension;
    m_Extensions[m_nExtensionCount++] = extension;
}

void CFileSearchSpec::SetFolderAndExtension(const char* folder, const char* extension)
{
    m_bListFolders    = 0;
    m_pszFolder       = folder;
    m_pszPrefix       = "";
    m_nExtensionCount = 0;
    AddExtension(extension);
}

void CFileSearchSpec::SetFolder(const char* folder, bool dashPrefix)
{
    m_bListFolders    = 1;
    m_pszFolder       = folder;
    m_pszPrefix       = dashPrefix ? "-" : "";
    m_nExtensionCount = 0;
    // The empty extension matches any folder name.
    AddExtension("");
}
