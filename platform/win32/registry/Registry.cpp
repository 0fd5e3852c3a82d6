#include "platform/win32/registry/Registry.h"

#include "platform/win32/files/private/PrivateFolder.h"
#include "platform/win32/files/writing/ReplacingFile.h"
#include "platform/win32/registry/NewMachineValues.h"
#include "platform/win32/registry/RegistryStore.h"
#include "platform/win32/system/LastError.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <iterator>
#include <mutex>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// Indexed by the root handle's value less 0x80000000.
constexpr const char* kRootNames[] = {"HKEY_CLASSES_ROOT", "HKEY_CURRENT_USER", "HKEY_LOCAL_MACHINE", "HKEY_USERS"};
constexpr int kRootCount = static_cast<int>(std::size(kRootNames));

// An opened key: its root and its path as given.
struct OpenKey {
    int         root = -1;   // -1: slot free
    std::string path;
    REGSAM      access = 0;
};

std::mutex           g_lock;   // guards everything below, and the files within this process
std::string          g_folder;
std::vector<OpenKey> g_open;   // slot i is HKEY 0x1000 + 4 i

constexpr std::uintptr_t kFirstOpenKey = 0x1000;

// Resolves a handle to (root, path, access). False for an unknown handle.
bool Resolve(HKEY key, OpenKey& out)
{
    const auto value = reinterpret_cast<std::uintptr_t>(key);
    if (value >= 0x80000000u && value < 0x80000000u + kRootCount) {
        out = OpenKey{static_cast<int>(value - 0x80000000u), std::string(), KEY_ALL_ACCESS};
        return true;
    }
    if (value < kFirstOpenKey || (value - kFirstOpenKey) % 4 != 0)
        return false;
    const std::size_t slot = (value - kFirstOpenKey) / 4;
    if (slot >= g_open.size() || g_open[slot].root < 0)
        return false;
    out = g_open[slot];
    return true;
}

HKEY AddOpenKey(int root, std::string path, REGSAM access)
{
    std::size_t slot = 0;
    while (slot < g_open.size() && g_open[slot].root >= 0)
        ++slot;
    if (slot == g_open.size())
        g_open.emplace_back();
    g_open[slot] = OpenKey{root, std::move(path), access};
    return reinterpret_cast<HKEY>(kFirstOpenKey + 4 * slot);
}

std::string DefaultFolder()
{
    if (const char* env = std::getenv("PLATFORM_REGISTRY_DIR"); env && *env)
        return env;
    return UserConfigFolder("win32-registry");
}

const std::string& Folder()
{
    if (g_folder.empty())
        g_folder = DefaultFolder();
    return g_folder;
}

void MakeFolders(const std::string& folder)
{
    for (std::size_t at = 1; at <= folder.size(); ++at)
        if (at == folder.size() || folder[at] == '/')
            ::mkdir(folder.substr(0, at).c_str(), 0755);
}

// One root's file, opened under an advisory lock for the length of one call, so that
// programs sharing the folder never interleave a read and a write.
class RootFile {
public:
    RootFile(int root, bool forWriting)
        : m_path(Folder().empty() ? std::string() : Folder() + '/' + kRootNames[root] + ".reg")
    {
        if (m_path.empty())
            return;  // no folder for the store: reads find nothing, writes fail
        MakeFolders(Folder());
        m_lockFd = OpenForWritingNoFollow(m_path + ".lock", O_RDWR | O_CREAT);
        if (m_lockFd >= 0)
            ::flock(m_lockFd, forWriting ? LOCK_EX : LOCK_SH);
        // A root without a file is a new machine's: it starts with what Windows would hold, and
        // keeps it from then on.
        if (!Load() && AddNewMachineValues(static_cast<RegistryRoot>(root), ::geteuid() == 0, m_store))
            Save();
    }
    ~RootFile()
    {
        if (m_lockFd >= 0)
            ::close(m_lockFd);   // drops the lock
    }
    RootFile(const RootFile&) = delete;
    RootFile& operator=(const RootFile&) = delete;

    RegistryStore& Store() { return m_store; }

    // Writes the store as a new file renamed over the old one.
    LSTATUS Save()
    {
        if (m_path.empty())
            return ERROR_ACCESS_DENIED;
        const std::string text = m_store.Serialize();
        if (!ReplaceFileContents(m_path, text.data(), text.size()))
            return static_cast<LSTATUS>(Win32ErrorFromErrno(errno ? errno : EIO));
        return static_cast<LSTATUS>(ERROR_SUCCESS);
    }

private:
    // Reads the file; false when there is none yet.
    bool Load()
    {
        const int fd = ::open(m_path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0)
            return errno != ENOENT;
        std::string text;
        char buffer[4096];
        for (;;) {
            const ssize_t n = ::read(fd, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                break;
            text.append(buffer, static_cast<std::size_t>(n));
        }
        ::close(fd);
        m_store.Parse(text);
        return true;
    }

    std::string   m_path;
    int           m_lockFd = -1;
    RegistryStore m_store;
};

bool IsString(DWORD type) { return type == REG_SZ || type == REG_EXPAND_SZ; }

// Copies a value's data out as RegQueryValueExA and RegEnumValueA do.
LSTATUS CopyData(const RegistryValue& value, DWORD* type, BYTE* data, DWORD* size)
{
    if (type)
        *type = value.type;
    const auto needed = static_cast<DWORD>(value.data.size());
    if (data == nullptr) {
        if (size)
            *size = needed;
        return ERROR_SUCCESS;
    }
    if (size == nullptr)
        return ERROR_INVALID_PARAMETER;
    if (*size < needed) {
        *size = needed;
        return ERROR_MORE_DATA;
    }
    if (needed)
        std::memcpy(data, value.data.data(), needed);
    *size = needed;
    return ERROR_SUCCESS;
}

LSTATUS CopyName(const std::string& name, char* out, DWORD* length)
{
    if (out == nullptr || length == nullptr)
        return ERROR_INVALID_PARAMETER;
    if (*length <= name.size())
        return ERROR_MORE_DATA;
    std::memcpy(out, name.c_str(), name.size() + 1);
    *length = static_cast<DWORD>(name.size());
    return ERROR_SUCCESS;
}

// How a call uses the key behind its handle: reads it, writes its root file, or sets values,
// which the handle must have been opened for.
enum class KeyUse { Read, Write, SetValue };

// The common start of every call on an open key: takes the registry's lock, resolves the
// handle (else ERROR_INVALID_HANDLE), checks KEY_SET_VALUE for KeyUse::SetValue (else
// ERROR_ACCESS_DENIED), loads the key's root file, locked for writing unless only read, and
// finds the key (ERROR_KEY_DELETED once it is gone). Then answers what `call` answers for the
// open key, its root file and the key.
template <class Call>
LSTATUS OnKey(HKEY key, KeyUse use, Call call)
{
    std::lock_guard guard(g_lock);
    OpenKey open;
    if (!Resolve(key, open))
        return ERROR_INVALID_HANDLE;
    if (use == KeyUse::SetValue && (open.access & KEY_SET_VALUE) == 0)
        return ERROR_ACCESS_DENIED;
    RootFile file(open.root, use != KeyUse::Read);
    RegistryKey* target = file.Store().Find(open.path);
    if (target == nullptr)
        return ERROR_KEY_DELETED;
    return call(open, file, *target);
}

} // namespace

void SetRegistryFolder(const std::string& folder)
{
    std::lock_guard guard(g_lock);
    g_folder = folder;
}

std::string GetRegistryFolder()
{
    std::lock_guard guard(g_lock);
    return Folder();
}

LSTATUS RegCreateKeyExA(HKEY key, const char* subKey, DWORD, char*, DWORD, REGSAM access,
                        const SECURITY_ATTRIBUTES*, HKEY* result, DWORD* disposition)
{
    return OnKey(key, KeyUse::Write, [&](const OpenKey& parent, RootFile& file, RegistryKey&) {
        if (result == nullptr)
            return LSTATUS(ERROR_INVALID_PARAMETER);
        const std::string path = RegistryStore::Join(parent.path, subKey ? subKey : "");
        bool created = false;
        file.Store().Create(path, &created);
        if (created) {
            if (const LSTATUS status = file.Save(); status != ERROR_SUCCESS)
                return status;
        }
        *result = AddOpenKey(parent.root, path, access);
        if (disposition)
            *disposition = created ? REG_CREATED_NEW_KEY : REG_OPENED_EXISTING_KEY;
        return LSTATUS(ERROR_SUCCESS);
    });
}

LSTATUS RegOpenKeyExA(HKEY key, const char* subKey, DWORD, REGSAM access, HKEY* result)
{
    return OnKey(key, KeyUse::Read, [&](const OpenKey& parent, RootFile& file, RegistryKey&) {
        if (result == nullptr)
            return LSTATUS(ERROR_INVALID_PARAMETER);
        const RegistryKey* found = file.Store().Find(RegistryStore::Join(parent.path, subKey ? subKey : ""));
        if (found == nullptr)
            return LSTATUS(ERROR_FILE_NOT_FOUND);
        *result = AddOpenKey(parent.root, found->path, access);
        return LSTATUS(ERROR_SUCCESS);
    });
}

LSTATUS RegCloseKey(HKEY key)
{
    std::lock_guard guard(g_lock);
    OpenKey open;
    if (!Resolve(key, open))
        return ERROR_INVALID_HANDLE;
    const auto value = reinterpret_cast<std::uintptr_t>(key);
    if (value >= kFirstOpenKey && value < 0x80000000u)
        g_open[(value - kFirstOpenKey) / 4].root = -1;
    return ERROR_SUCCESS;
}

LSTATUS RegSetValueExA(HKEY key, const char* valueName, DWORD, DWORD type, const BYTE* data, DWORD size)
{
    return OnKey(key, KeyUse::SetValue, [&](const OpenKey&, RootFile& file, RegistryKey& target) {
        if ((data == nullptr && size != 0) || (type == REG_DWORD && size != 4))
            return LSTATUS(ERROR_INVALID_PARAMETER);
        RegistryValue value;
        value.name = valueName ? valueName : "";
        value.type = type;
        if (size)
            value.data.assign(data, data + size);
        // Strings are kept terminated, so a reader always gets the zero (and its size counts it).
        if (IsString(type) && (value.data.empty() || value.data.back() != 0))
            value.data.push_back(0);
        if (RegistryValue* existing = target.FindValue(value.name))
            *existing = std::move(value);
        else
            target.values.push_back(std::move(value));
        return file.Save();
    });
}

LSTATUS RegQueryValueExA(HKEY key, const char* valueName, DWORD*, DWORD* type, BYTE* data, DWORD* size)
{
    return OnKey(key, KeyUse::Read, [&](const OpenKey&, RootFile&, const RegistryKey& target) {
        const RegistryValue* value = target.FindValue(valueName ? valueName : "");
        return value ? CopyData(*value, type, data, size) : LSTATUS(ERROR_FILE_NOT_FOUND);
    });
}

LSTATUS RegDeleteValueA(HKEY key, const char* valueName)
{
    return OnKey(key, KeyUse::SetValue, [&](const OpenKey&, RootFile& file, RegistryKey& target) {
        RegistryValue* value = target.FindValue(valueName ? valueName : "");
        if (value == nullptr)
            return LSTATUS(ERROR_FILE_NOT_FOUND);
        target.values.erase(target.values.begin() + (value - target.values.data()));
        return file.Save();
    });
}

LSTATUS RegDeleteKeyA(HKEY key, const char* subKey)
{
    return OnKey(key, KeyUse::Write, [&](const OpenKey& parent, RootFile& file, RegistryKey&) {
        if (subKey == nullptr)
            return LSTATUS(ERROR_INVALID_PARAMETER);
        const std::string path = RegistryStore::Join(parent.path, subKey);
        if (path.empty())
            return LSTATUS(ERROR_ACCESS_DENIED);   // a root key cannot be deleted
        if (file.Store().Find(path) == nullptr)
            return LSTATUS(ERROR_FILE_NOT_FOUND);
        if (file.Store().HasSubkeys(path))
            return LSTATUS(ERROR_ACCESS_DENIED);
        file.Store().Erase(path);
        return file.Save();
    });
}

LSTATUS RegEnumKeyExA(HKEY key, DWORD index, char* name, DWORD* nameLength, DWORD*, char* keyClass,
                      DWORD* classLength, FILETIME* lastWriteTime)
{
    return OnKey(key, KeyUse::Read, [&](const OpenKey& open, RootFile& file, RegistryKey&) {
        const std::vector<std::string> names = file.Store().Subkeys(open.path);
        if (index >= names.size())
            return LSTATUS(ERROR_NO_MORE_ITEMS);
        if (const LSTATUS status = CopyName(names[index], name, nameLength); status != ERROR_SUCCESS)
            return status;
        if (keyClass && classLength && *classLength > 0) {
            keyClass[0] = '\0';
            *classLength = 0;
        }
        if (lastWriteTime)
            *lastWriteTime = FILETIME{0, 0};
        return LSTATUS(ERROR_SUCCESS);
    });
}

LSTATUS RegEnumValueA(HKEY key, DWORD index, char* valueName, DWORD* valueNameLength, DWORD*,
                      DWORD* type, BYTE* data, DWORD* size)
{
    return OnKey(key, KeyUse::Read, [&](const OpenKey&, RootFile&, const RegistryKey& target) {
        if (index >= target.values.size())
            return LSTATUS(ERROR_NO_MORE_ITEMS);
        const RegistryValue& value = target.values[index];
        if (const LSTATUS status = CopyName(value.name, valueName, valueNameLength); status != ERROR_SUCCESS)
            return status;
        return CopyData(value, type, data, size);
    });
}
