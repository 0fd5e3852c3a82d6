/*
 * Takes over the entity's animation for one pass through a sequence. Begin saves the stationary
 * flag and the play ratio, sets the ratio to 0 and starts at the end that suits the speed's sign;
 * Update then moves the frame itself until it reaches the other end and calls Finish. Finish shows
 * the done sequence and queues the after action, while the play ratio comes back only in Release.
 * Release must therefore follow a successful Begin, or the entity keeps a ratio of 0 and gets no
 * done message.
 */
#include "rpg/world/behaviors/EntityBehaviorPlaySequenceOnce.h"

#include "rpg/core/properties/references/ObjectPointerProperty.h"
#include "rpg/core/properties/values/BoolProperty.h"
#include "rpg/core/properties/values/FloatProperty.h"
#include "rpg/core/properties/values/StringProperty.h"
#include "rpg/core/shell/messages/Messages.h"
#include "rpg/models/Model.h"
#include "rpg/models/sequences/RotationSequence.h"
#include "rpg/script/Action.h"
#include "rpg/script/ActionQueue.h"
#include "rpg/world/behaviors/SequencePlayback.h"
#include "rpg/world/entities/animated/EntityAnimated.h"
#include "rpg/world/map/Layer.h"

#include <algorithm>
#include <cmath>

IMPLEMENT_CLASS_INFO(CEntityBehaviorPlaySequenceOnce, CEntityBehaviorSetRotationSequence, 4.0f)

void CEntityBehaviorPlaySequenceOnce::RegisterProperties(CClassInfo& info)
{
    using C = CEntityBehaviorPlaySequenceOnce;
    info.AddProperty(
        new CFloatProperty("Speed To Play", MemberOffset(&C::m_fSpeedToPlay), 4, 1, 1.0f, nullptr, -100.0f, 100.0f));
    info.AddProperty(new CStringProperty("Done Sequence", MemberOffset(&C::m_DoneSequence), sizeof(CStr), 1, "Idle",
                                         nullptr));
    info.AddProperty(new CFloatProperty("Done Frame", MemberOffset(&C::m_fDoneFrame), 4, 1, 0.0f, nullptr, 0.0f, 0.0f));
    info.AddProperty(new CBoolProperty("Was Stationary", MemberOffset(&C::m_bWasStationary), 1, 3, false, nullptr));
    info.AddProperty(
        new CFloatProperty("Old Play Ratio", MemberOffset(&C::m_fOldPlayRatio), 4, 3, 0.0f, nullptr, 0.0f, 0.0f));
    info.AddProperty(
        new CBoolProperty("Move With Sequence", MemberOffset(&C::m_bMoveWithSequence), 1, 1, false, nullptr));
    info.AddProperty(new CObjectPointerProperty("After Action", MemberOffset(&C::m_pAfterAction), sizeof(CObject*), 1,
                                                CAction::GetStaticClassInfo(), nullptr, nullptr));
    info.AddProperty(new CFloatProperty("Debug/Cur Speed To Play", MemberOffset(&C::m_fCurSpeedToPlay), 4, 3, 1.0f,
                                        nullptr, -100.0f, 100.0f));
}

std::uint32_t CEntityBehaviorPlaySequenceOnce::DoneMessageTypeId()
{
    // The type is registered on the first call only; later calls return the same id.
    static const std::uint32_t id = RegisterMessageType("CPlayOnceAnimationDoneMessage");
    return id;
}

CEntityBehaviorPlaySequenceOnce* CEntityBehaviorPlaySequenceOnce::Create(CEntityAnimated* entity,
                                                                         const char* sequence, float speed,
                                                                         const char* doneSequence, float doneFrame)
{
    const CModel* model = entity ? entity->GetModel() : nullptr;
    // Nothing is allocated until the entity, its model and the sequence are known to exist, so a
    // null result leaves nothing to free.
    if (!sequence || !model || model->FindSequenceIndex(sequence) < 0) return nullptr;
    auto* behavior = new CEntityBehaviorPlaySequenceOnce;
    behavior->ResetToDefaults();
    behavior->m_nFlags |= kCreated;
    behavior->m_Sequence     = sequence;
    behavior->m_fSpeedToPlay = speed;
    behavior->m_DoneSequence = doneSequence;
    behavior->m_fDoneFrame   = doneFrame;
    return behavior;
}

void CEntityBehaviorPlaySequenceOnce::SetAfterAction(CAction* action)
{
    // Without this test, passing the action already held would delete it and keep a dangling
    // pointer.
    if (action == m_pAfterAction) return;
    delete m_pAfterAction;
    m_pAfterAction = action;
}

bool CEntityBehaviorPlaySequenceOnce::Begin(CEntityAnimated* entity)
{
    MarkStacked();
    // Has to be read before the next line removes the flag; both the failure path below and Finish
    // rely on it to put the flag back.
    m_bWasStationary = entity->HasFlags(LayerPartFlags::kStationary) ? 1 : 0;
    entity->RemoveFlags(LayerPartFlags::kStationary);
    if (!ModelHasSequence(*entity)) {
        // Nothing was played: the entity is left as it was.
        if (m_bWasStationary) entity->AddFlags(LayerPartFlags::kStationary);
        // m_bDriving has not been set at this point, so for a new behaviour Release neither
        // changes the play ratio nor sends the done message.
        return false;
    }
    entity->SetSequence(m_Sequence.GetCString());
    entity->SetFrameIndex(0);
    // Play runs on a copy, because Finish sets it to 0; the configured speed stays intact for
    // another Begin.
    m_fCurSpeedToPlay = m_fSpeedToPlay;
    if (CRotationSequence* sequence = entity->GetCurrentSequence()) {
        const auto frames = static_cast<float>(sequence->GetFramesPerRotation());
        if (m_fSpeedToPlay >= 0.0f) {
            // From before the first frame, so that the first frame's actions run.
            sequence->FireTriggersForward(-1.0f, 0.0f, entity);
        } else {
            // Backward play starts just inside the end: with 8 frames at 7.99, which still belongs
            // to the last frame, where 8 would already be past it.
            entity->SetCurFrame(frames - 0.01f);
            sequence->FireTriggersBackward(frames + 1.0f, frames, entity);
        }
    }
    // The direction is saved as the sign, so a ratio of 1.5 played backwards is kept as -1.5. This
    // must happen before the ratio is set to 0 on the next line.
    m_fOldPlayRatio = entity->IsPlayingBackwards() ? -entity->GetPlayRatio() : entity->GetPlayRatio();
    entity->SetPlayRatio(0.0f);
    // Set last, once there is a saved ratio for Release to give back.
    m_bDriving = true;
    return true;
}

bool CEntityBehaviorPlaySequenceOnce::Update(float timeStep, CEntityAnimated* entity)
{
    const float speed = m_fCurSpeedToPlay;
    // A speed of 0 skips the lookup and leaves the sequence null, which leads into the early
    // finish below.
    CRotationSequence* sequence = speed != 0.0f ? PrepareCurrentSequence(*entity) : nullptr;
    const float rate = sequence ? sequence->GetFramesPerSecond() : 0.0f;
    // No sequence, no speed, or a rate that would never reach the end: done at once.
    if (!sequence || !(rate > 0.0f) || !std::isfinite(rate * speed * timeStep)) {
        // Passing false leaves the shown sequence and frame alone, but the after action is still
        // queued.
        Finish(*entity, false, entity->GetCurFrame(), 0.0f);
        return false;
    }
    const auto  frames   = static_cast<float>(sequence->GetFramesPerRotation());
    const float previous = entity->GetCurFrame();
    // At 10 frames per second, speed 2 and a step of 0.1 seconds the frame moves by 2, from 3 to
    // 5; at speed -2 it goes from 3 to 1.
    float       position = previous + rate * speed * timeStep;
    bool        reachedEnd = false;
    if (speed > 0.0f) {
        // The position is held inside the sequence before triggers and travel use it, so neither
        // sees a frame past the end: with 8 frames, 8.4 becomes 7.99.
        if (position >= frames) position = frames - 0.01f, reachedEnd = true;
        sequence->FireTriggersForward(previous, position, entity);
    } else {
        if (position <= 0.0f) position = 0.0f, reachedEnd = true;
        sequence->FireTriggersBackward(previous, position, entity);
    }
    // Done before Finish, while the entity still shows the sequence the travel belongs to; Finish
    // may switch it to the done sequence.
    if (m_bMoveWithSequence) AddSequenceTravel(*entity, previous, position, speed > 0.0f);
    if (!reachedEnd) {
        entity->SetCurFrame(position);
        return true;
    }
    Finish(*entity, true, position, frames);
    return false;
}

void CEntityBehaviorPlaySequenceOnce::Finish(CEntityAnimated& entity, bool reachedEnd, float position, float frames)
{
    if (reachedEnd) {
        m_fCurSpeedToPlay = 0.0f;
        // With no done sequence the entity stays on the end position of the one just played, and
        // the done frame is ignored.
        float frame = position;
        if (!m_DoneSequence.IsEmpty()) {
            entity.SetSequence(m_DoneSequence.GetCString());
            frame = m_fDoneFrame == -1.0f ? frames - 0.01f : std::min(m_fDoneFrame, frames);
        }
        entity.SetCurFrame(frame);
        if (m_bWasStationary) entity.AddFlags(LayerPartFlags::kStationary);
    }
    // The queue gets a clone, because this behaviour owns the original and deletes it when
    // SetAfterAction replaces it. Nothing is queued for an entity without a map or when the clone
    // is null.
    if (CLayer* map = entity.GetMap(); map && m_pAfterAction)
        if (auto* copy = static_cast<CAction*>(m_pAfterAction->Clone(0, 0)))
            map->GetActionQueue().AddAction(0.0f, nullptr, &entity, nullptr, nullptr, copy);
}

void CEntityBehaviorPlaySequenceOnce::Release(CEntityAnimated* entity)
{
    if (entity && m_bDriving) {
        // The ratio is restored before the message goes out, so whatever the entity does in
        // response starts from its own ratio and can change it without being overwritten here.
        entity->SetPlayRatio(m_fOldPlayRatio);
        // The message lives on the stack and is gone when this block ends, so a handler must not
        // keep its address.
        CMessage done(DoneMessageTypeId());
        entity->HandleMessage(&done);
    }
    CEntityBehavior::Release(entity);
}
