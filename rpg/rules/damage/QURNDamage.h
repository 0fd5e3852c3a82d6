#pragma once
// CQURNDamage and CQURNDamageOverTime
//
// One damage of an attack or a script: a damage type (an index into the damage-type list) and an
// amount expression in hit points; the over-time kind deals its amount over "Duration" seconds
// instead of at once.
//
// Contract: a damage owns its expressions. Main thread only.

#include "rpg/core/objects/Object.h"
#include "rpg/core/objects/classes/ClassInfo.h"

#include <cstdint>

class CExpression;

class CQURNDamage : public CObject {
    DECLARE_CLASS_INFO(CQURNDamage)

public:
    ~CQURNDamage() override { DestroyOwnFields(); }

    std::uint32_t GetDamageType() const { return m_nDamageType; }
    CExpression*  GetDamageAmount() const { return m_pAmount; }

private:
    std::uint32_t m_nDamageType = 0;  // "Damage Type", a damage-type list index
    CExpression*  m_pAmount = nullptr;  // "Damage Amount", owned
};

class CQURNDamageOverTime : public CQURNDamage {
    DECLARE_CLASS_INFO(CQURNDamageOverTime)

public:
    ~CQURNDamageOverTime() override { DestroyOwnFields(); }

    CExpression* GetDuration() const { return m_pDuration; }

private:
    CExpression* m_pDuration = nullptr;  // "Duration" in seconds, owned
};
