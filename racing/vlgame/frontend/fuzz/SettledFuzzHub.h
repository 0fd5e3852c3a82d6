#pragma once
// A front end built once for a fuzz target's process and brought back, after each input, to
// where it settled: the hub is built (Init), passed frames until no transition or request is
// pending, and its stack of screens and its selections noted. After an input, Settle puts the
// selections back and passes frames, asking for the screens that lead back, until the hub is
// there again and the target's own condition holds; the memory-card popup's operation is seen
// through first (SettlingMemcard.h). Should that not happen within a bounded number of frames,
// the hub is built anew. Building the front end is most of what a hub target costs, so an input
// then pays only for what it does.
//
// The target passes its own parts: work of each frame besides the hub's (a storage or a lobby
// update), its part of being settled, and what to do once the hub is built (note what it resets
// from). Every frame is one fixed step of the clock. Main thread only; the hub lives until the
// process ends.

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

#include "racing/vlgame/config/Config.h"
#include "racing/vlgame/frontend/fuzz/HubFuzzSupport.h"
#include "racing/vlgame/frontend/fuzz/SettlingMemcard.h"
#include "racing/vlgame/frontend/hub/FeMsgBox.h"
#include "racing/vlgame/frontend/hub/FrontEndHub.h"
#include "racing/vlgame/frontend/hub/Selections.h"
#include "racing/vlgame/frontend/title/FeMemCard.h"
#include "racing/vlgame/frontend/widgets/Colors.h"
#include "racing/vlgame/frontend/widgets/Decorations.h"
#include "racing/vlgame/game/Clock.h"

// The hub's selection variables as they stood when noted, put back on request.
class FuzzHubSelections {
public:
    void Note(const vlFeHUB& hub)
    {
        for (int i = 0; i < kFeSelectionCount; ++i)
            m_values[i] = hub.Selection(i);
    }
    void Restore(vlFeHUB& hub) const
    {
        for (int i = 0; i < kFeSelectionCount; ++i)
            hub.SetSelection(i, m_values[i]);
    }

private:
    std::int32_t m_values[kFeSelectionCount] = {};
};

struct SettledFuzzHubParts {
    float                               frameTime = 1.0f / 30.0f;
    bool                                draw = false;   // whether a frame draws the hub too
    std::function<void()>               frame;     // before the hub's update, each frame
    std::function<bool(const vlFeHUB&)> settled;   // the target's part of being settled
    std::function<void(vlFeHUB&)>       built;     // once the hub has settled after a build
};

class SettledFuzzHub {
public:
    // Frames a hub is given to settle, four seconds each: a frame is past every fade, slide and
    // least time of a popup, so that each screen an input stacked up takes the two or three
    // frames of its transition and its way back. Settling costs some hundredth of a build a
    // frame; an input that needs more frames than a build would cost ends in a new build.
    static constexpr int   kSettleFrames = 150;
    static constexpr float kSettleFrameTime = 4.0f;

    explicit SettledFuzzHub(SettledFuzzHubParts parts)
        : m_parts(std::move(parts)), m_config(VLCONFIG), m_saved(vlFeHUB::SavedNetworkSelections())
    {
        vlFeHUB::FirstBuild() = false;
        HubFuzzKeepPictures();
        Build();
    }

    vlFeHUB& Hub() { return *m_hub; }

    // The configuration and the kept network choices as the first build saw them; every build
    // starts from them, since a hub reads its selections from them and notes those for the
    // inputs that follow.
    void RestoreConfiguration() const
    {
        VLCONFIG = m_config;
        vlFeHUB::SavedNetworkSelections() = m_saved;
    }

    // The clock back to its start at the fixed step, so that every input runs on the same
    // times; the colours' message mode and the flare end the fades they timed on the old clock
    // where those were going.
    void ResetClock() const
    {
        datClock::Reset();
        datClock::SetFixedFrameTime(m_parts.frameTime);
        if (!m_hub)
            return;
        if (vlFeColors* colors = m_hub->GetColors()) {
            const bool on = colors->GetMessageCount() > 0;
            colors->SetMessageMode(!on, false);
            colors->SetMessageMode(on, false);
        }
        if (vlFeFlare* flare = m_hub->GetFlare()) {
            if (flare->GetVisibility() > 0.5f)
                flare->Show(true);
            else
                flare->Hide(true);
        }
    }

    // A frame of the target's own parts and the hub, drawn when the target draws it or when
    // `draw` asks.
    void RunFrame(bool draw = false)
    {
        if (m_parts.frame)
            m_parts.frame();
        datClock::Update();
        m_hub->Update();
        if (draw || m_parts.draw)
            m_hub->Draw();
    }

    // Settling frames until the hub has no transition or request left.
    void SettleTransitions()
    {
        datClock::SetFixedFrameTime(kSettleFrameTime);
        for (int frame = 0; frame < kSettleFrames && !IsQuiet(); ++frame)
            RunSettlingFrame();
        datClock::SetFixedFrameTime(m_parts.frameTime);
    }

    // Puts the selections back as the build left them and passes settling frames, backing out
    // of the screens an input opened (or into those it left), until the hub is back where it
    // settled; builds it again when that does not happen.
    void Settle()
    {
        m_selections.Restore(*m_hub);
        datClock::SetFixedFrameTime(kSettleFrameTime);
        for (int frame = 0; frame < kSettleFrames && !IsSettled(); ++frame) {
            FuzzMoveMemcardOperationOn(*m_hub);
            StepTowardsSettledStack();
            RunSettlingFrame();
        }
        if (IsSettled())
            m_hub->Draw();
        datClock::SetFixedFrameTime(m_parts.frameTime);
        if (!IsSettled())
            Build();
        ReleaseStrayDimming();
    }

    // Builds the hub anew and lets it settle.
    void Build()
    {
        m_hub.reset();
        RestoreConfiguration();
        ResetClock();
        m_hub = std::make_unique<vlFeHUB>();
        m_hub->Init();
        for (int frame = 0; frame < kSettleFrames && !IsQuiet(); ++frame)
            RunFrame(true);
        m_settledStack = m_hub->GetStack();
        m_settledDimming = m_hub->GetColors() ? m_hub->GetColors()->GetMessageCount() : 0;
        m_selections.Note(*m_hub);
        HubFuzzKeepPictures();
        if (m_parts.built)
            m_parts.built(*m_hub);
    }

private:
    // A frame of settling, drawn while a transition runs: the screens' slides that hold it end
    // as they are drawn, and drawing the other frames, most of what a settling frame would
    // cost, moves nothing on. The last frame of a settle is drawn too (Settle).
    void RunSettlingFrame()
    {
        RunFrame();
        if (m_hub->IsTransitionRunning() && !m_parts.draw)
            m_hub->Draw();
    }

    // The colours count the requests to dim the screen behind a message; an input that left a
    // screen without its message closed (the hub's requests go where a player's keys cannot)
    // leaves one standing, and the next input would start dimmed.
    void ReleaseStrayDimming()
    {
        if (vlFeColors* colors = m_hub->GetColors())
            while (colors->GetMessageCount() > m_settledDimming)
                colors->SetMessageMode(false, false);
    }

    // One request towards the settled stack, once the hub has done with the last.
    void StepTowardsSettledStack()
    {
        const std::vector<std::int32_t>& stack = m_hub->GetStack();
        if (!IsQuiet() || stack == m_settledStack || FuzzMemcardHoldsPopup(*m_hub))
            return;
        if (stack.size() > m_settledStack.size() || !std::equal(stack.begin(), stack.end(), m_settledStack.begin()))
            m_hub->RequestBack();
        else
            m_hub->RequestScreen(m_settledStack[stack.size()]);
    }

    bool IsQuiet() const { return !m_hub->IsTransitionRunning() && m_hub->PendingRequests() == 0; }

    bool IsSettled() const
    {
        return IsQuiet() && m_hub->GetStack() == m_settledStack && (!m_parts.settled || m_parts.settled(*m_hub));
    }

    SettledFuzzHubParts              m_parts;
    const vlConfig                   m_config;
    const vlFeSavedNetworkSelections m_saved;
    std::unique_ptr<vlFeHUB>  m_hub;
    std::vector<std::int32_t> m_settledStack;
    int                       m_settledDimming = 0;
    FuzzHubSelections         m_selections;
};
