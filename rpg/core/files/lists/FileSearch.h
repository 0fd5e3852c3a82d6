#pragma once
// CFileSearchSpec
//
// What a folder scan looks for: how deep it goes, whether it lists files or folders, whether it
// lists bare names or paths, the folder, a name prefix and up to five extensions.
//
// Contract: the folder and prefix texts are not owned; they must outlive every scan that uses
// the search. A sixth extension is ignored. Extensions are kept without a leading ".", and an
// empty one matches any. Main thread only.

#include "rpg/core/text/Str.h"

#include <cstdint>

class CFileSearchSpec {
public:
    static constexpr int kMaxExtensions = 5;

    // Recursion modes.
    static constexpr std::int32_t kModeAllFolders = 0; // descends into every subfolder
    static constexpr std::int32_t kModeSkipDash   = 1; // descends except into folders named "-..."
    static constexpr std::int32_t kModeFolderOnly = 2; // the folder alone

    CFileSearchSpec();

    void Reset();                                             // all but the extensions, to the defaults
    void AddExtension(const char* extension);
    void SetFolderAndExtension(const char* folder, const char* extension); // lists files
    void SetFolder(const char* folder, bool dashPrefix);                   // lists folders

    void SetMode(std::int32_t mode)        { m_nMode = mode; }
    void SetNamesOnly(bool namesOnly)      { m_bNamesOnly = namesOnly ? 1 : 0; }
    void SetFolderText(const char* folder) { m_pszFolder = folder; }

    std::int32_t GetMode() const           { return m_nMode; }
    bool         IsListingFolders() const  { return m_bListFolders != 0; }
    bool         IsNamesOnly() const       { return m_bNamesOnly != 0; }
    const char*  GetFolder() const         { return m_pszFolder ? m_pszFolder : ""; }
    const char*  GetPrefix() const         { return m_pszPrefix ? m_pszPrefix : ""; }
    int          GetExtensionCount() const { return m_nExtensionCount; }
    const CStr&  GetExtension(int i) const { return m_Extensions[i]; }

private:
    std::int32_t m_nMode;
    std::int32_t m_bListFolders;
    std::int32_t m_bNamesOnly;
    const char*  m_pszFolder;  // borrowed: empty (the root) or ending with "/"
    const char*  m_pszPrefix;  // borrowed: static text, "-" or empty
    std::int32_t m_nExtensionCount;
    CStr         m_Extensions[kMaxExtensions];
};
