#pragma once
// Shell links (shortcuts): the link object behind IShellLinkA and IPersistFile.
//
// A link opens its target with no arguments, from no particular folder, in a normal window.
// A saved link is a small text file of our own (below), and beside it a freedesktop entry
// (same name, ".desktop" in place of ".lnk") so that Linux desktops and menus show it: a
// program target (".exe", or a file Linux may run) becomes an "Application" entry that runs
// it, any other target a "Link" entry that opens it. Both files are written through the
// Windows file layer, so paths follow its rules. `DeleteShellLink` removes both.
//
// Link file, lines ending in CR LF: "[Shell Link]", "Target=<path>", "Description=<text>".
// `CoCreateInstance(CLSID_ShellLink, ...)` makes link objects. Main thread only.

#include "platform/win32/system/Com.h"

#include <string>

extern const CLSID CLSID_ShellLink;
extern const IID   IID_IShellLinkA;
extern const IID   IID_IPersistFile;

class IShellLinkA : public IUnknown {
public:
    virtual HRESULT SetPath(const char* target) = 0;
    virtual HRESULT SetDescription(const char* description) = 0;
};

class IPersistFile : public IUnknown {
public:
    // Writes the link and its desktop entry; on failure neither is left behind.
    virtual HRESULT Save(const char* fileName, BOOL remember) = 0;
};

template <>
struct ComInterfaceIds<IShellLinkA> {
    static constexpr const IID* ids[] = {&IID_IShellLinkA};
};
template <>
struct ComInterfaceIds<IPersistFile> {
    static constexpr const IID* ids[] = {&IID_IPersistFile};
};

// The desktop entry that goes with a link file.
std::string DesktopEntryPath(const std::string& linkPath);

// Deletes a link file and its desktop entry; answers whether the link file went.
BOOL DeleteShellLink(const char* linkPath);
