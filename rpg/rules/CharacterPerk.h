#pragma once
// CCharacterPerk, CFixSelectionMessage and the perk list (least form)
//
// A perk a character may choose as it rises in level, each a text object file "<Name>.Perk" in
// "Resources|Perks". The character profile offers a perk while its requirements hold and the
// character holds fewer ranks of it than "Number of ranks", and tells each chosen perk when the
// character gets a new entity. This least form offers those two settings and a message
// operation that handles nothing yet. The rules subsystem completes both.
//
// Contract: the perk owns its requirement expressions. Main thread only.

#include "rpg/core/objects/ClassInfo.h"
#include "rpg/core/objects/NamedResourceList.h"
#include "rpg/core/objects/Object.h"
#include "rpg/core/shell/Messages.h"

#include <cstdint>

class CExpression;
class CLayerPart;

// Told to each chosen perk of a character whose profile is given a new entity.
class CFixSelectionMessage : public CMessage {
public:
    static std::uint32_t TypeId();
    explicit CFixSelectionMessage(CLayerPart* part) : CMessage(TypeId()), m_pPart(part) {}

    CLayerPart* m_pPart;  // borrowed: the character's entity
};

class CCharacterPerk : public CObject {
    DECLARE_CLASS_INFO(CCharacterPerk)

public:
    ~CCharacterPerk() override { DestroyOwnFields(); }

    // True when handled.
    virtual bool HandleMessage(CMessage* message);

    std::uint32_t GetRequirementCount() const { return m_nRequirements; }
    CExpression*  GetRequirement(std::uint32_t index) const;  // null past the end
    CObject* const* GetRequirements() const { return m_ppRequirements; }
    std::int32_t  GetNumberOfRanks() const { return m_nRanks; }

private:
    CObject**     m_ppRequirements     = nullptr;  // "Requirements/Requirements", owned
    std::uint32_t m_nRequirements      = 0;
    std::uint32_t m_nRequirementsAlloc = 0;
    std::int32_t  m_nRanks             = 1;        // "Number of ranks"
};

CNamedResourceList<CCharacterPerk>& GetCharacterPerkList();
