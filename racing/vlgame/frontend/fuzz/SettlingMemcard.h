#pragma once
// How a settling fuzz hub sees the memory-card popup's operation through: the hub is not backed
// out while the popup runs one (backing out of the popup leaves its operation waiting for the
// popup for good), and each settling frame moves an operation on that cannot go on by itself.
// A question left open is cancelled. An operation waiting for its popup to be shown fails as a
// storage failure would when the hub cannot show the popup: it is not the current screen and
// either the hub has no transition or request left (its request was taken and the popup backed
// out, or the ring was full), or the save-game screen's fade-out holds the hub's transition
// (that fade ends only once the popup is idle, and the popup's request waits behind it). The
// failed operation then leaves the popup as any failed one does.

#include <cstdint>
#include <vector>

#include "racing/vlgame/frontend/hub/FeMsgBox.h"
#include "racing/vlgame/frontend/hub/FrontEndHub.h"
#include "racing/vlgame/frontend/title/FeMemCard.h"
#include "racing/vlgame/frontend/title/FeSavegameSelect.h"
#include "racing/zel/src/ui/Ref.h"

// The storage's generic failure code.
constexpr int kFuzzStorageFailure = -9;

inline vlFeMemCard* FuzzMemcardPopup(const vlFeHUB& hub) { return dynamic_cast<vlFeMemCard*>(hub.GetScreen(eMemcardPopup)); }

// Whether the popup runs an operation that has not yet asked to leave the popup: once it waits
// only for the popup to be left, backing out is what it waits for.
inline bool FuzzMemcardHoldsPopup(const vlFeHUB& hub)
{
    const vlFeMemCard* popup = FuzzMemcardPopup(hub);
    return popup && popup->IsBusy() && !(popup->GetSteps().size() == 1 && popup->GetSteps().back() == eStepLeft);
}

// Whether the save-game screen fades out, as the current screen or the one below it, while the
// hub's transition waits for it.
inline bool FuzzSavegameFadeOutHoldsTransition(const vlFeHUB& hub)
{
    const std::vector<std::int32_t>& stack = hub.GetStack();
    const auto* select = dynamic_cast<const vlFeSavegameSelect*>(hub.GetScreen(eSavegameSelect));
    const bool  near = stack.back() == eSavegameSelect || (stack.size() >= 2 && stack[stack.size() - 2] == eSavegameSelect);
    return hub.IsTransitionRunning() && near && select && select->GetFadeMode() == vlFeSavegameSelect::kFadeOut;
}

inline bool FuzzMemcardStranded(const vlFeHUB& hub, const vlFeMemCard& popup)
{
    const std::vector<std::int32_t>& steps = popup.GetSteps();
    if (steps.empty() || (steps.back() != eStepShow && steps.back() != eStepShown) || hub.IsScreenCurrent(eMemcardPopup))
        return false;
    const bool quiet = !hub.IsTransitionRunning() && hub.PendingRequests() == 0;
    return quiet || FuzzSavegameFadeOutHoldsTransition(hub);
}

// Before a settling frame: an open question cancelled, a stranded operation failed.
inline void FuzzMoveMemcardOperationOn(vlFeHUB& hub)
{
    vlFeMemCard* popup = FuzzMemcardPopup(hub);
    if (!popup || popup->GetSteps().empty())
        return;
    if (popup->GetSteps().back() == eStepAwaitAnswer) {
        uiRef<vlFeMsgBoxResult> cancel = new vlFeMsgBoxResult;
        cancel->value = vlFeMemCard::kCancel;
        popup->HandleEvent(popup->GetSaveSelectBox(), vlFeMsgBox::kClosed, cancel.Get());
    } else if (FuzzMemcardStranded(hub, *popup)) {
        popup->OnStorageResult(kFuzzStorageFailure);
    }
}
