#pragma once
// CCharacterTrait and the trait list (least form)
//
// A trait the player picks for a character ("Gifted", a racial trait ...), each a text object
// file "<Name>.Trait" in "Resources|Traits". The character profile applies its selected traits
// whenever its statistics are set up; this least form offers the list and the apply operation,
// which changes nothing yet. The rules subsystem completes both.
//
// Contract: main thread only.

#include "rpg/core/objects/ClassInfo.h"
#include "rpg/core/objects/NamedResourceList.h"
#include "rpg/core/objects/Object.h"

class CAICharacterProfile;

// What a trait (or a spirit) is applied to.
struct SCharacterTraitContext {
    CAICharacterProfile* m_pProfile = nullptr;  // borrowed
    std::uint32_t        m_nReserved = 0;
};

class CCharacterTrait : public CObject {
    DECLARE_CLASS_INFO(CCharacterTrait)

public:
    ~CCharacterTrait() override { DestroyOwnFields(); }

    virtual void Apply(const SCharacterTraitContext& context);
};

CNamedResourceList<CCharacterTrait>& GetCharacterTraitList();
