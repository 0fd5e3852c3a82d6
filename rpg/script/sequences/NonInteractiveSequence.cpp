/*
 * Keeps at most one cut scene, held as a dynamic value of the saved-game data, and answers the
 * static queries by looking that value up on each call. The begin action puts a clone of its
 * options there and the end action removes it. FastForward loops over game updates while a
 * file-wide flag is set. The end action, run from inside one of those updates, clears the flag
 * through FinishFastForward, which is how the loop learns that the scene is over.
 */
#include "rpg/script/sequences/NonInteractiveSequence.h"

#include "rpg/core/properties/references/EmbeddedObjectProperty.h"
#include "rpg/core/properties/references/ObjectPointerProperty.h"
#include "rpg/core/properties/values/BoolProperty.h"
#include "rpg/core/shell/AppShell.h"
#include "rpg/core/shell/GameBase.h"
#include "rpg/graphics2d/Frame.h"
#include "rpg/models/sequences/SequenceList.h"
#include "rpg/script/ScriptReports.h"
#include "rpg/world/saves/SaveGameData.h"

namespace {

// Null until RegisterProperties has run, so a function that dereferences it first calls
// GetStaticClassInfo.
const CObjectPointerProperty* g_pActiveProperty = nullptr;
// Kept apart from the scene object, because the scene may be deleted during an update while
// FastForward still has to read the flag.
bool                          g_bFastForwarding = false;

void SendToGame(CMessage&& message)
{
    if (CGameBase* game = GetGame()) game->HandleMessage(message);
}

void ReportDebug(const char* text)
{
    if (CGameBase* game = GetGame()) game->ReportDebugText(text);
}

}  // namespace

// ---- CNonInteractiveSequence --------------------------------------------------------------------

IMPLEMENT_CLASS_INFO(CNonInteractiveSequence, CObject, 0.0f)

void CNonInteractiveSequence::RegisterProperties(CClassInfo& info)
{
    using C = CNonInteractiveSequence;
    auto* pause = new CBoolProperty("Pause Characters", MemberOffset(&C::m_bPauseCharacters), 1, 1, true, nullptr);
    pause->SetHelpText("Only characters with a category of \"NonInteractiveSequence Actor\" will be able to move.  All "
                       "other characters will stop for the duration of the NIS");
    info.AddProperty(pause);
    info.AddProperty(new CBoolProperty("Disable Player Controls", MemberOffset(&C::m_bDisablePlayerControls), 1, 1,
                                       true, nullptr));
    info.AddProperty(new CBoolProperty("Debug/Can Fast Forward", MemberOffset(&C::m_bCanFastForward), 1, 1, true,
                                       nullptr));
    // Offset 0 names no member here: the property is not added to info but serves as the key of a
    // dynamic value on CSaveGameData.
    auto* active = new CObjectPointerProperty("Active NIS", 0, sizeof(CObject*), 1, &info, nullptr, nullptr);
    active->AddAsDynamicProperty(CSaveGameData::GetStaticClassInfo(), 0);
    g_pActiveProperty = active;
}

CNonInteractiveSequence* CNonInteractiveSequence::GetActive()
{
    // Called for its effect only: g_pActiveProperty must be set before it is dereferenced below.
    GetStaticClassInfo();
    const CSaveGameData* data = CSaveGameData::GetInstance();
    auto* slot = data ? static_cast<CObject**>(data->GetDynamicValue(*g_pActiveProperty)) : nullptr;
    return slot ? static_cast<CNonInteractiveSequence*>(*slot) : nullptr;
}

bool CNonInteractiveSequence::IsPlaying() { return GetActive() != nullptr; }

void CNonInteractiveSequence::DrawPlayingIndicator(CFrameInterface& frame)
{
    CSequenceList& sequences = GetSequenceList();
    static const std::uint32_t index = sequences.FindOrReport("Noninteractive Sequence Playing", 0);
    const CSequence* indicator = sequences.GetAt(index);
    // An indicator without a frame 0 draws nothing.
    if (CFrame* image = indicator ? indicator->GetFrame(0) : nullptr)
        frame.BlitAt(image, 0, 0, indicator->GetBlitType());
}

bool CNonInteractiveSequence::AreCharactersPaused()
{
    const CNonInteractiveSequence* active = GetActive();
    return active && active->m_bPauseCharacters;
}

bool CNonInteractiveSequence::ArePlayerControlsDisabled()
{
    const CNonInteractiveSequence* active = GetActive();
    return active && active->m_bDisablePlayerControls;
}

bool CNonInteractiveSequence::IsFastForwarding() { return g_bFastForwarding; }

// Takes ownership on every path: without saved-game data the sequence is deleted here, so the
// caller must not use it after a failed store. It must not be the sequence already active, which
// is deleted before the new one is stored.
void CNonInteractiveSequence::SetActive(CNonInteractiveSequence* sequence)
{
    GetStaticClassInfo();
    CSaveGameData* data = CSaveGameData::GetInstance();
    if (!data) {
        delete sequence;
        return;
    }
    // Removing the value deletes the sequence it holds.
    data->RemoveDynamicValue(*g_pActiveProperty);
    if (!sequence) return;
    // Overrides the value copied from the options, so SetCanFastForward(false) has an effect only
    // after the scene has been stored.
    sequence->m_bCanFastForward = 1;
    *static_cast<CObject**>(data->GetOrCreateDynamicValue(*g_pActiveProperty)) = sequence;
}

void CNonInteractiveSequence::SetCanFastForward(bool can)
{
    if (CNonInteractiveSequence* active = GetActive()) active->m_bCanFastForward = can ? 1 : 0;
}

void CNonInteractiveSequence::FastForward()
{
    // Used only before the first update, since an update may end the scene and delete it.
    const CNonInteractiveSequence* active = GetActive();
    CGameBase*                     game = GetGame();
    if (!active || !active->m_bCanFastForward || !game) return;
    // Sent before the flag is set, so a handler of this message still sees IsFastForwarding()
    // return false.
    SendToGame(CNonInteractiveSequenceFastForwardBeginingMessage());
    g_bFastForwarding = true;
    // With a maximum frame time of 1/6 second, 300 / (1/6) gives 1800 steps; adding 0.5 keeps a
    // quotient such as 1799.9999 from being cut to 1799.
    const float step = game->GetMaxFrameTime();
    // Counted in whole steps, so that float sums cannot add or lose an update.
    const auto steps = static_cast<std::uint32_t>(kFastForwardLimit / step + 0.5f);
    for (std::uint32_t i = 0; i < steps && g_bFastForwarding; ++i) {
        // The window stays responsive through up to 1,800 updates that draw nothing.
        PumpMessages();
        game->Update(step);
    }
    // A cleared flag means FinishFastForward has already sent the finished message; going on would
    // send it twice.
    if (!g_bFastForwarding) return;
    ReportScriptMessage("Could not find end of NIS while fast forwarding");
    FinishFastForward();
    SetActive(nullptr);
}

// Leaves the scene itself in place; callers follow it with SetActive(nullptr). The flag is still
// set while the message is handled.
void CNonInteractiveSequence::FinishFastForward()
{
    SendToGame(CNonInteractiveSequenceFastForwardFinishedMessage());
    g_bFastForwarding = false;
}

// ---- the actions --------------------------------------------------------------------------------

IMPLEMENT_CLASS_INFO(CBeginNonInteractiveSequenceAction, CAction, 0.0f)

void CBeginNonInteractiveSequenceAction::RegisterProperties(CClassInfo& info)
{
    info.SetCategory("Action/Script/Non-interactive Sequence");
    info.AddProperty(new CEmbeddedObjectProperty("Options", MemberOffset(&CBeginNonInteractiveSequenceAction::m_Options),
                                                 sizeof(CNonInteractiveSequence), 1,
                                                 CNonInteractiveSequence::GetStaticClassInfo()));
}

bool CBeginNonInteractiveSequenceAction::Execute(CMap*, CLayerPart*, CAI*, CLayerPart*)
{
    if (CNonInteractiveSequence::IsPlaying()) {
        ReportDebug("Attempting to start NonInteractiveSequence when one is already playing");
        return false;
    }
    // The clone belongs to the saved-game data from here on, so later changes to m_Options don't
    // reach the running scene.
    CNonInteractiveSequence::SetActive(static_cast<CNonInteractiveSequence*>(m_Options.Clone(0, 0)));
    return true;
}

IMPLEMENT_CLASS_INFO(CEndNonInteractiveSequenceAction, CAction, 0.0f)

void CEndNonInteractiveSequenceAction::RegisterProperties(CClassInfo& info)
{
    info.SetCategory("Action/Script/Non-interactive Sequence");
}

bool CEndNonInteractiveSequenceAction::Execute(CMap*, CLayerPart*, CAI*, CLayerPart*)
{
    if (!CNonInteractiveSequence::IsPlaying()) {
        ReportDebug("Attempting to end NonInteractiveSequence when there isn't one playing");
        // Ending nothing counts as success, whereas a refused begin returns false.
        return true;
    }
    // SetActive doesn't touch the flag, so without this call a fast forward would run on to its
    // limit after the scene had gone.
    if (CNonInteractiveSequence::IsFastForwarding()) CNonInteractiveSequence::FinishFastForward();
    CNonInteractiveSequence::SetActive(nullptr);
    return true;
}
