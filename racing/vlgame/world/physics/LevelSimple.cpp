/*
 * Adds three things to the engine's level: rain on the ground surfaces, pooled bodies for props
 * that break loose, and a lending pool of hinge joints. The rain works by repeating one walk:
 * SaveSurfaces, MakeSurfacesWet and RestoreSurfaces each run WalkSurfaces and pair a surface with
 * its copy by ordinal alone. The fixed lists and bounds must therefore stay the same from saving
 * to restoring, and saving has to come before wetting.
 */
#include "racing/vlgame/world/physics/LevelSimple.h"

#include "racing/vlgame/world/props/Banger.h"
#include "racing/vlgame/world/props/PropColliderPool.h"
#include "racing/zel/src/core/Output.h"
#include "racing/zel/src/phbound/Bound.h"
#include "racing/zel/src/phbound/culled/BoundOTGrid.h"
#include "racing/zel/src/phbound/culled/BoundPolytree.h"
#include "racing/zel/src/phcore/Archetype.h"
#include "racing/zel/src/phcore/Inst.h"
#include "racing/zel/src/phcore/materials/Surface.h"
#include "racing/zel/src/phcore/materials/SurfaceMgr.h"

namespace {

constexpr float        kWetFriction = 0.7f;
constexpr float        kWetDrag = 0.005f;
constexpr std::int16_t kKeptParticles = 6;
constexpr int          kSurfaceKind = 2;
constexpr int          kFirstWalkedRoom = 2;

// Every material of the bound from index 0 while visit answers true; false once it stopped.
template <class Visit>
bool VisitMaterials(const phBound& bound, Visit& visit)
{
    for (int i = 0; i < bound.GetNumMaterials(); ++i) {
        // A null material is passed over without using up an ordinal.
        if (phMaterialBase* material = bound.GetMaterial(i); material && !visit(*material))
            return false;
    }
    return true;
}

} // namespace

void vlMakeSurfaceWet(phSurface& surface)
{
    if (surface.sndFx != 0)
        return;
    // Drag changes only together with friction: 0.9 becomes 0.7 with drag 0.005, while a surface
    // at 0.5 keeps both its values.
    if (surface.Friction() > kWetFriction) {
        surface.SetFriction(kWetFriction);
        surface.drag = kWetDrag;
    }
    if (surface.ptxIndex[0] != kKeptParticles)
        surface.ptxIndex[0] = surface.ptxIndex[1] = -1;
}

vlLevelSimple::vlLevelSimple() = default;

phCollider* vlLevelSimple::BreakStatic(std::uint16_t staticRecord)
{
    phInst* instance = GetStaticInst(staticRecord);
    if (!instance || (instance->flags & vlBanger::kBorrowsPoolSet) == 0)
        return phLevelSimple::BreakStatic(staticRecord);
    vlPoolCollider* collider = vlPropColliderPool::Instance().Acquire();
    const phArchetype* archetype = instance->GetArchetype();
    phRigidBody* body = collider->GetRigidBody();
    // The set may have served another prop, so mass and motion are overwritten before the collider
    // takes the new instance.
    body->SetMassProperties(archetype->GetMass(), archetype->GetInvMass(), *archetype->GetAngInertia(),
                            *archetype->GetInvAngInertia());
    body->ResetMotion();
    collider->SetInstance(instance);
    collider->Reset();
    // The static record goes out before the moving object comes in, so the prop is not in the
    // level twice.
    DisableStatic(staticRecord);
    if (AddActiveObject(collider, false) == kNone)
        return nullptr;
    return collider;
}
vlLevelSimple::~vlLevelSimple()
{
    // The joints go before the level, which must not keep records of them.
    for (int i = 0; i < kHinges; ++i)
        ReturnHinge(i);
}

int vlLevelSimple::TakeHinge()
{
    for (int i = 0; i < kHinges; ++i) {
        if (!m_hingeLent[i]) {
            m_hingeLent[i] = true;
            return i;
        }
    }
    // Hinge does not check its index, so a caller must test for -1 before using the result.
    return -1;
}

void vlLevelSimple::ReturnHinge(int index)
{
    if (index < 0 || index >= kHinges || !m_hingeLent[index])
        return;
    phCollider& collider = m_hinges[index].Collider();
    // A joint can be lent without being in the level, so it is deleted only when it has a record
    // there.
    if (collider.levelIndex != kNone)
        DeleteObject(collider.levelIndex);
    collider.levelIndex = kNone;
    m_hinges[index].Detach();
    m_hingeLent[index] = false;
}

int vlLevelSimple::HingesInUse() const
{
    int lent = 0;
    for (const bool inUse : m_hingeLent)
        lent += inUse ? 1 : 0;
    return lent;
}

template <class Visit>
void vlLevelSimple::WalkSurfaces(Visit visit)
{
    int  ordinal = 0;
    // Ordinals count visits, not distinct surfaces: one reached twice gets two numbers and two
    // copies, which agree as long as both were taken dry.
    auto next = [&](phMaterialBase& material) { return visit(material, ordinal++); };
    if (phMaterialBase* fallback = phSurfaceMgr::GetDefaultSurface(); fallback && !next(*fallback))
        return;
    for (int room = kFirstWalkedRoom; room < NumRooms(); ++room) {
        for (std::uint16_t record = ListHead(room, kListFixed); record != 0xFFFF;
             record = NextInList(kListFixed, record)) {
            const phInst*      instance = m_fixed[record].instance;
            const phArchetype* archetype = instance ? instance->GetArchetype() : nullptr;
            phBound*           bound = archetype ? archetype->GetBound() : nullptr;
            if (!bound)
                continue;
            // Cells of a grid are walked whatever the archetype's flags; the prop flag is tested
            // only for other bounds.
            if (bound->GetKind() == phBound::kOTGrid) {
                auto& grid = static_cast<phBoundOTGrid&>(*bound);
                for (int x = grid.GetMinX(); x <= grid.GetMaxX(); ++x)
                    for (int z = grid.GetMinZ(); z <= grid.GetMaxZ(); ++z)
                        if (const phBound* cell = grid.GetCellAt(x, z); cell && !VisitMaterials(*cell, next))
                            return;
            } else if (!(archetype->TypeFlags() & kFixedPropFlag) && !VisitMaterials(*bound, next)) {
                return;
            }
        }
    }
}

void vlLevelSimple::SaveSurfaces()
{
    m_saved = std::make_unique<phSurface[]>(kMaxSavedSurfaces);
    m_savedCount = 0;
    WalkSurfaces([this](phMaterialBase& material, int ordinal) {
        // Ordinals 0 to 499 are kept; ordinal 500 ends the walk with m_savedCount at 500, which is
        // where the other two walks stop as well.
        if (ordinal >= kMaxSavedSurfaces) {
            coreErrorf("vlLevelSimple::SaveSurfaces - more than %d surfaces, the rest stay dry", kMaxSavedSurfaces);
            return false;
        }
        m_saved[ordinal].CopyFrom(material);
        m_savedCount = ordinal + 1;
        return true;
    });
}

void vlLevelSimple::MakeSurfacesWet()
{
    WalkSurfaces([this](phMaterialBase& material, int ordinal) {
        // Before any save the count is 0, so the walk ends at its first surface and nothing gets
        // wet.
        if (ordinal >= m_savedCount)
            return false;
        // Only this kind may be cast to phSurface; other kinds stay as they are but still take an
        // ordinal, as they did in saving.
        if (material.Kind() == kSurfaceKind)
            vlMakeSurfaceWet(static_cast<phSurface&>(material));
        return true;
    });
}

void vlLevelSimple::RestoreSurfaces()
{
    WalkSurfaces([this](phMaterialBase& material, int ordinal) {
        if (ordinal >= m_savedCount)
            return false;
        material.CopyFrom(m_saved[ordinal]);
        return true;
    });
    // Freed only after the walk, which reads the copies; with the count at 0 a second restore
    // touches nothing.
    m_saved.reset();
    m_savedCount = 0;
}
