#pragma once
// CCharacterAttribute and the character attribute list
//
// The primary character attributes (strength, agility ...), each a text object file
// "<Name>.CharacterAttribute" in "Resources|Character Attributes", loaded on first use. The
// game class gives the list its folder. Everything else names an attribute by its list index:
// the profile's and the races' per-attribute arrays, modifiers, expression variables and the
// character sheet's arrays, which travel by position (server and client need the same files).
// Screens list attributes by ascending "Sort Priority" (GetCharacterAttributeDisplayOrder).
//
// Contract: main thread only.

#include "rpg/core/objects/Object.h"
#include "rpg/core/objects/classes/ClassInfo.h"
#include "rpg/core/objects/resources/NamedResourceList.h"
#include "rpg/core/text/LocalizedText.h"

#include <cstdint>
#include <vector>

class CCharacterAttribute : public CObject {
    DECLARE_CLASS_INFO(CCharacterAttribute)

public:
    ~CCharacterAttribute() override { DestroyOwnFields(); }

    // The translated texts.
    const CStr&  GetShortName() const { return m_ShortName.GetText(); }
    const CStr&  GetLongName() const { return m_LongName.GetText(); }
    const CStr&  GetDescriptionText() const { return m_Description.GetText(); }
    std::int32_t GetSortPriority() const { return m_nSortPriority; }

private:
    CLocalizedText m_ShortName;          // "Short Name"
    CLocalizedText m_LongName;           // "Long Name"
    CLocalizedText m_Description;        // "Description"
    std::int32_t   m_nSortPriority = 0;  // "Sort Priority": lower comes first
};

CNamedResourceList<CCharacterAttribute>& GetCharacterAttributeList();

// Every attribute index, lowest "Sort Priority" first; equal priorities keep list order.
std::vector<std::uint32_t> GetCharacterAttributeDisplayOrder();
