#include "racing/zel/src/dat/AssetManager.h"

#include "racing/zel/src/core/StringUtil.h"
#include "racing/zel/src/file/LocalDevice.h"
#include "racing/zel/src/file/Stream.h"

#include <cstring>
#include <strings.h>

namespace {

datAssetManager* g_current = nullptr;
char             g_basePath[datAssetManager::kPathSize] = {};

// The extension of the last path component, or null.
const char* ExtensionOf(const char* name)
{
    const char* dot = std::strrchr(name, '.');
    if (!dot)
        return nullptr;
    const char* slash = std::strrchr(name, '\\');
    const char* forward = std::strrchr(name, '/');
    if ((slash && slash > dot) || (forward && forward > dot))
        return nullptr;
    return dot + 1;
}

} // namespace

datAssetManager::datAssetManager() { g_current = this; }

datAssetManager::~datAssetManager()
{
    if (g_current == this)
        g_current = nullptr;
}

datAssetManager* datAssetManager::GetCurrent() { return g_current; }

void datAssetManager::SetCurrent(datAssetManager* manager) { g_current = manager; }

void datAssetManager::SetBasePath(const char* path)
{
    coreStrCopy(g_basePath, path ? path : "", sizeof g_basePath - 1);
    for (char* p = g_basePath; *p; ++p)
        if (*p == '/')
            *p = '\\';
    const std::size_t length = std::strlen(g_basePath);
    if (length && g_basePath[length - 1] != '\\') {
        g_basePath[length] = '\\';
        g_basePath[length + 1] = '\0';
    }
}

const char* datAssetManager::GetBasePath() { return g_basePath; }

void datAssetManager::PushFolder(const char*) {}
void datAssetManager::PopFolder() {}

bool datAssetManager::IsRelative(const char* path) const
{
    if (!path)
        return true;
    return !(path[0] == '/' || path[0] == '\\' || (path[0] && path[1] == ':'));
}

void datAssetManager::AppendExtension(char* out, int size, const char* name, const char* extension) const
{
    const char* has = ExtensionOf(name);
    const bool keep = has && (!extension || !*extension || ::strcasecmp(has, extension) == 0);
    if (keep || !extension || !*extension)
        coreFormatf(out, size, "%s", name);
    else
        coreFormatf(out, size, "%s.%s", name, extension);
}

Stream* datAssetManager::OpenFile(const char* name, const char* extension, bool, bool readOnly)
{
    char path[kPathSize];
    FullPath(path, sizeof path, name, extension);
    return Stream::Open(path, readOnly);
}

Stream* datAssetManager::CreateFile(const char* name, const char* extension)
{
    char path[kPathSize];
    FullPath(path, sizeof path, name, extension);
    return Stream::Create(path);
}

Stream* datAssetManager::Open(const char* folder, const char* name, const char* extension, bool flag, bool readOnly)
{
    PushFolder(folder);
    Stream* stream = OpenFile(name, extension, flag, readOnly);
    PopFolder();
    return stream;
}

Stream* datAssetManager::Create(const char* folder, const char* name, const char* extension)
{
    PushFolder(folder);
    Stream* stream = CreateFile(name, extension);
    PopFolder();
    return stream;
}

bool datAssetManager::Exists(const char* folder, const char* name, const char* extension)
{
    Stream* stream = Open(folder, name, extension, false, true);
    if (!stream)
        return false;
    stream->Close();
    return true;
}

void datAssetManager::GetFullPath(char* out, int size, const char* folder, const char* name, const char* extension)
{
    PushFolder(folder);
    FullPath(out, size, name, extension);
    PopFolder();
}

int datAssetManager::FindFiles(const char* folder, fiFindCallback callback, void* user, bool local)
{
    char path[kPathSize];
    if (std::strpbrk(folder, "/\\:"))
        coreStrCopy(path, folder, sizeof path);
    else
        coreFormatf(path, sizeof path, "%s%s", g_basePath, folder);
    const FileDevice* device = local ? &fiLocalDevice() : Stream::GetReadOnlyDevice();
    return device->FindFiles ? device->FindFiles(path, callback, user) : 0;
}

// ---- the three kinds ------------------------------------------------------------------------

void datAssetManagerTree::PushFolder(const char* folder)
{
    if (m_depth++ > 0)
        return;
    if (!folder || !*folder)
        coreStrCopy(m_folder, g_basePath, sizeof m_folder);
    else if (IsRelative(folder))
        coreFormatf(m_folder, sizeof m_folder, "%s%s\\", g_basePath, folder);
    else
        coreFormatf(m_folder, sizeof m_folder, "%s\\", folder);
}

void datAssetManagerTree::PopFolder()
{
    if (m_depth > 0)
        --m_depth;
}

void datAssetManagerTree::FullPath(char* out, int size, const char* name, const char* extension)
{
    char path[kPathSize];
    if (!IsRelative(name))
        coreStrCopy(path, name, sizeof path);
    else
        coreFormatf(path, sizeof path, "%s%s", m_depth > 0 ? m_folder : g_basePath, name);
    AppendExtension(out, size, path, extension);
}

void datAssetManagerFlat::FullPath(char* out, int size, const char* name, const char* extension)
{
    char path[kPathSize];
    coreFormatf(path, sizeof path, "%s%s", g_basePath, name);
    AppendExtension(out, size, path, extension);
}

void datAssetManagerExt::FullPath(char* out, int size, const char* name, const char* extension)
{
    char path[kPathSize];
    coreFormatf(path, sizeof path, "%s%s\\%s", g_basePath, extension ? extension : "", name);
    AppendExtension(out, size, path, extension);
}
