/*
 * Hands out force fields from a fixed array and keeps each one in step with the physics level. A
 * slot is free while its bound is inactive, so there is no separate free list: GetActiveForceField
 * activates a bound, Update or DeactivateAll ends it, and both take the instance out through
 * Remove. The counts per slot let Resolve tell a current id from a stale one.
 */
#include "racing/vlrace/powerups/ForceFieldManager.h"

#include <memory>

#include "racing/zel/src/core/Output.h"
#include "racing/zel/src/phcore/level/Level.h"

namespace {

std::unique_ptr<vlForceFieldManager> g_manager;

// The field's matrix and bound centred on the position, its extents following.
void Place(vlForceField& field, const Vector3& position)
{
    Matrix34& matrix = field.OwnMatrix();
    matrix.Identity();
    matrix.d = position;
    field.Bound().SetPosition(position);
    field.Bound().CalculateExtents();
}

} // namespace

void vlForceFieldManager::CreateInstance() { g_manager = std::make_unique<vlForceFieldManager>(); }

void vlForceFieldManager::DestroyInstance() { g_manager.reset(); }

vlForceFieldManager* vlForceFieldManager::GetInstance() { return g_manager.get(); }

// The fields leave the level before the array is destroyed, so the level must still be current
// here if any are filed.
vlForceFieldManager::~vlForceFieldManager() { DeactivateAll(); }

vlForceField* vlForceFieldManager::GetActiveForceField(const Vector3& position, std::uint8_t flag, float force,
                                                       float fade, float minRadius, float maxRadius)
{
    vlForceField* field = nullptr;
    for (vlForceField& candidate : m_fields)
        if (!candidate.Bound().IsActive()) {
            field = &candidate;
            break;
        }
    if (!field)
        return nullptr;
    m_anyLive = true;
    field->flags = 0;
    Place(*field, position);
    phBoundForceField& bound = field->Bound();
    bound.SetForceCoef(force);
    const float low = minRadius > 0.0f ? minRadius : kMinRadius;
    const float high = maxRadius > 0.0f ? maxRadius : kMaxRadius;
    coreDisplayf("minRadius %f, maxRadius %f", static_cast<double>(low), static_cast<double>(high));
    bound.SetMinForceRadius(low);
    // Never the fade of the field's previous requester, and never a growing force.
    bound.SetFadeFactor(fade > 0.0f && fade <= 1.0f ? fade : 1.0f);
    bound.Start(low, high, kGrowth);   // the extents the level files it by
    phLevel* level = phLevel::GetCurrent();
    // Without a level the add is not tried. Either failure undoes Start and clears the index, so
    // the slot stays free for the next request.
    if (!level || level->AddFixedObject(field) == phLevel::kNone) {
        coreWarningf("vlForceFieldManager::GetActiveForceField couldn't add forcefield to physics level.");
        bound.Reset();
        field->levelIndex = phInst::kNoIndex;
        return nullptr;
    }
    bound.Activate(low);
    field->flag = flag;
    // Counted only once the field is really live; from here on the ids of the slot's earlier
    // hand-outs no longer match.
    ++m_handOuts[IndexOf(*field)];
    return field;
}

std::int32_t vlForceFieldManager::IdOf(const vlForceField& field) const
{
    // Slot 11 on its third hand-out gives 3 << 8 | 12 = 780.
    const int index = IndexOf(field);
    return static_cast<std::int32_t>(m_handOuts[index]) << 8 | (index + 1);
}

vlForceField* vlForceFieldManager::Resolve(std::int32_t id)
{
    // 780 unpacks to slot 11 and count 3; id 0 gives index -1 and is turned away before either
    // array is read.
    const int index = (id & 0xFF) - 1;
    if (index < 0 || index >= kFields || (id >> 8) != m_handOuts[index] || !m_fields[index].Bound().IsActive())
        return nullptr;
    return &m_fields[index];
}

void vlForceFieldManager::SetPosition(vlForceField& field, const Vector3& position)
{
    if (!field.Bound().IsActive())
        return;
    Place(field, position);
    if (phLevel* level = phLevel::GetCurrent(); level && field.levelIndex != phInst::kNoIndex)
        level->UpdateObjectLocation(field.levelIndex);
}

void vlForceFieldManager::Update()
{
    if (!m_anyLive)
        return;
    // Taken as idle until a field survives the loop, so the frame that ends the last field also
    // makes later calls return at once.
    m_anyLive = false;
    for (vlForceField& field : m_fields) {
        if (!field.Bound().IsActive())
            continue;
        if (field.Bound().Update()) {
            Remove(field);
            continue;
        }
        // The bound has just grown, so the level has to file it again by its new extents.
        if (phLevel* level = phLevel::GetCurrent(); level && field.levelIndex != phInst::kNoIndex)
            level->UpdateObjectLocation(field.levelIndex);
        m_anyLive = true;
    }
}

void vlForceFieldManager::DeactivateAll()
{
    for (vlForceField& field : m_fields) {
        field.Bound().Reset();
        Remove(field);
        field.flag = 1;
    }
    m_anyLive = false;
}

int vlForceFieldManager::LiveCount() const
{
    int count = 0;
    for (const vlForceField& field : m_fields)
        count += field.Bound().IsActive() ? 1 : 0;
    return count;
}

void vlForceFieldManager::Remove(vlForceField& field)
{
    // Makes the call harmless for slots that are not filed, which DeactivateAll relies on.
    if (field.levelIndex == phInst::kNoIndex)
        return;
    if (phLevel* level = phLevel::GetCurrent())
        level->DeleteObject(field.levelIndex);
    field.levelIndex = phInst::kNoIndex;
}
