#pragma once
// CClassInfo
//
// The run-time descriptor of one reflected class: its name, version number, parent, category
// path, instance size, whether it is abstract, how to create one instance or a counted array of
// instances, and its ordered typed properties (inherited ones first, cloned from the parent).
// The descriptor is a virtual array whose items are its properties, named after them.
//
// Each reflected class `X` has a static slot, a class-level accessor `X::GetStaticClassInfo()`
// that builds the descriptor on first use (so a parent is always built before its children),
// and a static registrar that registers it with the class registry at start-up. The macros at
// the end of this header write those three pieces. The object-level `CObject::GetClassInfo()`
// (virtual) answers the descriptor of an object's dynamic class.
//
// Contract: the descriptor owns its properties (AddProperty takes ownership) and its dynamic
// property list, but not the dynamic properties themselves. Names, aliases and ignored names are
// static texts that are kept, not copied. Property look-up shares one unsynchronised
// process-wide cursor, so reading properties in declaration order costs one comparison each;
// each descriptor also keeps its own cursor, which still hits after the shared one went on to a
// nested object's class (only while its property names are unique, so that the answer stays the
// first property of the name). A property's name does not change once it is added.
// Descriptors live until process exit. Main thread only.

#include "rpg/core/arrays/VirtualArray.h"
#include "rpg/core/memory/PooledAllocator.h"
#include "rpg/core/memory/PooledArray.h"
#include "rpg/core/objects/classes/StaticInitializer.h"
#include "rpg/core/text/Str.h"

#include <cstdint>
#include <new>

class CDynamicPropertyList;
class CObject;
class CProperty;

class CClassInfo : public CVirtualArray, public CPooledObject {
public:
    using CreateFunction             = CObject* (*)(std::uint32_t, std::uint32_t);
    using CreateArrayFunction        = CObject* (*)(std::uint32_t count, std::uint32_t, std::uint32_t);
    using RegisterPropertiesFunction = void (*)(CClassInfo& classInfo);

    // Builds the descriptor and stores it in `*slot` before the properties are registered.
    // `parent` null: a class without parent. The version becomes versionBase + 7 x own
    // properties (+ 3 x the parent's version).
    CClassInfo(CClassInfo** slot, const char* name, float versionBase, CClassInfo* parent,
               std::uint32_t instanceSize, bool abstract, CreateFunction create,
               CreateArrayFunction createArray, RegisterPropertiesFunction registerProperties);
    ~CClassInfo() override;

    // ---- creation ----
    virtual CObject* CreateInstance(std::uint32_t first, std::uint32_t second) const;
    virtual CObject* CreateArray(std::uint32_t count, std::uint32_t first, std::uint32_t second) const;

    // ---- identity ----
    const char*   GetName() const          { return m_pszName; }
    // "CObject" -> "Object": the name without a leading 'C' that an upper-case letter follows.
    const char*   GetShortName() const;
    // The short name without `word` at its end (case-insensitive), else without its first
    // occurrence (case-sensitive); the whole short name when it is exactly the word.
    void          GetShortNameWithout(CStr& out, const char* word) const;
    float         GetVersion() const       { return m_Version; }
    CClassInfo*   GetParent() const        { return m_pParent; }
    bool          IsAbstract() const       { return m_bAbstract != 0; }
    std::uint32_t GetInstanceSize() const  { return m_nInstanceSize; }
    const CStr&   GetCategory() const      { return m_category; }
    void          SetCategory(const char* text) { m_category = text; }
    void          AppendCategory(const char* text);
    // True when `other` is this class or one of its ancestors; also for null.
    bool          IsDerivedFrom(const CClassInfo* other) const;
    std::uint32_t GetSubclassCount() const { return m_Subclasses.GetCount(); }
    CClassInfo*   GetSubclass(std::uint32_t index) const { return m_Subclasses[index]; }

    // ---- properties ----
    void          AddProperty(CProperty* property);   // takes ownership
    CProperty*    GetLastProperty() const;
    std::uint32_t GetPropertyCount() const            { return m_Properties.GetCount(); }
    CProperty*    GetProperty(std::uint32_t index) const { return m_Properties[index]; } // unchecked
    std::uint32_t GetFirstOwnProperty() const         { return m_nFirstOwnProperty; }
    // By name through the shared cursor, then by second name, then by category path
    // ("Debug/Sorting Y"); `index` receives the position or kNoIndex.
    CProperty*    FindProperty(const char* name, std::uint32_t* index = nullptr) const;
    CProperty*    FindPropertyByAlias(const char* name) const;  // the first whose MatchesName accepts it

    // ---- names that reading knows ----
    void AddAlias(const char* alias);                 // kept, not copied
    bool HasAlias(const char* name) const;
    void AddIgnoredPropertyName(const char* name);    // kept, not copied
    bool IsIgnoredPropertyName(const char* name) const;  // this class or an ancestor lists it
    void SetReportUnknownProperties(bool on)          { m_bReportUnknown = on ? 1 : 0; }
    bool GetReportUnknownProperties() const           { return m_bReportUnknown != 0; }

    // ---- dynamic properties ----
    // Marks the property dynamic and adds it to this class's list and those of every subclass.
    void AddDynamicProperty(CProperty* property, std::uint32_t companionValue);
    CDynamicPropertyList& GetDynamicProperties() const { return *m_pDynamicProperties; }

    // ---- virtual array ----
    const char*   GetItemName(std::uint32_t index) const override;  // property names
    std::uint32_t GetCount() const override { return GetPropertyCount(); }

private:
    CProperty* FindPropertySearching(const char* name, std::uint32_t* index) const;
    bool HitsOwnCursor(const char* name) const;

    CPooledArray<CProperty*>   m_Properties;
    const char*                m_pszName;  // borrowed: static text
    float                      m_Version;
    CStr                       m_category;
    std::uint8_t               m_bReportUnknown = 0;
    CClassInfo*                m_pParent;  // borrowed: descriptors live for the run
    CPooledArray<CClassInfo*>  m_Subclasses;
    CDynamicPropertyList*      m_pDynamicProperties;  // owned
    std::uint32_t              m_nFirstOwnProperty = 0;
    mutable std::uint32_t      m_nOwnCursor = 0;        // after this class's last look-up hit
    std::uint8_t               m_bDuplicateNames = 0;   // two properties answer to one name
    std::uint8_t               m_bAbstract;
    std::uint32_t              m_nInstanceSize;
    CPooledArray<const char*>  m_Aliases;
    CPooledArray<const char*>  m_IgnoredNames;
    CreateFunction             m_pfnCreate;
    CreateArrayFunction        m_pfnCreateArray;
};

// Calls the accessor and registers the descriptor it returns with the class registry.
void RegisterClassInfo(CClassInfo* (*accessor)());

// ---- standard creation --------------------------------------------------------------------------
// An instance comes from the pooled allocator (CObject is a pooled object); an array is one heap
// block: a header holding the count, then the elements constructed in place. Arrays are deleted
// with DeleteObjectArray, which runs each element's destructor.

template <typename T>
CObject* CreateInstanceOf(std::uint32_t, std::uint32_t)
{
    return new T;
}

inline constexpr std::size_t kObjectArrayHeaderBytes = 16;  // keeps the elements 16-byte aligned

template <typename T>
CObject* CreateArrayOf(std::uint32_t count, std::uint32_t, std::uint32_t)
{
    static_assert(alignof(T) <= kObjectArrayHeaderBytes, "elements must fit the header's alignment");
    char* block = static_cast<char*>(::operator new(kObjectArrayHeaderBytes + std::size_t(count) * sizeof(T)));
    *reinterpret_cast<std::uint32_t*>(block) = count;
    T* first = reinterpret_cast<T*>(block + kObjectArrayHeaderBytes);
    for (std::uint32_t i = 0; i < count; ++i) new (first + i) T;
    return first;
}

// Creation functions of classes that cannot be created: they answer null.
CObject* CreateNoInstance(std::uint32_t, std::uint32_t);
CObject* CreateNoArray(std::uint32_t, std::uint32_t, std::uint32_t);

// The element count of an array made by CreateArrayOf (0 for null).
std::uint32_t GetObjectArrayCount(const CObject* first);
// Element i of such an array, whose elements are `elementSize` bytes apart.
CObject* GetObjectArrayElement(CObject* first, std::uint32_t index, std::uint32_t elementSize);
// Destroys every element (its class's destructor) and frees the block; null is ignored.
void DeleteObjectArray(CObject* first);

// ---- declaring a reflected class ------------------------------------------------------------------
// In the class (at its top; the access level afterwards is private):
//     DECLARE_CLASS_INFO(CFoo)
// In one source file, with the registration of the class's own properties:
//     IMPLEMENT_CLASS_INFO(CFoo, CObject, 1.0f)            creatable by name
//     IMPLEMENT_ABSTRACT_CLASS_INFO(CBar, CObject, 1.0f)   not creatable
//     void CFoo::RegisterProperties(CClassInfo& info) { info.AddProperty(new ...); }

#define DECLARE_CLASS_INFO(ClassName)                               \
public:                                                             \
    static CClassInfo* GetStaticClassInfo();                        \
    CClassInfo*        GetClassInfo() const override;               \
                                                                    \
private:                                                            \
    static void        RegisterProperties(CClassInfo& classInfo);  \
    static CClassInfo* s_pClassInfo;  // borrowed: the registry keeps the descriptor

#define IMPLEMENT_CLASS_INFO_WITH(ClassName, ParentName, versionBase, abstract, create, createArray)          \
    CClassInfo* ClassName::s_pClassInfo = nullptr;                                                           \
    CClassInfo* ClassName::GetStaticClassInfo()                                                              \
    {                                                                                                        \
        if (!s_pClassInfo)                                                                                   \
            new CClassInfo(&s_pClassInfo, #ClassName, versionBase, ParentName::GetStaticClassInfo(),        \
                           sizeof(ClassName), abstract, create, createArray, &ClassName::RegisterProperties); \
        return s_pClassInfo;                                                                                 \
    }                                                                                                        \
    CClassInfo* ClassName::GetClassInfo() const { return GetStaticClassInfo(); }                             \
    static const CStaticInitializer s_##ClassName##Registrar([] { RegisterClassInfo(&ClassName::GetStaticClassInfo); });

#define IMPLEMENT_CLASS_INFO(ClassName, ParentName, versionBase) \
    IMPLEMENT_CLASS_INFO_WITH(ClassName, ParentName, versionBase, false, &CreateInstanceOf<ClassName>, &CreateArrayOf<ClassName>)

#define IMPLEMENT_ABSTRACT_CLASS_INFO(ClassName, ParentName, versionBase) \
    IMPLEMENT_CLASS_INFO_WITH(ClassName, ParentName, versionBase, true, &CreateNoInstance, &CreateNoArray)
