/*
 * Keeps a growing list of owned objects whose storage is managed through the registered "Datas"
 * property rather than by hand. RegisterProperties stores that property in DataList, and AddNew
 * and Clear resize the array through it, so registration has to come before the first object is
 * added.
 */
#include "rpg/session/multiplayer/SyncedToClientDataArray.h"

#include "rpg/core/properties/arrays/ArrayProperty.h"
#include "rpg/core/properties/references/ObjectPointerProperty.h"

namespace {

CArrayProperty*& DataList()
{
    static CArrayProperty* property = nullptr;
    return property;
}

}  // namespace

IMPLEMENT_CLASS_INFO(CSyncedToClientDataArray, CObject, 1.0f)

void CSyncedToClientDataArray::RegisterProperties(CClassInfo& info)
{
    using C = CSyncedToClientDataArray;
    auto* list = new CArrayProperty(
        "Datas", MemberOffset(&C::m_nCount), 16, MemberOffset(&C::m_nCapacity), MemberOffset(&C::m_ppData),
        MemberOffset(&C::m_ppData), true,
        new CObjectPointerProperty("Data", 0, sizeof(CObject*), 1, CObject::GetStaticClassInfo(), nullptr, nullptr), 1,
        nullptr);
    list->SetSecondaryName("m_Data");
    info.AddProperty(list);
    DataList() = list;
}

CSyncedToClientDataArray::~CSyncedToClientDataArray() { DestroyOwnFields(); }

CObject* CSyncedToClientDataArray::FindByClass(const CClassInfo* classInfo) const
{
    for (std::uint32_t i = 0; i < m_nCount; ++i)
        if (m_ppData[i] && m_ppData[i]->IsKindOf(classInfo)) return m_ppData[i];
    return nullptr;
}

CObject* CSyncedToClientDataArray::GetOrCreate(const CClassInfo* classInfo)
{
    if (CObject* found = FindByClass(classInfo)) return found;
    return AddNew(classInfo);
}

CObject* CSyncedToClientDataArray::AddNew(const CClassInfo* classInfo)
{
    // Created before the array grows, so a null class or a failed creation leaves the array as it
    // was.
    CObject* object = classInfo ? classInfo->CreateInstance(0, 0) : nullptr;
    if (!object) return nullptr;
    object->ResetToDefaults();
    // Asked for first because DataList is null until RegisterProperties has run.
    GetStaticClassInfo();
    DataList()->Resize(this, m_nCount + 1);
    // Resize has updated the count and may have moved the storage, so the slot is looked up
    // afterwards: growing from 3 to 4 fills slot 3.
    m_ppData[m_nCount - 1] = object;
    return object;
}

// An empty array never touches DataList, so this also works before registration.
void CSyncedToClientDataArray::Clear()
{
    while (m_nCount > 0) DataList()->Resize(this, m_nCount - 1);
}
