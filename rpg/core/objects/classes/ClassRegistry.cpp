#include "rpg/core/objects/classes/ClassRegistry.h"

#include "platform/win32/system/processes/Process.h"
#include "rpg/core/objects/classes/ClassInfo.h"
#include "rpg/core/objects/dynamic/DynamicPropertyList.h"
#include "rpg/core/shell/system/HostServices.h"
#include "rpg/core/streams/ObjectReadingMode.h"
#include "rpg/core/text/LocalizedCaption.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

CLocalizedCaption g_fatalErrorTitle("FATAL ERROR!");
CLocalizedCaption g_corruptedDataText(
    "The executable or data file appears to have become corrupted. Please reinstall the product, or "
    "contact the vendor for assistance.");

}  // namespace

CClassRegistry& CClassRegistry::GetInstance()
{
    static CClassRegistry registry;
    return registry;
}

CClassRegistry::CClassRegistry()
{
    // Made first, these are destroyed after the registry: the pooled allocator that holds the
    // descriptors, and the list that owns the dynamic properties.
    CPooledAllocator::GetInstance();
    CDynamicPropertyList::GetProgramList();
}

CClassRegistry::~CClassRegistry()
{
    for (CClassInfo*& classInfo : m_Classes) {
        delete classInfo;
        classInfo = nullptr;
    }
}

bool CClassRegistry::Register(CClassInfo* classInfo)
{
    std::uint32_t index = kNoIndex;
    if (const CClassInfo* registered = FindClass(classInfo->GetName(), &index)) {
        // Only a strictly newer version replaces a class (a NaN counts as newer).
        if (classInfo->GetVersion() <= registered->GetVersion()) return false;
        RemoveAt(index);
    }
    SetSorted(false);
    ForgetLastFound();
    m_Classes.Append(classInfo);
    return true;
}

CClassInfo* CClassRegistry::FindClassOnce(const char* name, std::uint32_t* index) const
{
    std::uint32_t found = kNoIndex;
    if (IsSorted()) {
        found = BinarySearch(name, kNoIndex);
    } else {
        for (std::uint32_t i = 0; i < m_Classes.GetCount(); ++i)
            if (CompareItemNames(m_Classes[i]->GetName(), name) == 0) found = i;
    }
    if (found == kNoIndex)
        for (std::uint32_t i = 0; i < m_Classes.GetCount(); ++i)
            if (m_Classes[i]->HasAlias(name)) found = i;
    if (index) *index = found;
    return found == kNoIndex ? nullptr : m_Classes[found];
}

CClassInfo* CClassRegistry::FindClass(const char* name, std::uint32_t* index) const
{
    if (index) *index = kNoIndex;
    if (!name) return nullptr;
    // Class names are unique (a registration of a known name replaces the class), so the search
    // would find the class whose name this is.
    if (m_pLastFound && CompareItemNames(m_pLastFound->GetName(), name) == 0) {
        if (index) *index = m_nLastFoundIndex;
        return m_pLastFound;
    }
    std::uint32_t found = kNoIndex;
    CClassInfo* classInfo = FindClassOnce(name, &found);
    if (!classInfo && name[0] != 'C') {
        char prefixed[100];
        std::snprintf(prefixed, sizeof prefixed, "C%s", name);
        classInfo = FindClassOnce(prefixed, &found);
    }
    if (classInfo) {
        m_pLastFound = classInfo;
        m_nLastFoundIndex = found;
    }
    if (index) *index = found;
    return classInfo;
}

CClassInfo* CClassRegistry::FindClassOrReport(const char* name, std::uint32_t* index) const
{
    return FindClass(name, index);
}

CObject* CClassRegistry::CreateObject(const char* className, std::uint32_t first, std::uint32_t second) const
{
    std::uint32_t index = kNoIndex;
    const CClassInfo* classInfo = FindClass(className, &index);
    if (!classInfo || classInfo->IsAbstract()) {
        if (RefuseBadReadData()) return nullptr;
        ShowErrorBox(g_fatalErrorTitle.GetCString(), g_corruptedDataText.GetCString());
        ExitProcess(static_cast<UINT>(-1));
    }
    return m_Classes[index]->CreateInstance(first, second);
}

CClassInfo* CClassRegistry::GetAt(std::uint32_t index) const
{
    return index < m_Classes.GetCount() ? m_Classes[index] : nullptr;
}

std::uint32_t CClassRegistry::IndexOf(const CClassInfo* classInfo) const
{
    for (std::uint32_t i = 0; i < m_Classes.GetCount(); ++i)
        if (m_Classes[i] == classInfo) return i;
    return kNoIndex;
}

void CClassRegistry::RemoveAt(std::uint32_t index)
{
    if (index >= m_Classes.GetCount()) return;
    ForgetLastFound();
    m_Classes.RemoveAt(index);
    if (m_Classes.GetCount() == 0) m_Classes.Clear();
}

void CClassRegistry::Sort()
{
    ForgetLastFound();
    if (m_Classes.GetCount() >= 2)
        std::sort(m_Classes.begin(), m_Classes.end(), [](const CClassInfo* a, const CClassInfo* b) {
            return CompareItemNames(a->GetName(), b->GetName()) < 0;
        });
    SetSorted(true);
}

const char* CClassRegistry::GetItemName(std::uint32_t index) const
{
    return index < m_Classes.GetCount() ? m_Classes[index]->GetName() : nullptr;
}

std::uint32_t CClassRegistry::FindIndexByName(const char* name, std::uint32_t) const
{
    std::uint32_t index = kNoIndex;
    FindClass(name, &index);
    return index;
}
