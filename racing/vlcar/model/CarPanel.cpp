/*
 * Flies a knocked-off body panel as a physics object of its own. Launch prepares the archetype,
 * instance, collider and body, then adds the collider to the current level; Land removes it again.
 * The instance's level index records which of the two states the panel is in.
 */
#include "racing/vlcar/model/CarPanel.h"

#include "racing/vleffects/impacts/Sparks.h"
#include "racing/zel/src/gfx/model/Model.h"
#include "racing/zel/src/phcore/Archetype.h"
#include "racing/zel/src/phcore/level/Level.h"

namespace {

// A flying panel is pulled down harder than other bodies, and meets neither cars nor other
// panels (include flag 2).
constexpr float         kFlightGravity = 2.0f;
constexpr std::uint32_t kCarCollisionFlag = 2;
// Sparks of a flying panel land nowhere.
constexpr float kNoGround = -100000.0f;

bool Finite(const Matrix34& m) { return m.a.IsFinite() && m.b.IsFinite() && m.c.IsFinite() && m.d.IsFinite(); }

} // namespace

bool vlCarPanelInst::OnImpact(phImpactList& impacts, phInst* /*other*/)
{
    vlSparks::ImpactSparks(impacts, this, m_panel.m_body.GetVelocity(), m_panel.m_body.GetMatrix(), kNoGround,
                           this);
    return false;
}

vlCarPanel::vlCarPanel()
{
    pivot.Identity();
    m_tracker.Init(&m_body);
}

vlCarPanel::~vlCarPanel()
{
    // Landing comes first: the level was given a pointer to the collider, a member that dies with
    // the panel.
    Land();
    for (Models& state : models) {
        gfxModel::Release(state.medium);
        gfxModel::Release(state.high);
    }
    m_inst.SetArchetype(nullptr);
    SetArchetype(nullptr);
}

void vlCarPanel::SetArchetype(phArchetype* archetype)
{
    // Adding before releasing keeps the archetype alive when the same one is set again.
    if (archetype)
        archetype->AddRef();
    if (m_archetype)
        m_archetype->Release(true);
    m_archetype = archetype;
}

void vlCarPanel::Launch(const Matrix34& start, const Vector3& velocity, const Vector3& spin, const Vector3& turn,
                        float sideTorque)
{
    phLevel* level = phLevel::GetCurrent();
    // A second launch in flight would overwrite the level index that Land needs to remove the
    // object.
    if (!m_archetype || Flying() || !level || !Finite(start) || !velocity.IsFinite())
        return;
    // Both settings are written to the archetype itself, and Land does not undo them.
    m_archetype->SetGravityFactor(kFlightGravity);
    m_archetype->SetIncludeFlag(kCarCollisionFlag, false);
    m_inst.OwnMatrix() = start;
    m_inst.SetArchetype(m_archetype);
    m_collider.Init(&m_inst, &m_body, &m_tracker);
    m_collider.SetMassFromArchetype();
    m_body.SetVelocity(velocity);
    m_body.SetAngularVelocity(spin);
    m_body.AddAngularImpulse(spin);
    m_body.Rotate(turn);
    m_body.AddSideAxisTorque(sideTorque);
    // From here Flying() is true.
    m_inst.levelIndex = level->AddActiveObject(&m_collider, false);
}

void vlCarPanel::Land()
{
    if (!Flying())
        return;
    if (phLevel* level = phLevel::GetCurrent())
        level->DeleteObject(m_inst.levelIndex);
    // Cleared even when there is no current level, so the panel can be launched again.
    m_inst.levelIndex = phInst::kNoIndex;
}
