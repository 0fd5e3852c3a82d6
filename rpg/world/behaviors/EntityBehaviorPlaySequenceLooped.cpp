/*
 * Moves the entity's frame on by the sequence's own rate on each update and wraps or reflects it
 * at the ends. The state lives in the loop flags: Begin and "Start Animation" set playing and
 * clear stopping, "Stop Animation" only asks for a stop, and Update carries that out at an end of
 * the loop. Ping pong works by flipping the backwards flag, so the direction of play is remembered
 * from one update to the next. Update returns false when it has nothing to play or has stopped.
 */
#include "rpg/world/behaviors/EntityBehaviorPlaySequenceLooped.h"

#include "rpg/core/properties/values/BoolProperty.h"
#include "rpg/core/properties/values/StringProperty.h"
#include "rpg/core/shell/messages/Messages.h"
#include "rpg/models/Model.h"
#include "rpg/models/sequences/RotationSequence.h"
#include "rpg/world/behaviors/SequencePlayback.h"
#include "rpg/world/entities/animated/EntityAnimated.h"

#include <cmath>

IMPLEMENT_CLASS_INFO(CEntityBehaviorPlaySequenceLooped, CEntityBehavior, 2.0f)

void CEntityBehaviorPlaySequenceLooped::RegisterProperties(CClassInfo& info)
{
    using C = CEntityBehaviorPlaySequenceLooped;
    const struct {
        const char*   name;
        std::uint32_t bit;
        std::uint32_t description;
    } flags[] = {
        {"Debug/Playing", LoopFlags::kPlaying, 3},
        {"Playing Backwards", LoopFlags::kPlayingBackwards, 1},
        {"Ping Pong", LoopFlags::kPingPong, 1},
        {"Debug/Stoping", LoopFlags::kStopping, 3},
        {"Synchronize", LoopFlags::kSynchronize, 1},
    };
    // Of these flags only "Debug/Playing" is on by default, so a player reset to defaults is ready
    // to run.
    for (const auto& flag : flags)
        info.AddProperty(new CBitFlagProperty(flag.name, MemberOffset(&C::m_nLoopFlags), 4, flag.description, flag.bit,
                                              flag.bit == LoopFlags::kPlaying, nullptr));
    info.AddProperty(new CStringProperty("Sequence", MemberOffset(&C::m_Sequence), sizeof(CStr), 1, "", nullptr));
}

CEntityBehaviorPlaySequenceLooped* CEntityBehaviorPlaySequenceLooped::Create(CEntityAnimated* entity,
                                                                             const char* sequence)
{
    const CModel* model = entity ? entity->GetModel() : nullptr;
    // A null entity gives a null model, so this one test covers a missing entity, model, name and
    // sequence.
    if (!sequence || !model || model->FindSequenceIndex(sequence) < 0) return nullptr;
    auto* behavior = new CEntityBehaviorPlaySequenceLooped;
    behavior->ResetToDefaults();
    behavior->m_nFlags |= kCreated;
    behavior->m_Sequence = sequence;
    return behavior;
}

bool CEntityBehaviorPlaySequenceLooped::HandleMessage(CObject*, CMessage* message)
{
    if (!message) return false;
    if (message->IsType("Start Animation")) {
        // Clearing the stop request also cancels a stop that has not yet taken effect. The frame
        // is not touched, so play goes on from where the entity stands.
        SetLoopFlag(LoopFlags::kStopping, false);
        SetLoopFlag(LoopFlags::kPlaying, true);
        return true;
    }
    if (message->IsType("Stop Animation")) {
        // Playing stays set, so that Update can carry the sequence on to its end.
        SetLoopFlag(LoopFlags::kStopping, true);
        return true;
    }
    return false;
}

void CEntityBehaviorPlaySequenceLooped::SetSequenceName(const char* name)
{
    if (name && m_Sequence.Compare(name) != 0) m_Sequence = name;
}

bool CEntityBehaviorPlaySequenceLooped::Begin(CEntityAnimated* entity)
{
    MarkStacked();
    // With no name the entity keeps its present sequence and frame, and Update plays that one; the
    // loop flags stay as they were.
    if (m_Sequence.IsEmpty()) return true;
    entity->SetSequence(m_Sequence.GetCString());
    entity->SetCurFrame(0.0f);
    SetLoopFlag(LoopFlags::kStopping, false);
    SetLoopFlag(LoopFlags::kPlaying, true);
    return true;
}

bool CEntityBehaviorPlaySequenceLooped::Update(float timeStep, CEntityAnimated* entity)
{
    // Written as a negated comparison so that a NaN step ends the update too, along with zero and
    // negative ones.
    if (!HasLoopFlag(LoopFlags::kPlaying) || !(timeStep > 0.0f)) return false;
    CRotationSequence* sequence = PrepareCurrentSequence(*entity);
    if (!sequence) return false;
    entity->RemoveFlags(LayerPartFlags::kStationary);
    const float previous = entity->GetCurFrame();
    const auto  count    = static_cast<float>(sequence->GetFramesPerRotation());
    const float rate     = sequence->GetFramesPerSecond();
    // Clears both flags, so later updates return at once until play is started again. The entity
    // keeps the frame of the update before, since SetCurFrame is not reached.
    auto stop = [&] {
        SetLoopFlag(LoopFlags::kPlaying, false);
        SetLoopFlag(LoopFlags::kStopping, false);
        return false;
    };
    float position;
    if (HasLoopFlag(LoopFlags::kSynchronize)) {
        // The frame comes from the clock and not from the previous position, so players with the
        // same rate and frame count stay in step whenever they began.
        position = static_cast<float>(GetAutoAnimationFrame(rate, sequence->GetFramesPerRotation(), 0));
        sequence->FireTriggersForward(previous, position, entity);
    } else if (HasLoopFlag(LoopFlags::kPlayingBackwards)) {
        position = previous - rate * timeStep;
        // Triggers get the raw position, before it is wrapped or reflected below.
        sequence->FireTriggersBackward(previous, position, entity);
        if (position < 0.0f) {
            if (HasLoopFlag(LoopFlags::kStopping)) return stop();
            if (HasLoopFlag(LoopFlags::kPingPong)) {
                // From 0.5 a move of 2 frames gives -1.5. Ping pong reflects this to 1.5 and turns
                // forwards; a plain loop of 8 frames goes on at 6.5.
                position = -position;
                SetLoopFlag(LoopFlags::kPlayingBackwards, false);
            } else {
                position += count;
            }
        }
    } else {
        position = previous + rate * timeStep;
        sequence->FireTriggersForward(previous, position, entity);
        if (position >= count) {
            if (HasLoopFlag(LoopFlags::kStopping)) return stop();
            // In a loop of 8 frames, 7.5 plus 1 gives 8.5, which wraps to 0.5; ping pong turns
            // that into 7.5 and plays backwards from there.
            position -= count;
            if (HasLoopFlag(LoopFlags::kPingPong)) {
                position = count - position;
                SetLoopFlag(LoopFlags::kPlayingBackwards, true);
            }
        }
    }
    // One wrap is not enough for a step longer than the loop: with 8 frames, position 20 becomes
    // 12, still out of range, and play restarts at 0. A NaN position or a sequence without frames
    // ends up here as well.
    if (!(position >= 0.0f && position < count)) position = 0.0f;
    entity->SetCurFrame(position);
    return true;
}
