#pragma once
// One of a car model type's eleven breakable body panels: its intact and damaged models (medium
// and high detail), its place on the car, its health against hits and the physics body that lets
// a knocked-off panel fly through the level on its own (vlCarPanelInst, kind 8). The model type
// starts and stops the flight; a panel in flight sits in the current physics level until it is
// landed or destroyed. The panel holds one reference on its archetype and on each model. Main
// thread only.

#include <cstdint>

#include "racing/zel/src/phcore/Inst.h"
#include "racing/zel/src/phcore/bodies/Collider.h"
#include "racing/zel/src/phcore/bodies/RigidBody.h"
#include "racing/zel/src/phcore/bodies/SleepTracker.h"

class gfxModel;
class vlCarPanel;

// The physics side of a flying panel: its impacts throw sparks.
class vlCarPanelInst : public phInst {
public:
    static constexpr int kClassType = 8;

    explicit vlCarPanelInst(vlCarPanel& panel) : m_panel(panel) {}
    int  GetClassType() const override { return kClassType; }
    bool OnImpact(phImpactList& impacts, phInst* other) override;

private:
    vlCarPanel& m_panel;
};

class vlCarPanel {
public:
    // A new or repaired panel's health.
    static constexpr std::int32_t kStartHealth = 5000;

    struct Models {
        gfxModel* medium = nullptr;
        gfxModel* high = nullptr;
    };

    vlCarPanel();
    // Lands the panel when it flies; drops its models and archetype.
    ~vlCarPanel();
    vlCarPanel(const vlCarPanel&) = delete;
    vlCarPanel& operator=(const vlCarPanel&) = delete;

    // Takes a reference on the new archetype (null: none) and drops the one held.
    void         SetArchetype(phArchetype* archetype);
    phArchetype* Archetype() const { return m_archetype; }

    // Starts the flight from `start` with the velocity and spin given, in the current physics
    // level; a panel without archetype, already flying or without level stays.
    void Launch(const Matrix34& start, const Vector3& velocity, const Vector3& spin, const Vector3& turn,
                float sideTorque);
    // Takes a flying panel out of the level.
    void Land();
    bool Flying() const { return m_inst.levelIndex != phInst::kNoIndex; }
    // Where the flying panel is now.
    const Matrix34& FlightMatrix() const { return m_body.GetMatrix(); }
    const phRigidBody& Body() const { return m_body; }

    Models       models[2];   // by state: intact, damaged
    Matrix34     pivot;       // its place in the car's frame
    std::int32_t health = kStartHealth;

private:
    friend class vlCarPanelInst;

    vlCarPanelInst m_inst{*this};
    phCollider     m_collider;
    phRigidBody    m_body;
    phSleepTracker m_tracker;
    phArchetype*   m_archetype = nullptr;   // one reference
};
