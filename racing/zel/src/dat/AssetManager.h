#pragma once
// datAssetManager: turns (folder, name, extension) into a path under the base path and opens it.
//
// One instance is current: its constructor makes it so and its destructor clears it. Three
// kinds: the tree kind (folders under the base path, the default), the flat kind (folders
// ignored) and the extension kind (one folder per extension). Paths use backslashes and are
// cut to 255 characters. Main thread only.

#include "racing/zel/src/file/FileDevice.h"

#include <cstddef>

class Stream;

class datAssetManager {
public:
    static constexpr int kPathSize = 256;

    datAssetManager();
    virtual ~datAssetManager();
    datAssetManager(const datAssetManager&) = delete;
    datAssetManager& operator=(const datAssetManager&) = delete;

    virtual void    FullPath(char* out, int size, const char* name, const char* extension) = 0;
    virtual void    PushFolder(const char* folder);
    virtual void    PopFolder();
    virtual Stream* OpenFile(const char* name, const char* extension, bool flag, bool readOnly);
    virtual Stream* CreateFile(const char* name, const char* extension);
    virtual bool    IsRelative(const char* path) const;
    virtual void    AppendExtension(char* out, int size, const char* name, const char* extension) const;

    Stream* Open(const char* folder, const char* name, const char* extension, bool flag = false, bool readOnly = true);
    Stream* Create(const char* folder, const char* name, const char* extension);
    bool    Exists(const char* folder, const char* name, const char* extension);
    void    GetFullPath(char* out, int size, const char* folder, const char* name, const char* extension);
    int     FindFiles(const char* folder, fiFindCallback callback, void* user, bool local);

    static datAssetManager* GetCurrent();
    // Makes another instance current again (for a manager that stands in for a while).
    static void             SetCurrent(datAssetManager* manager);
    // Stores the text with "/" turned into backslashes and a final backslash added.
    static void        SetBasePath(const char* path);
    static const char* GetBasePath();
};

class datAssetManagerTree : public datAssetManager {
public:
    void FullPath(char* out, int size, const char* name, const char* extension) override;
    void PushFolder(const char* folder) override;
    void PopFolder() override;

private:
    char m_folder[kPathSize] = {};
    int  m_depth = 0;
};

class datAssetManagerFlat : public datAssetManager {
public:
    void FullPath(char* out, int size, const char* name, const char* extension) override;
};

class datAssetManagerExt : public datAssetManager {
public:
    void FullPath(char* out, int size, const char* name, const char* extension) override;
};
