#pragma once
// CDamageRecord (least form)
//
// The record of one hit: made for the attacker, its character profile and the defender, filled
// by the damage plug-ins of the weapon (AccumulateDamage) and read by whoever deals the hit. The
// damage plug-ins, damage types and modifiers of the rules are not built yet; this least form
// carries the attacker, defender and one total, and a modifier changes nothing. The rules
// subsystem completes the class in place.
//
// Contract: the record borrows its parts and profile for the one hit. Main thread only.

class CAICharacterProfile;
class CLayerPart;
class CObject;

class CDamageRecord {
public:
    CDamageRecord(CLayerPart* attacker, CAICharacterProfile* profile, CLayerPart* defender)
        : m_pAttacker(attacker), m_pProfile(profile), m_pDefender(defender)
    {
    }

    CLayerPart*          GetAttacker() const { return m_pAttacker; }
    CAICharacterProfile* GetProfile() const { return m_pProfile; }
    CLayerPart*          GetDefender() const { return m_pDefender; }

    // Hit points the hit deals; damage plug-ins add theirs. Negative totals count as 0.
    float GetComputedDamage() const { return m_fDamage > 0.0f ? m_fDamage : 0.0f; }
    void  AddDamage(float amount) { m_fDamage += amount; }
    // Applies a launcher's damage modifier to the computed damage.
    void  ApplyModifier(CObject* modifier);

private:
    CLayerPart*          m_pAttacker;
    CAICharacterProfile* m_pProfile;
    CLayerPart*          m_pDefender;
    float                m_fDamage = 0.0f;
};
