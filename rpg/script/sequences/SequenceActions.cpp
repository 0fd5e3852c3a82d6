/*
 * Implements script actions that change what entities show or run. Each Execute passes its target
 * name and the class of entity it wants to ExecuteOnTargets, and ExecuteOnTarget holds the work
 * for a single target, returning false when that target doesn't suit. Playing an animation is the
 * involved case: it clears the entity's behavior stack, may hold one of its AIs aside, and appends
 * behaviors in reverse order of running. The other actions make one change or test and keep no
 * state between targets.
 */
#include "rpg/script/sequences/SequenceActions.h"

#include "rpg/ai/base/LayerPartAI.h"
#include "rpg/ai/base/proxies/TemporaryTaskAI.h"
#include "rpg/core/arrays/EnumNameTable.h"
#include "rpg/core/maths/R250Random.h"
#include "rpg/core/properties/references/ClassReferenceProperty.h"
#include "rpg/core/properties/references/ListItemRefProperty.h"
#include "rpg/core/properties/references/ObjectPointerProperty.h"
#include "rpg/core/properties/values/BoolProperty.h"
#include "rpg/core/properties/values/FloatProperty.h"
#include "rpg/core/properties/values/StringProperty.h"
#include "rpg/core/text/TextRoutines.h"
#include "rpg/models/Model.h"
#include "rpg/script/ScriptReports.h"
#include "rpg/script/parts/MessageActions.h"
#include "rpg/script/targets/TargetNameProperty.h"
#include "rpg/world/behaviors/EntityBehaviorExecuteAction.h"
#include "rpg/world/behaviors/EntityBehaviorPlaySequenceOnce.h"
#include "rpg/world/entities/animated/EntityAnimated.h"

#include <strings.h>

#include <vector>

namespace {

constexpr const char* kManipulation = "Action/LayerPart Manipulation";
constexpr float       kDeadFraction = 0.999f;  // a death sequence is shown at its end

CTargetNameProperty* NewTargetProperty(const char* name, std::uint32_t offset)
{
    return new CTargetNameProperty(name, offset, sizeof(CStr), 1, "", nullptr);
}

CStringProperty* NewTextProperty(const char* name, std::uint32_t offset, const char* defaultText = "")
{
    return new CStringProperty(name, offset, sizeof(CStr), 1, defaultText, nullptr);
}

// Ignores case but needs the whole word: "Dead" and "DEAD" match, "dead2" does not. A null name is
// not dead.
bool IsDead(const char* name) { return name && strcasecmp(name, "dead") == 0; }

// The texts are what "When Done" is chosen by, so the default given in RegisterProperties must
// match one of them exactly. The row of nulls ends the table.
constexpr SEnumNameRow kWhenDoneRows[] = {
    {CPlayAnimationAction::kStopOnLastFrame, "Stop on last frame", nullptr},
    {CPlayAnimationAction::kReturnToFirstFrame, "Return to First Frame", nullptr},
    {CPlayAnimationAction::kPreviousSequence, "Previous Sequence", nullptr},
    {CPlayAnimationAction::kSetSequence, "Set Sequence", nullptr},
    {0, nullptr, nullptr},
};

CEnumNameTable& WhenDoneNames()
{
    // Built on first use and kept for the rest of the run, since the property is given its
    // address.
    static CEnumNameTable names(kWhenDoneRows);
    return names;
}

// A random member of the numbered set, or the name itself when the set is empty (or the draw
// falls on the model's first sequence, which the set's answer cannot tell from none).
CStr PickFromSet(const CModel& model, const CStr& base)
{
    std::vector<std::uint32_t> members;
    model.CollectNumberedSequences(base.GetCString(), members, true);
    if (members.empty()) return base;
    // The draw picks a place in members, not a sequence number: with members {4, 5, 6}, a draw of
    // 1 gives sequence 5, whose name is returned.
    const std::uint32_t index = members[g_SecondRandom.Random(static_cast<std::uint32_t>(members.size()))];
    return index == 0 ? base : CStr(model.GetSequenceName(index));
}

}  // namespace

// ---- playing a sequence once ------------------------------------------------------------------

IMPLEMENT_CLASS_INFO(CPlayAnimationAction, CAction, 2.0f)

void CPlayAnimationAction::RegisterProperties(CClassInfo& info)
{
    using C = CPlayAnimationAction;
    info.SetCategory(kManipulation);
    info.AddProperty(NewTextProperty("Animation", MemberOffset(&C::m_Animation)));
    info.AddProperty(new CBoolProperty("Random From Sequencial Set", MemberOffset(&C::m_bRandomFromSet), 1, 1, false,
                                       nullptr));
    info.AddProperty(NewTargetProperty("Target Name", MemberOffset(&C::m_TargetName)));
    auto* whenDone = new CVirtualArrayItemProperty("When Done", MemberOffset(&C::m_nWhenDone), 4, 1, &WhenDoneNames(),
                                                   "Stop on last frame", nullptr);
    whenDone->SetTolerant(true);
    info.AddProperty(whenDone);
    // Read only when "When Done" is "Set Sequence"; the other choices work out their own closing
    // sequence.
    info.AddProperty(NewTextProperty("End Sequence Name", MemberOffset(&C::m_EndSequenceName), "Idle"));
    info.AddProperty(new CFloatProperty("Delay Between Targets", "Seconds", MemberOffset(&C::m_fDelayBetweenTargets), 4,
                                        1, 0.0f, nullptr, 0.0f, 100000000.0f));
    info.AddProperty(new CBoolProperty("Play In Reverse", MemberOffset(&C::m_bPlayInReverse), 1, 1, false, nullptr));
    // The default, the monster brain, is found by name when an action is made (see the task AI).
    info.AddProperty(new CClassReferenceProperty("AI To Interrupt", MemberOffset(&C::m_pAIToInterrupt),
                                                 sizeof(CClassInfo*), 1, CLayerPartAI::GetStaticClassInfo(), nullptr));
}

bool CPlayAnimationAction::Execute(CMap* map, CLayerPart* triggerPart, CAI* triggerAI, CLayerPart* instigator)
{
    // The one action here that passes a delay between targets; the others pass 0.
    return ExecuteOnTargets(map, m_TargetName, triggerPart, triggerAI, instigator, m_fDelayBetweenTargets,
                            CEntityAnimated::GetStaticClassInfo());
}

// The checks that can refuse a target come before the stack is cleared, so a refused entity goes
// on with what it was doing. After that the finishing message, if needed, is appended first and
// the sequence last, because the behavior appended last runs first.
bool CPlayAnimationAction::ExecuteOnTarget(CLayerPart*, CAI*, CLayerPart*, CLayerPart* target)
{
    CEntityAnimated* entity = AsAnimatedEntity(target);
    if (!entity) return false;
    // An entity still held by an earlier interruption is refused only when this action would
    // interrupt an AI too. With no AI to interrupt, the check is skipped and the animation
    // replaces the entity's behaviors regardless.
    if (m_pAIToInterrupt && entity->FindAI(CTemporaryTaskAI::GetStaticClassInfo(), false)) return false;
    CEntityBehaviorStack& stack = entity->GetBehaviorStack();
    stack.ClearAndSetPriority(*entity, 1);
    // An entity that has no AI of this class still plays the sequence, with nothing held aside and
    // no finishing message.
    if (m_pAIToInterrupt && entity->FindAI(m_pAIToInterrupt, false)) {
        // The task is given the same text that the action below sends. Both must use
        // kFinishedMessage, or the task would not recognise the end of the sequence and the AI
        // would stay held.
        CTemporaryTaskAI::Install(entity, nullptr, false, m_pAIToInterrupt, kFinishedMessage);
        auto* finished = new CSendMessageAction;
        finished->ResetToDefaults();
        // Names the entity that runs the behavior, so the message comes back to the entity that
        // was interrupted.
        finished->m_TargetName = "$Trigger";
        finished->m_Message = kFinishedMessage;
        auto* run = new CEntityBehaviorExecuteAction;
        run->ResetToDefaults();
        run->SetAction(finished);
        stack.Append(run);  // below the sequence: it runs once the sequence has played
    }
    const float speed = m_bPlayInReverse ? -1.0f : 1.0f;
    const CModel* model = entity->GetModel();
    // Without a model there is no set to draw from, so the animation name is used as it stands.
    const CStr sequence = m_bRandomFromSet && model ? PickFromSet(*model, m_Animation) : m_Animation;
    // Read before the new sequence is started, because "Previous Sequence" needs the name shown
    // until now.
    const char* current = entity->GetCurrentSequenceName();
    CStr shownAfter;
    float frameAfter = 0.0f;
    // Chooses the sequence and frame left showing afterwards: frame -1 asks for the end and 0 for
    // the start. Playing "Open" with "Stop on last frame" leaves "Open" at -1. "Set Sequence" with
    // "Idle" gives "Idle" at 0, but with "Dead" gives -1, so that a corpse doesn't show the start
    // of its fall.
    switch (m_nWhenDone) {
        case kStopOnLastFrame: shownAfter = sequence; frameAfter = -1.0f; break;
        case kReturnToFirstFrame: shownAfter = sequence; break;
        // A null name becomes an empty text.
        case kPreviousSequence: shownAfter = current ? current : ""; break;
        case kSetSequence: shownAfter = m_EndSequenceName; frameAfter = IsDead(m_EndSequenceName.GetCString()) ? -1.0f : 0.0f; break;
        default: return true;
    }
    // When no behavior can be created, nothing goes above the finishing message, so an interrupted
    // AI is released without waiting for a sequence. The action still returns true.
    if (auto* play = CEntityBehaviorPlaySequenceOnce::Create(entity, sequence.GetCString(), speed,
                                                             shownAfter.GetCString(), frameAfter))
        stack.Append(play);
    return true;
}

// ---- the sequence shown -----------------------------------------------------------------------

IMPLEMENT_CLASS_INFO(CSetCurSequenceAction, CAction, 1.0f)

void CSetCurSequenceAction::RegisterProperties(CClassInfo& info)
{
    using C = CSetCurSequenceAction;
    info.SetCategory(kManipulation);
    auto* sequence = NewTextProperty("Sequence", MemberOffset(&C::m_Sequence));
    // Changes only the name displayed; the property itself is still called "Sequence".
    sequence->SetDisplayName("Animation");
    info.AddProperty(sequence);
    info.AddProperty(NewTargetProperty("Target Name", MemberOffset(&C::m_TargetName)));
}

bool CSetCurSequenceAction::Execute(CMap* map, CLayerPart* triggerPart, CAI* triggerAI, CLayerPart* instigator)
{
    return ExecuteOnTargets(map, m_TargetName, triggerPart, triggerAI, instigator, 0.0f,
                            CEntityAnimated::GetStaticClassInfo());
}

// An empty name fails silently, while a name the entity cannot switch to is reported along with
// the target and the trigger.
bool CSetCurSequenceAction::ExecuteOnTarget(CLayerPart* triggerPart, CAI* triggerAI, CLayerPart*, CLayerPart* target)
{
    CEntityAnimated* entity = AsAnimatedEntity(target);
    if (!entity || m_Sequence.IsEmpty()) return false;
    if (!entity->SetSequence(m_Sequence.GetCString())) {
        CStr text;
        text.Format("Unable to set the curSequence to %s", m_Sequence.GetCString());
        ReportTargetError(text.GetCString(), m_TargetName.GetCString(), entity, triggerPart, triggerAI, this, true);
        return false;
    }
    // Must follow SetSequence, since the fraction applies to the sequence now shown. It puts a
    // dead entity at the end of its fall instead of playing it again.
    if (IsDead(m_Sequence.GetCString())) entity->SetFrameFraction(kDeadFraction);
    return true;
}

IMPLEMENT_CLASS_INFO(CCheckCurSequenceAction, CAction, 1.0f)

void CCheckCurSequenceAction::RegisterProperties(CClassInfo& info)
{
    using C = CCheckCurSequenceAction;
    info.SetCategory(kManipulation);
    info.AddProperty(NewTargetProperty("Target Name", MemberOffset(&C::m_TargetName)));
    info.AddProperty(NewTextProperty("Animation", MemberOffset(&C::m_Animation)));
}

bool CCheckCurSequenceAction::Execute(CMap* map, CLayerPart* triggerPart, CAI* triggerAI, CLayerPart* instigator)
{
    return ExecuteOnTargets(map, m_TargetName, triggerPart, triggerAI, instigator, 0.0f,
                            CEntityAnimated::GetStaticClassInfo());
}

// Changes nothing; the result is the answer to the test. A target that is not animated, one that
// shows no sequence, and an empty "Animation" all give false.
bool CCheckCurSequenceAction::ExecuteOnTarget(CLayerPart*, CAI*, CLayerPart*, CLayerPart* target)
{
    const CEntityAnimated* entity = AsAnimatedEntity(target);
    const char* shown = entity ? entity->GetCurrentSequenceName() : nullptr;
    return shown && m_Animation.IsNotEmpty() && StrCompareLoose(shown, m_Animation.GetCString()) == 0;
}

// ---- script actions and creators --------------------------------------------------------------

IMPLEMENT_CLASS_INFO(CSetDamagedScriptActionAction, CAction, 1.0f)

void CSetDamagedScriptActionAction::RegisterProperties(CClassInfo& info)
{
    using C = CSetDamagedScriptActionAction;
    info.SetCategory(kManipulation);
    // Lets the class be found under this name as well.
    info.AddAlias("CSetDamagedActionAction");
    info.AddProperty(new CObjectPointerProperty("New Damaged Action", MemberOffset(&C::m_pNewAction), sizeof(CAction*),
                                                1, CAction::GetStaticClassInfo(), nullptr, nullptr));
    info.AddProperty(NewTargetProperty("Target Name", MemberOffset(&C::m_TargetName)));
}

bool CSetDamagedScriptActionAction::Execute(CMap* map, CLayerPart* triggerPart, CAI* triggerAI, CLayerPart* instigator)
{
    return ExecuteOnTargets(map, m_TargetName, triggerPart, triggerAI, instigator, 0.0f,
                            CEntityDestructable::GetStaticClassInfo());
}

bool CSetDamagedScriptActionAction::ExecuteOnTarget(CLayerPart*, CAI*, CLayerPart*, CLayerPart* target)
{
    auto* entity = dynamic_cast<CEntityDestructable*>(target);
    if (!entity) return false;
    // Each target gets its own clone, so one action can serve several entities while keeping its
    // m_pNewAction. Leaving the property empty passes null, which clears the entity's action.
    entity->SetDamagedScriptAction(m_pNewAction ? static_cast<CAction*>(m_pNewAction->Clone(0, 0)) : nullptr);
    return true;
}

IMPLEMENT_CLASS_INFO(CSetDestroyedScriptActionAction, CAction, 1.0f)

void CSetDestroyedScriptActionAction::RegisterProperties(CClassInfo& info)
{
    using C = CSetDestroyedScriptActionAction;
    info.SetCategory(kManipulation);
    // A second name for the class, like the alias of the damaged action.
    info.AddAlias("CSetDestroyedActionAction");
    info.AddProperty(new CObjectPointerProperty("New Destroyed Action", MemberOffset(&C::m_pNewAction),
                                                sizeof(CAction*), 1, CAction::GetStaticClassInfo(), nullptr, nullptr));
    info.AddProperty(NewTargetProperty("Target Name", MemberOffset(&C::m_TargetName)));
}

bool CSetDestroyedScriptActionAction::Execute(CMap* map, CLayerPart* triggerPart, CAI* triggerAI, CLayerPart* instigator)
{
    return ExecuteOnTargets(map, m_TargetName, triggerPart, triggerAI, instigator, 0.0f,
                            CEntityDestructable::GetStaticClassInfo());
}

bool CSetDestroyedScriptActionAction::ExecuteOnTarget(CLayerPart*, CAI*, CLayerPart*, CLayerPart* target)
{
    auto* entity = dynamic_cast<CEntityDestructable*>(target);
    if (!entity) return false;
    // Cloned per target for the same reason as the damaged action; null again clears what the
    // entity had.
    entity->SetDestroyedScriptAction(m_pNewAction ? static_cast<CAction*>(m_pNewAction->Clone(0, 0)) : nullptr);
    return true;
}

IMPLEMENT_CLASS_INFO(CSetCreatorAction, CAction, 1.0f)

void CSetCreatorAction::RegisterProperties(CClassInfo& info)
{
    using C = CSetCreatorAction;
    info.SetCategory(kManipulation);
    info.AddProperty(NewTargetProperty("Target Name", MemberOffset(&C::m_TargetName)));
    info.AddProperty(NewTargetProperty("Creator Name", MemberOffset(&C::m_CreatorName)));
}

bool CSetCreatorAction::Execute(CMap* map, CLayerPart* triggerPart, CAI* triggerAI, CLayerPart* instigator)
{
    return ExecuteOnTargets(map, m_TargetName, triggerPart, triggerAI, instigator, 0.0f,
                            CEntityDestructable::GetStaticClassInfo());
}

// Looks the creator up anew for each target, in that target's own map, so targets on different
// maps may get different creators.
bool CSetCreatorAction::ExecuteOnTarget(CLayerPart* triggerPart, CAI* triggerAI, CLayerPart* instigator,
                                        CLayerPart* target)
{
    // No cast is needed, as the secondary target is set through CLayerPart itself.
    if (!target) return false;
    // The creator is stored as the part's secondary target. The lookup result is passed on
    // unchecked, and the action returns true whatever was found.
    target->SetSecondaryTarget(FindSingleTarget(target->GetMap(), m_CreatorName, triggerPart, instigator, triggerAI, this,
                                                true, nullptr, nullptr));
    return true;
}
