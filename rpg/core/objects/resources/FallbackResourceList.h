#pragma once
// TFallbackResourceList<T>: a named-resource list whose files have one extension, or a second
// one when the folder holds no file of the first (the older ".property" object files). The
// extension found by the scan is the one entries load from. A loaded object resolves its
// references (the entries of lists it names) while its own entry is still loading, so a file that
// needs itself, directly or through others, ends the program with the list's loop error instead
// of recursing when it is used.

#include "rpg/core/objects/resources/NamedResourceList.h"
#include "rpg/core/streams/TextObjectReader.h"
#include "rpg/core/text/TextRoutines.h"

template <typename T>
class TFallbackResourceList : public CNamedResourceList<T> {
public:
    TFallbackResourceList(const char* extension, const char* fallbackExtension)
        : CNamedResourceList<T>(extension, nullptr), m_pszFallback(fallbackExtension), m_pszFound(extension)
    {
    }

protected:
    void ScanFolder(const char*, UINT scanFlags) override
    {
        this->DeleteEntries();
        CStr base(this->GetCategoryFolder());
        if (base.IsNotEmpty() && !IsPathSeparator(base.GetByteAt(base.GetLength() - 1))) base.AppendChar('/');
        m_pszFound = this->GetExtension();
        this->AddScannedNames(this->GetScanFolder(), m_pszFound, base, scanFlags);
        if (this->GetCount() == 0) {
            m_pszFound = m_pszFallback;
            this->AddScannedNames(this->GetScanFolder(), m_pszFound, base, scanFlags);
        }
        this->FinishScan();
    }

    CObject* LoadItem(const char* folder, const char* name, CObject** slot) override
    {
        CStr path;
        path.AssignConcat(folder, name);
        path.AppendChar('.');
        path.Append(m_pszFound);
        CObject* object = LoadObjectFromFile(path, 0, true, slot);
        if (object) object->ResolveReferences();
        return object;
    }

    const char* GetSourceExtension() const override { return m_pszFound; }

private:
    const char* m_pszFallback;  // borrowed: static text
    const char* m_pszFound;  // borrowed: static text
};
