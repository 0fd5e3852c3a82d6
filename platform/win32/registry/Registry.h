#pragma once
// The registry: a small persistent store of our own.
//
// Each root key (HKEY_LOCAL_MACHINE, HKEY_CURRENT_USER, HKEY_CLASSES_ROOT, HKEY_USERS) lives in
// one text file, "<ROOT NAME>.reg", in the registry folder: `SetRegistryFolder`, else the
// environment variable PLATFORM_REGISTRY_DIR, else "$XDG_CONFIG_HOME/win32-registry" (or
// "$HOME/.config/win32-registry"). HKEY_USERS holds the user profiles, kept apart from
// HKEY_CURRENT_USER. Every call reads the file under an advisory lock and every
// change rewrites it as a temporary file renamed over the old one, so another process sees
// either the old or the new store, and a crash mid-write leaves the old one.
//
// Calls keep Win32's names, arguments and results (ERROR_* codes, never SetLastError):
// key names compare case-insensitively, "\" separates them; string sizes count the
// terminating zero, and strings read back are always terminated. Thread-safe.

#include "platform/win32/Win32Types.h"
#include "platform/win32/system/LastError.h"

#include <string>

using REGSAM  = DWORD;
using LSTATUS = LONG;

inline const HKEY HKEY_CLASSES_ROOT  = reinterpret_cast<HKEY>(std::uintptr_t(0x80000000));
inline const HKEY HKEY_CURRENT_USER  = reinterpret_cast<HKEY>(std::uintptr_t(0x80000001));
inline const HKEY HKEY_LOCAL_MACHINE = reinterpret_cast<HKEY>(std::uintptr_t(0x80000002));

constexpr DWORD REG_NONE      = 0;
constexpr DWORD REG_SZ        = 1;
constexpr DWORD REG_EXPAND_SZ = 2;
constexpr DWORD REG_BINARY    = 3;
constexpr DWORD REG_DWORD     = 4;

constexpr DWORD REG_OPTION_NON_VOLATILE = 0;
constexpr DWORD REG_CREATED_NEW_KEY     = 1;
constexpr DWORD REG_OPENED_EXISTING_KEY = 2;

constexpr REGSAM KEY_QUERY_VALUE = 0x0001;
constexpr REGSAM KEY_SET_VALUE   = 0x0002;
constexpr REGSAM KEY_READ        = 0x20019;
constexpr REGSAM KEY_WRITE       = 0x20006;
constexpr REGSAM KEY_ALL_ACCESS  = 0xF003F;

LSTATUS RegCreateKeyExA(HKEY key, const char* subKey, DWORD reserved, char* keyClass, DWORD options,
                        REGSAM access, const SECURITY_ATTRIBUTES* security, HKEY* result,
                        DWORD* disposition);
LSTATUS RegOpenKeyExA(HKEY key, const char* subKey, DWORD options, REGSAM access, HKEY* result);
LSTATUS RegCloseKey(HKEY key);
LSTATUS RegSetValueExA(HKEY key, const char* valueName, DWORD reserved, DWORD type, const BYTE* data,
                       DWORD size);
LSTATUS RegQueryValueExA(HKEY key, const char* valueName, DWORD* reserved, DWORD* type, BYTE* data,
                         DWORD* size);
LSTATUS RegDeleteValueA(HKEY key, const char* valueName);
// Deletes a key that has no subkeys (ERROR_ACCESS_DENIED when it has some).
LSTATUS RegDeleteKeyA(HKEY key, const char* subKey);
// Subkeys come in case-insensitive name order; `nameLength` is in characters, without the zero.
LSTATUS RegEnumKeyExA(HKEY key, DWORD index, char* name, DWORD* nameLength, DWORD* reserved,
                      char* keyClass, DWORD* classLength, FILETIME* lastWriteTime);
// Values come in the order they were first set.
LSTATUS RegEnumValueA(HKEY key, DWORD index, char* valueName, DWORD* valueNameLength, DWORD* reserved,
                      DWORD* type, BYTE* data, DWORD* size);

// Where the store files live (tests point this at a temporary folder).
void        SetRegistryFolder(const std::string& folder);
std::string GetRegistryFolder();
