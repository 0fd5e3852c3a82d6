#pragma once
// One root key of the registry as held in memory, and its text file.
//
// Keys are kept in a flat map by lower-cased path ("software\\marrick"), so lookups fold case
// and a key's direct subkeys come out in case-insensitive name order. The root key itself is
// the empty path and always exists. Not thread-safe: the registry calls lock around it.
//
// File format (one line each, "\n" ends; fields separated by one blank):
//   win32-registry 1
//   key :<path>
//   value :<name> <type, decimal> :<data>
// Every <...> field is escaped: bytes 0x21..0x7E other than '%' stand for themselves, every
// other byte is %XX (two upper-case hex digits); the leading ':' lets a field be empty.
// Value lines belong to the key line above them. Unreadable lines are skipped.

#include "platform/win32/Win32Types.h"

#include <map>
#include <string>
#include <string_view>
#include <vector>

struct RegistryValue {
    std::string       name;
    DWORD             type = 0;
    std::vector<BYTE> data;
};

struct RegistryKey {
    std::string                path;     // as first created, for display and enumeration
    std::vector<RegistryValue> values;   // in the order first set

    RegistryValue*       FindValue(std::string_view name);
    const RegistryValue* FindValue(std::string_view name) const;
};

class RegistryStore {
public:
    RegistryStore();

    // Lower-cased key path with empty components dropped ("A\\\\B\\" → "a\\b").
    static std::string Fold(std::string_view path);
    // `base` joined with `sub`, both as given (case kept), empty components dropped.
    static std::string Join(std::string_view base, std::string_view sub);

    RegistryKey*       Find(std::string_view path);
    // Creates the key and every missing parent; answers it and whether it was new.
    RegistryKey&       Create(std::string_view path, bool* created);
    bool               HasSubkeys(std::string_view path) const;
    void               Erase(std::string_view path);
    // Names of the direct subkeys of `path`, in case-insensitive order.
    std::vector<std::string> Subkeys(std::string_view path) const;

    std::string Serialize() const;
    void        Parse(std::string_view text);

private:
    std::map<std::string, RegistryKey> m_keys;   // by folded path
};
