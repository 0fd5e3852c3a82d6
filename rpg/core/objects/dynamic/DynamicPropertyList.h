#pragma once
// CDynamicPropertyList
//
// A list of dynamic properties: properties that objects of a class (and of its subclasses) may
// carry as per-object values outside their fixed layout, each with a 32-bit companion value.
// Every class descriptor keeps a non-owning list; one program-wide list owns every dynamic
// property object and deletes it at process exit. Item names are the properties' names.
//
// Contract: adding to a non-owning list also hands the property to the program-wide list (once),
// which from then on owns it. Look-up by name is the virtual-array look-up (case-insensitive),
// then the display names; the list remembers its answer to each name (found or not, the first
// kRememberedNames names) until a property is added to it or any property is renamed
// (CProperty::GetRenameCount), since rules ask every frame for names that most lists lack.
// Main thread only.

#include "rpg/core/memory/PooledArray.h"
#include "rpg/core/arrays/VirtualArray.h"

#include <cstdint>
#include <memory>

class CNameAnswerMemory;
class CProperty;

class CDynamicPropertyList : public CVirtualArray {
public:
    explicit CDynamicPropertyList(bool owning);
    ~CDynamicPropertyList() override;

    void          Add(CProperty* property, std::uint32_t companionValue);
    CProperty*    GetProperty(std::uint32_t index) const             { return m_Entries[index].m_pProperty; }
    std::uint32_t GetCompanionValue(std::uint32_t index) const       { return m_Entries[index].m_nCompanionValue; }
    bool          Contains(const CProperty* property) const;
    // The property found by name, else the first whose display name matches; null when none.
    CProperty*    Find(const char* name) const;

    const char*   GetItemName(std::uint32_t index) const override;
    std::uint32_t GetCount() const override { return m_Entries.GetCount(); }

    // The list that owns every dynamic property (made on first use, destroyed at exit).
    static CDynamicPropertyList& GetProgramList();

private:
    struct SEntry {
        CProperty*    m_pProperty;  // owned
        std::uint32_t m_nCompanionValue;
    };
    static constexpr std::uint32_t kRememberedNames = 64;

    void          Append(const SEntry& entry);
    std::uint32_t LookUp(const char* name) const;   // the entry's index, or kNoIndex

    CPooledArray<SEntry>                       m_Entries;
    mutable std::unique_ptr<CNameAnswerMemory> m_pAnswers;          // made on the first Find
    mutable std::uint32_t                      m_nAnswersRenameCount = 0;   // renames the answers saw
    std::uint8_t                               m_bOwning;
};

// True while the program-wide list deletes the dynamic properties at exit: objects destroyed
// from then on must not touch their dynamic values' properties.
bool AreDynamicPropertiesBeingDestroyed();
