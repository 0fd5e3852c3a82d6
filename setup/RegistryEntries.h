#pragma once
// Every registry key and value the setup program reads, writes or removes; the small registry
// operations it uses; and giving the image types back to their programs at uninstallation.
//
// Values written are plain strings whose stored size counts the terminating zero; values read
// are always terminated. Results of writes and removals are for the caller to ignore.

#include "platform/win32/registry/Registry.h"

#include <functional>
#include <string>

// "Software\Microsoft\Windows\CurrentVersion\Explorer\Shell Folders"
extern const char* const kShellFoldersKey;

// A string value of an open key, read into `limit` bytes; empty when missing, too long or on
// any error.
std::string QueryRegistryString(HKEY key, const char* value, DWORD limit);
// The value (a null `value` is the key's default), read into 260 bytes; empty when missing,
// too long or on any error.
std::string ReadRegistryString(HKEY root, const char* key, const char* value);
bool        WriteRegistryString(HKEY root, const char* key, const char* value, const std::string& data);
// Deletes the key with everything below it; answers whether the key itself went.
bool        DeleteRegistryTree(HKEY root, const char* key);
// Deletes the key when it has no sub-keys (values do not count).
void        DeleteRegistryKeyIfEmpty(HKEY root, const char* key);
// Calls `visit` with the key of each user profile (the sub-keys of HKEY_USERS), opened for
// all access and closed afterwards. `visit` must not add or remove profiles.
void        ForEachUserProfile(const std::function<void(HKEY)>& visit);

enum class ShellFolder { Programs, Desktop, Startup };
// The folder of all users ("Common Programs" ... of HKEY_LOCAL_MACHINE) or of the current
// user ("Programs" ... of HKEY_CURRENT_USER).
std::string ReadShellFolder(ShellFolder folder, bool allUsers);
// The value names of the two forms.
const char* ShellFolderValue(ShellFolder folder, bool allUsers);

// The product's entries: "AllUsers" and "Path", App Paths, and the Uninstall entry.
void WriteProductEntries();
void RemoveProductKeys(const char* maker, const char* productKey, const char* uninstallName, const char* programName);
void RestoreImageAssociations();
