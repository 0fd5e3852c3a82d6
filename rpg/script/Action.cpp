/*
 * Implements what scripted actions share: the do-nothing defaults, the search for target parts by
 * text and the error reports. A derived action overrides Execute or ExecuteOnTarget, and its
 * Execute can pass a target text to the helpers here. These resolve the text into a temporary
 * list, then either return the single match or run ExecuteOnTarget on the matches, some of them
 * later through the map's action queue. Temporary lists are borrowed, and must be cleared and
 * released on every path.
 */
#include "rpg/script/Action.h"

#include "rpg/ai/base/LayerPartAI.h"
#include "rpg/core/objects/links/ObjectList.h"
#include "rpg/core/text/Str.h"
#include "rpg/script/ActionQueue.h"
#include "rpg/script/ScriptReports.h"
#include "rpg/script/targets/TargetText.h"
#include "rpg/world/map/Layer.h"
#include "rpg/world/parts/LayerPart.h"

IMPLEMENT_ABSTRACT_CLASS_INFO(CAction, CObject, 1.0f)

void CAction::RegisterProperties(CClassInfo& info) { info.SetCategory("Action/Miscellaneous"); }

bool CAction::Execute(CMap*, CLayerPart*, CAI*, CLayerPart*) { return false; }

void CAction::DrawDebug(CLayerPart*, CFrameInterface*) {}

bool CAction::ExecuteOnTarget(CLayerPart*, CAI*, CLayerPart*, CLayerPart*) { return false; }

bool CAction::ExecuteWithOwner(CMap* map, CLayerPart* triggerPart, CAI* triggerAI, CLayerPart* instigator, const char*)
{
    return Execute(map, triggerPart, triggerAI, instigator);
}

bool CAction::ExecuteFromOwner(CMap* map, CLayerPart* triggerPart, CAI* triggerAI, CLayerPart* instigator, CObject*,
                               void*)
{
    return Execute(map, triggerPart, triggerAI, instigator);
}

void CAction::ResolveTargetList(CMap* map, const char* target, CLayerPart* triggerPart, CLayerPart* instigator,
                                CObjectList& out)
{
    ResolveTargetText(map, target, triggerPart, instigator, out);
}

CLayerPart* CAction::FindSingleTarget(CMap* map, const CStr& target, CLayerPart* triggerPart, CLayerPart* instigator,
                                      CAI* triggerAI, CAction* action, bool reportErrors, CClassInfo* requiredClass,
                                      CClassInfo* requiredAIClass)
{
    return FindSingleTargetByText(map, target.GetCString(), triggerPart, instigator, triggerAI, action, reportErrors,
                                  requiredClass, requiredAIClass);
}

CLayerPart* CAction::FindSingleTargetByText(CMap* map, const char* target, CLayerPart* triggerPart,
                                            CLayerPart* instigator, CAI* triggerAI, CAction* action,
                                            bool reportErrors, CClassInfo* requiredClass, CClassInfo* requiredAIClass)
{
    // Binds the arguments that stay the same, so the failures below differ only in the message and
    // the part. It is silent when reportErrors is false.
    const auto report = [&](const char* message, CLayerPart* part) {
        ReportTargetError(message, target, part, triggerPart, triggerAI, action, reportErrors);
    };
    if (!target || !*target) {
        report("No LayerPart name specified for action", nullptr);
        return nullptr;
    }
    CObjectList* found = AcquireTempObjectList();
    ResolveTargetText(map, target, triggerPart, instigator, *found);
    const std::uint32_t count = found->GetCount();
    // The part is taken out before the list is cleared and handed back, which happens ahead of the
    // checks so that no early return can keep the list. Any count other than 1 leaves the part
    // null, and the two count checks below return before it is used.
    CLayerPart* part = count == 1 ? static_cast<CLayerPart*>((*found)[0]) : nullptr;
    found->Clear();
    ReleaseTempObjectList(found);

    if (count == 0) {
        // The "$" only suppresses the report; the caller still gets null.
        if (target[0] != '$') report("Could not find specified LayerPart", nullptr);
        return nullptr;
    }
    if (count > 1) {
        report("Multiple entities match name when only one is allowed", nullptr);
        return nullptr;
    }
    if (requiredClass && !part->IsKindOf(requiredClass)) {
        CStr message("Found a layerpart of the wrong type (class).  Found a ");
        message.Append(part->GetClassInfo()->GetShortName()).Append(" when expecting a ")
            .Append(requiredClass->GetShortName());
        report(message.GetCString(), part);
        return nullptr;
    }
    // Checked after the class, so a part that fails both tests is reported for its class alone.
    if (requiredAIClass && !part->FindAI(requiredAIClass, false)) {
        CStr message("The specified layer part does not have the required ");
        message.Append(requiredAIClass->GetShortName()).Append(" AI.");
        report(message.GetCString(), part);
        return nullptr;
    }
    return part;
}

bool CAction::ExecuteOnTargets(CMap* map, const CStr& target, CLayerPart* triggerPart, CAI* triggerAI,
                               CLayerPart* instigator, float delay, CClassInfo* classFilter)
{
    return ExecuteOnTargetsByText(map, target.GetCString(), triggerPart, triggerAI, instigator, delay, classFilter);
}

bool CAction::ExecuteOnTargetsByText(CMap* map, const char* target, CLayerPart* triggerPart, CAI* triggerAI,
                                     CLayerPart* instigator, float delay, CClassInfo* classFilter)
{
    if (!map || !target || !*target) return false;
    CObjectList* found = AcquireTempObjectList();
    ResolveTargetText(map, target, triggerPart, instigator, *found);
    // A target of the wrong class is skipped and reported; the others go on.
    const auto passesFilter = [&](CLayerPart* part) {
        if (!classFilter || part->IsKindOf(classFilter)) return true;
        CStr message;
        message.Format("Tried to use a target of type %s when %s or better is required.",
                       part->GetClassInfo()->GetShortName(), classFilter->GetShortName());
        ReportTargetError(message.GetCString(), target, part, triggerPart, nullptr, this, true);
        return false;
    };
    bool result = false;
    // Delays of 0.001 s or less, negative ones included, count as no delay, and all targets run
    // now.
    const bool staggered = delay > 0.001f;
    for (std::uint32_t i = 0; i < found->GetCount(); ++i) {
        auto* part = static_cast<CLayerPart*>((*found)[i]);
        if (!passesFilter(part)) continue;
        // The time slot belongs to the position in the list, and skipped targets keep theirs. With
        // a delay of 0.5 and three matches of which the second has the wrong class, the first runs
        // now and the third is queued at 2 * 0.5 = 1 s. If the first is skipped, nothing runs now
        // and the answer is false.
        if (staggered && i > 0) {
            // Each later target gets its own copy, which is passed to the queue and not touched
            // again here.
            auto* copy = static_cast<CAction*>(Clone(0, 0));
            map->GetActionQueue().AddAction(static_cast<float>(i) * delay, instigator, triggerPart, triggerAI, part,
                                            copy);
        } else {
            // Called before the results are combined, so a target that already answered true does
            // not stop the rest from running.
            const bool done = ExecuteOnTarget(triggerPart, triggerAI, instigator, part);
            result = staggered ? done : (result || done);
        }
    }
    found->Clear();
    ReleaseTempObjectList(found);
    return result;
}

void CAction::ReportTargetError(const char* message, const char* targetText, CLayerPart* targetPart,
                                CLayerPart* triggerPart, CAI* triggerAI, const CAction* action, bool enabled)
{
    if (!enabled) return;
    ReportScriptMessage(message);
    CStr details;
    // Leaves out the label together with a null or empty text. For the text "door" and a trigger
    // part named "lever", with nothing else given, the result is "Target Name:door  Trigger
    // name:lever".
    const auto add = [&](const char* label, const char* text) {
        if (text && *text) details.Append(label).Append(text);
    };
    add("Target Name:", targetText);
    if (targetPart) add("  Target name:", targetPart->GetName());
    if (triggerPart) add("  Trigger name:", triggerPart->GetName());
    if (triggerAI) add("  Trigger AI:", triggerAI->GetClassInfo()->GetShortName());
    if (action) add("  Action:", action->GetClassInfo()->GetShortName());
    if (!details.IsEmpty()) ReportScriptMessage(details.GetCString());
}
