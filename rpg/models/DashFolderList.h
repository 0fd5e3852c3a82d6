#pragma once
// CDashFolderList<T>: a named-resource list whose resources are authored as folders whose names
// begin with '-' (each holding "Properties.txt") and read from compiled files below "Cache" of
// the screen depth. The scan lists those folders anywhere below the list's folder (loose or in
// mounted archives, not entering '-' folders), naming each entry by its path below the category
// folder without the dash of its last component; without any, it lists the compiled files of
// the depth below the cache's mirror of the folder. An entry's source file is the
// "Properties.txt" of its folder. Kinds supply the cache extension and the loading.

#include "rpg/core/files/devices/VirtualFileSystem.h"
#include "rpg/core/files/lists/FileSearch.h"
#include "rpg/core/objects/resources/NamedResourceList.h"
#include "rpg/core/text/StringList.h"
#include "rpg/core/text/TextRoutines.h"

template <typename T>
class CDashFolderList : public CNamedResourceList<T> {
public:
    CDashFolderList() : CNamedResourceList<T>("", nullptr) {}

    // The item; an index past the end (a failed look-up included) stands for entry 0; null for
    // an empty list.
    T* GetAt(std::uint32_t index)
    {
        const std::uint32_t count = this->GetCount();
        return count == 0 ? nullptr : CNamedResourceList<T>::GetAt(index < count ? index : 0);
    }

    // The entry's authored file: "Properties.txt" in its '-' folder ("Models/Monsters/-Goblin/
    // Properties.txt" for the entry "Monsters/Goblin"); empty past the end.
    void GetItemSourceFile(std::uint32_t index, CStr& path) override
    {
        if (index >= this->GetCount()) {
            path.Empty();
            return;
        }
        path.AssignFromThree(this->GetCategoryFolder().GetCString(), this->GetItemName(index), "/Properties.txt");
    }

protected:
    const char* GetCacheExtension() const override = 0;

    void ScanFolder(const char*, UINT scanFlags) override
    {
        this->DeleteEntries();
        CStr folder(this->GetScanFolder());
        if (folder.GetLength() > 0)
            folder.AppendChar('/');
        CStr base(this->GetCategoryFolder());
        base.AppendChar('/');
        CFileSearchSpec spec;
        spec.SetFolder(folder.GetCString(), true);
        spec.SetMode(CFileSearchSpec::kModeSkipDash);
        CStringList found;
        found.Fill(spec, scanFlags);
        for (std::uint32_t i = 0; i < found.GetCount(); ++i) {
            CStr name = found.GetString(i);
            name.RemovePrefixNoCase(base);
            while (name.GetLength() > 0 && name.GetByteAt(name.GetLength() - 1) == '/')
                name.Delete(name.GetLength() - 1, 1);
            const int last = static_cast<int>(GetFileNamePart(name.GetCString()) - name.GetCString());
            if (name.GetByteAt(last) == '-')
                name.Delete(last, 1);
            this->AddEntry(name.GetCString());
        }
        const char* extension = GetCacheExtension();
        if (found.GetCount() == 0 && extension != nullptr) {
            CStr cache(GetCacheFolderName());
            cache.AppendChar('/');
            CStr cacheFolder(cache), cacheBase(cache);
            cacheFolder.Append(this->GetScanFolder());
            cacheBase.Append(base);
            this->AddScannedNames(cacheFolder, extension, cacheBase, scanFlags);
        }
        this->FinishScan();
    }

    CObject* LoadItem(const char* folder, const char* name, CObject** slot) override
    {
        T* item = new T;
        *slot   = item;  // in place before it loads: a file that reaches itself is caught
        item->Load(folder, name);
        return item;
    }
};
