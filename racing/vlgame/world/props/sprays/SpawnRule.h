#pragma once
// vlSpawnRule: the particle rule of a breakable prop's emitter ("ptx" tune files in
// "tune/effects"): the software particle rule plus when and where the prop sprays. Rules are
// shared by name and reference counted: Get adds a reference, Release drops one and deletes the
// rule at zero. A name whose tune file is missing gives no rule. Main thread only.

#include "racing/zel/src/particles/PtxBirthRule.h"

class vlSpawnRule : public swPtxBirthRule {
public:
    // The shared rule of that name with one more reference; null for a missing file.
    static vlSpawnRule* Get(const char* name);
    // Drops one reference; at zero the rule is deleted. Null is ignored.
    static void Release(vlSpawnRule* rule);
    // Rules alive (tests).
    static int LiveCount();

    void        AddFields(datParser& parser) override;
    const char* GetDirectory() const override { return "tune/effects"; }

    bool    m_inheritMatrix = true;   // spray from the prop's matrix, else upright at its start
    bool    m_sprayAfterBroken = false;
    bool    m_inheritCollisionVelocity = false;
    bool    m_bRecieveAmbientLighting = true;
    bool    m_bImpactStrengthAffectsSpawnRate = false;
    float   m_minForceToSpawn = 0.0f;
    bool    m_alwaysOn = false;
    float   m_emissive = 0.0f;
    Vector3 m_position{0.0f, 0.0f, 0.0f};   // in the prop's frame
    float   m_spewTimeLimit = 0.0f;   // seconds of spray after the break; 0: no limit
    float   m_emitRate = 1.0f;

private:
    vlSpawnRule() = default;
    ~vlSpawnRule() override = default;
};
