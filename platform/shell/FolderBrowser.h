#pragma once
// The shell's folder browser: a modal dialog in which the user picks a folder.
//
// The dialog is the framework back end's (a GTK folder chooser, or the scripted user's
// `browse` steps headless). The caller's callback hears BFFM_INITIALIZED once the browser is
// up, and may then select a folder (`SetSelection`); with BIF_VALIDATE it hears
// BFFM_VALIDATEFAILEDA, with the typed name as lParam, for a typed name that is no existing
// folder, and keeps the browser open by answering non-zero. The result is an item list
// holding the folder's path, freed with `CoTaskMemFree`. Main thread only.

#include "platform/win32/system/Com.h"

#include <string>

class CWnd;

constexpr UINT BIF_RETURNONLYFSDIRS = 0x0001;
constexpr UINT BIF_EDITBOX          = 0x0010;
constexpr UINT BIF_VALIDATE         = 0x0020;
constexpr UINT BIF_NEWDIALOGSTYLE   = 0x0040;

constexpr UINT BFFM_INITIALIZED     = 1;
constexpr UINT BFFM_SELCHANGED      = 2;
constexpr UINT BFFM_VALIDATEFAILEDA = 3;

// The running browser, as its callback sees it.
class CFolderBrowser {
public:
    void SetSelection(const char* folder) { m_selection = folder ? folder : ""; }
    const std::string& Selection() const { return m_selection; }

private:
    std::string m_selection;
};

using BFFCALLBACK = int (*)(CFolderBrowser* browser, UINT message, LPARAM lParam, LPARAM data);

struct BROWSEINFOA {
    CWnd*       pOwner;          // the browser is modal over this window (null: none)
    const void* pidlRoot;        // only null (the whole file system) is supported
    char*       pszDisplayName;  // receives the chosen folder's name (MAX_PATH), may be null
    const char* lpszTitle;
    UINT        ulFlags;
    BFFCALLBACK lpfn;
    LPARAM      lParam;
    int         iImage;
};

struct ITEMIDLIST;

// The chosen folder's item list, or null when the user cancelled.
ITEMIDLIST* SHBrowseForFolderA(BROWSEINFOA* info);
// Copies the folder's path (at most MAX_PATH - 1 characters); FALSE when there is none or it
// does not fit.
BOOL SHGetPathFromIDListA(const ITEMIDLIST* items, char* path);
