/*
 * Keeps names with values in heap records that the array owns through bare pointers. The inherited
 * look-up reads the names through GetItemName and gives an index, with which GetValue fetches the
 * value.
 */
#include "rpg/core/arrays/NamedValueArray.h"

#include "rpg/core/text/Str.h"

// Growing the array moves pointers and not records, so a name pointer from GetItemName outlives
// later Add calls, until UnloadAll or the destructor deletes the record.
struct CNamedValueArray::SRecord : CPooledObject {
    CStr          m_Name;
    CStr          m_Description;
    std::uint32_t m_nValue = 0;
    bool          m_bEnabled = true;
};

CNamedValueArray::~CNamedValueArray()
{
    for (SRecord* record : m_Records)
        delete record;
}

// Duplicate names are not checked for: each call appends its own record, and the third call on an
// empty array answers 2.
std::uint32_t CNamedValueArray::Add(const CStr& name, std::uint32_t value)
{
    SRecord* record = new SRecord;
    record->m_Name   = name;
    record->m_nValue = value;
    m_Records.Append(record);
    return m_Records.GetCount() - 1;
}

std::uint32_t CNamedValueArray::Add(const char* name, std::uint32_t value) { return Add(CStr(name), value); }

std::uint32_t CNamedValueArray::GetValue(std::uint32_t index) const { return m_Records[index]->m_nValue; }

void CNamedValueArray::SetItemEnabled(std::uint32_t index, bool enabled) { m_Records[index]->m_bEnabled = enabled; }

bool CNamedValueArray::IsItemEnabled(std::uint32_t index) const
{
    return index < m_Records.GetCount() && m_Records[index]->m_bEnabled;
}

void CNamedValueArray::UnloadAll()
{
    // The records go before the pointers to them; clearing first would lose them.
    for (SRecord* record : m_Records)
        delete record;
    m_Records.Clear();
}

const char* CNamedValueArray::GetItemName(std::uint32_t index) const
{
    return index < m_Records.GetCount() ? m_Records[index]->m_Name.GetCString() : nullptr;
}

void CNamedValueArray::GetItemNameString(CStr& name, std::uint32_t index) const
{
    if (index < m_Records.GetCount())
        name = m_Records[index]->m_Name;
    else
        name.Empty();
}

const CStr& CNamedValueArray::GetItemDescription(std::uint32_t index)
{
    return index < m_Records.GetCount() ? m_Records[index]->m_Description : CVirtualArrayBase::GetItemDescription(index);
}

void CNamedValueArray::SetItemDescription(std::uint32_t index, const CStr& description)
{
    if (index < m_Records.GetCount()) m_Records[index]->m_Description = description;
}
