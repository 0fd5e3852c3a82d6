#include "rpg/core/objects/classes/ClassInfo.h"

#include "rpg/core/objects/Object.h"
#include "rpg/core/objects/classes/ClassRegistry.h"
#include "rpg/core/objects/dynamic/DynamicPropertyList.h"
#include "rpg/core/properties/Property.h"
#include "rpg/core/streams/ReferenceTable.h"
#include "rpg/core/text/TextRoutines.h"

#include <cstring>

namespace {

// Where the last property look-up hit, plus one: reading an object's lines in declaration order
// finds each property at the cursor. Shared by all descriptors.
std::uint32_t g_nPropertyCursor = 0;

// The item-name comparison, inline: the text reader compares a property name on every line.
// Names mostly match their own spelling, so equal bytes are passed over first and the letters
// are folded only from the first difference on.
bool NamesEqual(const CStr& name, const char* wanted)
{
    const char* own = name.GetCString();
    for (; *own == *wanted; ++own, ++wanted)
        if (*own == 0) return true;
    return StrCompareNoCaseN(own, wanted, static_cast<size_t>(-1)) == 0;
}

}  // namespace

CClassInfo::CClassInfo(CClassInfo** slot, const char* name, float versionBase, CClassInfo* parent,
                       std::uint32_t instanceSize, bool abstract, CreateFunction create,
                       CreateArrayFunction createArray, RegisterPropertiesFunction registerProperties)
    : m_pszName(name),
      m_Version(versionBase),
      m_pParent(parent),
      m_pDynamicProperties(new CDynamicPropertyList(false)),
      m_bAbstract(abstract ? 1 : 0),
      m_nInstanceSize(instanceSize),
      m_pfnCreate(create),
      m_pfnCreateArray(createArray)
{
    // The registry destroys the descriptors at exit; made before any descriptor, it outlives
    // every object whose class was built after it.
    CClassRegistry::GetInstance();
    if (m_pParent) {
        m_pParent->m_Subclasses.Append(this);
        const CDynamicPropertyList& inherited = m_pParent->GetDynamicProperties();
        for (std::uint32_t i = 0; i < inherited.GetCount(); ++i)
            AddDynamicProperty(inherited.GetProperty(i), inherited.GetCompanionValue(i));
        m_category = m_pParent->m_category;
    } else {
        m_category = "Miscellaneous";
    }

    if (slot) *slot = this;

    if (m_pParent) {
        m_nFirstOwnProperty = m_pParent->GetPropertyCount();
        for (CProperty* property : m_pParent->m_Properties) m_Properties.Append(property->Clone());
        m_bDuplicateNames = m_pParent->m_bDuplicateNames;
    }

    if (registerProperties) registerProperties(*this);

    const std::uint32_t ownProperties = GetPropertyCount() - m_nFirstOwnProperty;
    float version = versionBase + static_cast<float>(7 * ownProperties);
    if (m_pParent) version = version + 3.0f * m_pParent->m_Version;
    m_Version = version;
}

CClassInfo::~CClassInfo()
{
    // Unlink from the family, whichever goes first (the registry destroys parents before children).
    if (m_pParent) {
        CPooledArray<CClassInfo*>& siblings = m_pParent->m_Subclasses;
        for (std::uint32_t i = 0; i < siblings.GetCount(); ++i)
            if (siblings[i] == this) siblings.RemoveAt(i--);
    }
    for (CClassInfo* subclass : m_Subclasses) subclass->m_pParent = nullptr;
    for (CProperty* property : m_Properties) delete property;
    delete m_pDynamicProperties;
}

CObject* CClassInfo::CreateInstance(std::uint32_t first, std::uint32_t second) const
{
    return m_pfnCreate ? m_pfnCreate(first, second) : nullptr;
}

CObject* CClassInfo::CreateArray(std::uint32_t count, std::uint32_t first, std::uint32_t second) const
{
    return m_pfnCreateArray ? m_pfnCreateArray(count, first, second) : nullptr;
}

const char* CClassInfo::GetShortName() const
{
    return m_pszName[0] == 'C' && m_pszName[1] >= 'A' && m_pszName[1] <= 'Z' ? m_pszName + 1 : m_pszName;
}

void CClassInfo::GetShortNameWithout(CStr& out, const char* word) const
{
    out = GetShortName();
    if (!word || !*word || out.Compare(word) == 0) return;
    if (!out.RemoveSuffixNoCase(word)) {
        const int at = out.Find(word);
        if (at >= 0) out.Delete(at, static_cast<int>(std::strlen(word)));
    }
}

void CClassInfo::AppendCategory(const char* text)
{
    if (m_category.IsNotEmpty() && text && *text) m_category.AppendChar('/');
    m_category.Append(text);
}

bool CClassInfo::IsDerivedFrom(const CClassInfo* other) const
{
    if (!other) return true;
    for (const CClassInfo* info = this; info; info = info->m_pParent)
        if (info == other) return true;
    return false;
}

// ---- properties ---------------------------------------------------------------------------------

void CClassInfo::AddProperty(CProperty* property)
{
    for (const CProperty* earlier : m_Properties)
        if (NamesEqual(earlier->GetName(), property->GetName().GetCString())) m_bDuplicateNames = 1;
    m_Properties.Append(property);
}

CProperty* CClassInfo::GetLastProperty() const
{
    const std::uint32_t count = m_Properties.GetCount();
    return count ? m_Properties[count - 1] : nullptr;
}

// A name spelled as the property at the shared cursor (a file's lines in declaration order) is
// answered here, with no registers to save; any other name takes the full search.
CProperty* CClassInfo::FindProperty(const char* name, std::uint32_t* index) const
{
    const std::uint32_t cursor = g_nPropertyCursor;
    if (name && cursor < m_Properties.GetCount()) {
        CProperty* property = m_Properties[cursor];
        const char* own = property->GetName().GetCString();
        const char* wanted = name;
        for (; *own == *wanted; ++own, ++wanted) {
            if (*own == 0) {
                g_nPropertyCursor = cursor + 1;
                m_nOwnCursor = cursor + 1;
                if (index) *index = cursor;
                return property;
            }
        }
    }
    return FindPropertySearching(name, index);
}

// The cursor (without regard to case), this class's own cursor, every name, every second name,
// every category path.
CProperty* CClassInfo::FindPropertySearching(const char* name, std::uint32_t* index) const
{
    const std::uint32_t count = m_Properties.GetCount();
    if (index) *index = kNoIndex;
    if (!name) return nullptr;
    if (g_nPropertyCursor >= count) g_nPropertyCursor = 0;

    std::uint32_t found = kNoIndex;
    if (count && NamesEqual(m_Properties[g_nPropertyCursor]->GetName(), name)) {
        found = g_nPropertyCursor;
    } else if (HitsOwnCursor(name)) {
        found = m_nOwnCursor;
    } else {
        for (std::uint32_t i = 0; i < count && found == kNoIndex; ++i)
            if (NamesEqual(m_Properties[i]->GetName(), name)) found = i;
    }
    if (found != kNoIndex) {
        g_nPropertyCursor = found + 1;
        m_nOwnCursor = found + 1;
    } else {
        for (std::uint32_t i = 0; i < count && found == kNoIndex; ++i) {
            const CStr& displayName = m_Properties[i]->GetDisplayName();
            if (displayName.IsNotEmpty() && NamesEqual(displayName, name)) found = i;
        }
        for (std::uint32_t i = 0; i < count && found == kNoIndex; ++i)
            if (m_Properties[i]->IsPathName(name)) found = i;
        if (found == kNoIndex) return nullptr;
    }
    if (index) *index = found;
    return m_Properties[found];
}

// After a nested object's lines the shared cursor stands in that object's class, while this
// class's own cursor still points at the property that follows. With unique names a hit there is
// the property that a scan from the first would find, so the answer does not change. A cursor
// past the last property moves to the class's first own property, where the next object of the
// class (the next item of an array) mostly starts.
bool CClassInfo::HitsOwnCursor(const char* name) const
{
    if (m_bDuplicateNames) return false;
    const std::uint32_t count = m_Properties.GetCount();
    if (m_nOwnCursor >= count) m_nOwnCursor = m_nFirstOwnProperty;
    return m_nOwnCursor < count && NamesEqual(m_Properties[m_nOwnCursor]->GetName(), name);
}

CProperty* CClassInfo::FindPropertyByAlias(const char* name) const
{
    for (CProperty* property : m_Properties)
        if (property->MatchesName(name)) return property;
    return nullptr;
}

// ---- names that reading knows -------------------------------------------------------------------

void CClassInfo::AddAlias(const char* alias) { m_Aliases.Append(alias); }

bool CClassInfo::HasAlias(const char* name) const
{
    for (const char* alias : m_Aliases)
        if (CompareItemNames(alias, name) == 0) return true;
    return false;
}

void CClassInfo::AddIgnoredPropertyName(const char* name) { m_IgnoredNames.Append(name); }

bool CClassInfo::IsIgnoredPropertyName(const char* name) const
{
    for (const CClassInfo* info = this; info; info = info->m_pParent)
        for (const char* ignored : info->m_IgnoredNames)
            if (CompareItemNames(ignored, name) == 0) return true;
    return false;
}

// ---- dynamic properties -------------------------------------------------------------------------

void CClassInfo::AddDynamicProperty(CProperty* property, std::uint32_t companionValue)
{
    property->SetDynamic();
    m_pDynamicProperties->Add(property, companionValue);
    for (CClassInfo* subclass : m_Subclasses) subclass->AddDynamicProperty(property, companionValue);
}

const char* CClassInfo::GetItemName(std::uint32_t index) const
{
    return index < m_Properties.GetCount() ? m_Properties[index]->GetName().GetCString() : nullptr;
}

// ---- registration and standard creation ---------------------------------------------------------

void RegisterClassInfo(CClassInfo* (*accessor)()) { CClassRegistry::GetInstance().Register(accessor()); }

CObject* CreateNoInstance(std::uint32_t, std::uint32_t) { return nullptr; }
CObject* CreateNoArray(std::uint32_t, std::uint32_t, std::uint32_t) { return nullptr; }

namespace {

char* ArrayBlockOf(const CObject* first)
{
    return const_cast<char*>(reinterpret_cast<const char*>(first)) - kObjectArrayHeaderBytes;
}

}  // namespace

std::uint32_t GetObjectArrayCount(const CObject* first)
{
    return first ? *reinterpret_cast<const std::uint32_t*>(ArrayBlockOf(first)) : 0;
}

CObject* GetObjectArrayElement(CObject* first, std::uint32_t index, std::uint32_t elementSize)
{
    return reinterpret_cast<CObject*>(reinterpret_cast<char*>(first) + std::size_t(index) * elementSize);
}

void DeleteObjectArray(CObject* first)
{
    if (!first) return;
    const std::uint32_t count = GetObjectArrayCount(first);
    const std::uint32_t elementSize = first->GetClassInfo()->GetInstanceSize();
    for (std::uint32_t i = 0; i < count; ++i) GetObjectArrayElement(first, i, elementSize)->~CObject();
    CReferenceTable::ForgetBlock(first, std::size_t(count) * elementSize);
    ::operator delete(ArrayBlockOf(first));
}
