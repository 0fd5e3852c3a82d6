/*
 * Reads, writes and removes the registry entries of the product, and finds the shell folders
 * through the registry. Small helpers open a key, do one thing and close it again; the
 * product-level functions are built from them. Reading reports every failure as an empty text, so
 * callers test for empty instead of an error code. Installing goes through WriteProductEntries;
 * RemoveProductKeys takes the keys away again, and RestoreImageAssociations gives image types back
 * to the programs that had them.
 */
#include "setup/RegistryEntries.h"

#include "platform/shell/ChangeNotify.h"
#include "setup/FileOperations.h"
#include "setup/ProductNames.h"
#include "setup/SetupResources.h"
#include "setup/SetupState.h"

#include <cstring>
#include <vector>

const char* const kShellFoldersKey = "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";

namespace {

constexpr const char* kAppPathsKey  = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths";
constexpr const char* kUninstallKey = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall";
constexpr const char* kFileExtsKey  = "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\FileExts";
// The value beside an association that holds what the type goes back to; RestoreImageAssociations
// reads it and then deletes it.
constexpr const char* kSavedValue   = "PctrxOld";

constexpr const char* kImageTypes[] = {".bmp", ".dib", ".gif", ".jpg", ".jpeg", ".tif", ".tiff",
                                       ".png", ".cmp", ".tga", ".wpg"};

void SetString(HKEY key, const char* value, const std::string& data)
{
    // The size of a REG_SZ value includes the terminating null, hence the + 1.
    RegSetValueExA(key, value, 0, REG_SZ, reinterpret_cast<const BYTE*>(data.c_str()),
                   static_cast<DWORD>(data.size() + 1));
}

// The two removals of the product's own keys below one root.
void RemoveMakerKeys(HKEY root, const char* maker, const char* productKey)
{
    // The product's key goes with all below it, the maker's key only when no other sub-key is left
    // in it.
    const std::string makerKey = std::string("SOFTWARE\\") + maker;
    DeleteRegistryTree(root, (makerKey + "\\" + productKey).c_str());
    DeleteRegistryKeyIfEmpty(root, makerKey.c_str());
}

// RegDeleteKeyA refuses a key that has sub-keys, so such a child stays. The parent is not touched.
void DeleteSubKey(HKEY root, const char* parent, const char* child)
{
    HKEY key = nullptr;
    if (RegOpenKeyExA(root, parent, 0, KEY_ALL_ACCESS, &key) == ERROR_SUCCESS) {
        RegDeleteKeyA(key, child);
        RegCloseKey(key);
    }
}

} // namespace

std::string QueryRegistryString(HKEY key, const char* value, DWORD limit)
{
    // One character more than the registry may fill, so there is room for a terminator: with a
    // limit of 260 the last possible write is data[260]. Stored strings need not end in a null.
    std::vector<char> data(limit + 1, '\0');
    DWORD type = 0, size = limit;
    // A missing value, another type and a text longer than `limit` all answer empty. Variables in
    // a REG_EXPAND_SZ text are returned unexpanded.
    if (RegQueryValueExA(key, value, nullptr, &type, reinterpret_cast<BYTE*>(data.data()), &size) != ERROR_SUCCESS ||
        (type != REG_SZ && type != REG_EXPAND_SZ))
        return {};
    data[size < limit ? size : limit] = '\0';  // terminated whatever the store held
    return data.data();
}

std::string ReadRegistryString(HKEY root, const char* key, const char* value)
{
    HKEY opened = nullptr;
    if (RegOpenKeyExA(root, key, 0, KEY_READ, &opened) != ERROR_SUCCESS)
        return {};
    std::string text = QueryRegistryString(opened, value, MAX_PATH);
    RegCloseKey(opened);
    return text;
}

bool WriteRegistryString(HKEY root, const char* key, const char* value, const std::string& data)
{
    HKEY opened = nullptr;
    DWORD disposition = 0;
    // Opens the key or creates it together with missing parents, so callers need not prepare the
    // path. A null `value` writes the key's default value.
    if (RegCreateKeyExA(root, key, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, &opened,
                        &disposition) != ERROR_SUCCESS)
        return false;
    const LSTATUS status = RegSetValueExA(opened, value, 0, REG_SZ, reinterpret_cast<const BYTE*>(data.c_str()),
                                          static_cast<DWORD>(data.size() + 1));
    RegCloseKey(opened);
    return status == ERROR_SUCCESS;
}

// Works depth first, because RegDeleteKeyA refuses a key that still has sub-keys. Also answers
// false when the key does not exist.
bool DeleteRegistryTree(HKEY root, const char* key)
{
    HKEY opened = nullptr;
    if (RegOpenKeyExA(root, key, 0, KEY_ALL_ACCESS, &opened) == ERROR_SUCCESS) {
        char name[MAX_PATH];
        for (DWORD index = 0;;) {
            // Reset on each round, since the call replaces it with the length of the name found.
            DWORD length = sizeof name;
            // After a deletion the remaining sub-keys move up, so the index stays. With a, b and c
            // where b cannot be deleted: a goes at 0, b fails at 0 and the index becomes 1, c goes
            // at 1, and the next call finds nothing.
            if (RegEnumKeyExA(opened, index, name, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
                break;
            // A sub-key that stays is stepped over, so the walk always ends.
            if (!DeleteRegistryTree(opened, name))
                ++index;
        }
        RegCloseKey(opened);
    }
    return RegDeleteKeyA(root, key) == ERROR_SUCCESS;
}

// Only sub-keys count: a key that holds nothing but values is deleted along with them.
void DeleteRegistryKeyIfEmpty(HKEY root, const char* key)
{
    HKEY opened = nullptr;
    if (RegOpenKeyExA(root, key, 0, KEY_READ, &opened) != ERROR_SUCCESS)
        return;
    char name[MAX_PATH];
    DWORD length = sizeof name;
    const bool hasSubKeys = RegEnumKeyExA(opened, 0, name, &length, nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS;
    RegCloseKey(opened);
    if (!hasSubKeys)
        RegDeleteKeyA(root, key);
}

const char* ShellFolderValue(ShellFolder folder, bool allUsers)
{
    switch (folder) {
    case ShellFolder::Programs: return allUsers ? "Common Programs" : "Programs";
    case ShellFolder::Desktop:  return allUsers ? "Common Desktop" : "Desktop";
    case ShellFolder::Startup:  return allUsers ? "Common Startup" : "Startup";
    }
    return "";
}

// Visits the profiles present under HKEY_USERS, skipping those that cannot be opened with full
// access. The key is closed after each visit, so `visit` must not keep it.
void ForEachUserProfile(const std::function<void(HKEY)>& visit)
{
    char profile[MAX_PATH];
    for (DWORD index = 0;; ++index) {
        DWORD length = sizeof profile;
        if (RegEnumKeyExA(HKEY_USERS, index, profile, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
            break;
        HKEY user = nullptr;
        if (RegOpenKeyExA(HKEY_USERS, profile, 0, KEY_ALL_ACCESS, &user) != ERROR_SUCCESS)
            continue;
        visit(user);
        RegCloseKey(user);
    }
}

std::string ReadShellFolder(ShellFolder folder, bool allUsers)
{
    // Root and value name must agree: the "Common" names are looked up under the machine, the
    // plain ones under the current user. An empty answer means the registry names no such folder.
    return ReadRegistryString(allUsers ? HKEY_LOCAL_MACHINE : HKEY_CURRENT_USER, kShellFoldersKey,
                              ShellFolderValue(folder, allUsers));
}

void WriteProductEntries()
{
    const std::string productKey = std::string("SOFTWARE\\") + product::kMaker + "\\" + product::kProductKey;
    const std::string appPath = std::string(kAppPathsKey) + "\\" + product::kProgramFile;
    const std::string uninstall = std::string(kUninstallKey) + "\\" + product::kUninstallName;
    const std::string& folder = SetupState::installFolder;
    WriteRegistryString(HKEY_LOCAL_MACHINE, productKey.c_str(), "AllUsers", SetupState::allUsers ? "B" : "A");
    WriteRegistryString(HKEY_LOCAL_MACHINE, productKey.c_str(), "Path", folder);
    // The null name sets the key's default value, where Windows looks up the full path of a
    // program under App Paths.
    WriteRegistryString(HKEY_LOCAL_MACHINE, appPath.c_str(), nullptr, folder + "\\" + product::kProgramFile);
    WriteRegistryString(HKEY_LOCAL_MACHINE, uninstall.c_str(), "Contact", "Support");
    WriteRegistryString(HKEY_LOCAL_MACHINE, uninstall.c_str(), "DisplayName", LoadResString(IDS_PRODUCT_NAME));
    WriteRegistryString(HKEY_LOCAL_MACHINE, uninstall.c_str(), "DisplayVersion", "5");
    WriteRegistryString(HKEY_LOCAL_MACHINE, uninstall.c_str(), "Publisher", product::kCompanyName);
    WriteRegistryString(HKEY_LOCAL_MACHINE, uninstall.c_str(), "UninstallString",
                        folder + "\\" + product::kUninstaller);
    WriteRegistryString(HKEY_LOCAL_MACHINE, uninstall.c_str(), "URLInfoAbout", product::kWebAddress);
}

// The maker's keys are removed for the machine and for each profile that can be opened, the other
// entries once.
void RemoveProductKeys(const char* maker, const char* productKey, const char* uninstallName, const char* programName)
{
    RemoveMakerKeys(HKEY_LOCAL_MACHINE, maker, productKey);
    ForEachUserProfile([&](HKEY user) { RemoveMakerKeys(user, maker, productKey); });
    DeleteRegistryTree(HKEY_CLASSES_ROOT, "PX5.Document");
    DeleteSubKey(HKEY_LOCAL_MACHINE, kUninstallKey, uninstallName);
    DeleteSubKey(HKEY_LOCAL_MACHINE, kAppPathsKey, programName);
}

// Collects in one pass what each type goes back to, then rewrites in a second pass only the types
// that name the product. A type without a key is skipped in both.
void RestoreImageAssociations()
{
    HKEY types = nullptr;
    const char* examined = "Application";
    // The user's own Explorer settings are preferred; the classes root is used only when they
    // cannot be opened, and there the association is the default value.
    if (RegOpenKeyExA(HKEY_CURRENT_USER, kFileExtsKey, 0, KEY_ALL_ACCESS, &types) != ERROR_SUCCESS) {
        if (RegOpenKeyExA(HKEY_CLASSES_ROOT, nullptr, 0, KEY_ALL_ACCESS, &types) != ERROR_SUCCESS)
            return;
        examined = nullptr;  // the extension key's default value
    }
    // First pass: what each type goes back to.
    std::string saved[std::size(kImageTypes)];
    for (size_t i = 0; i < std::size(kImageTypes); ++i) {
        HKEY type = nullptr;
        if (RegOpenKeyExA(types, kImageTypes[i], 0, KEY_ALL_ACCESS, &type) != ERROR_SUCCESS)
            continue;
        const std::string current = QueryRegistryString(type, examined, 512);
        // If ".png" names Pctrx5.exe, the text kept is the one under PctrxOld; if it names another
        // program, that text itself is kept and the second pass leaves the type alone.
        if (!current.empty())
            saved[i] = current.find(product::kProgramFile) != std::string::npos ? QueryRegistryString(type, kSavedValue, 512)
                                                                                 : current;
        RegCloseKey(type);
    }
    // Second pass: give back the types that still name the product.
    bool changed = false;
    for (size_t i = 0; i < std::size(kImageTypes); ++i) {
        HKEY type = nullptr;
        if (RegOpenKeyExA(types, kImageTypes[i], 0, KEY_ALL_ACCESS, &type) != ERROR_SUCCESS)
            continue;
        if (QueryRegistryString(type, examined, 512).find(product::kProgramFile) != std::string::npos) {
            // With nothing to go back to, the value is deleted, so that the type does not go on
            // naming the product.
            if (!saved[i].empty())
                SetString(type, examined, saved[i]);
            else
                RegDeleteValueA(type, examined);
            RegDeleteValueA(type, kSavedValue);
            changed = true;
        }
        RegCloseKey(type);
    }
    RegCloseKey(types);
    // Tells the shell to reread the associations, and only when one was really altered.
    if (changed)
        SHChangeNotify(SHCNE_ASSOCCHANGED, SHCNF_IDLIST, nullptr, nullptr);
}
