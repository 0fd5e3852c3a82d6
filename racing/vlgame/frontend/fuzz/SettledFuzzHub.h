#pragma once
// A front end built once for a fuzz target's process and brought back, after each input, to
// where it settled: the hub is built (Init), passed frames until no transition or request is
// pending, and its stack of screens and its selections noted. After an input, Settle puts the
// selections back and passes frames, asking for the screens that lead back, until the hub is
// there again and the target's own condition holds; should that not happen within a bounded
// number of frames, the hub is built anew. Building the front end is most of what a hub target
// costs, so an input then pays only for what it does.
//
// The target passes its own parts: work of each frame besides the hub's (a storage or a lobby
// update), a nudge before each settling frame (an answer to a question left open), its part of
// being settled, and what to do once the hub is built (note what it resets from). Every frame
// is one fixed step of the clock. Main thread only; the hub lives until the process ends.

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

#include "racing/vlgame/frontend/fuzz/HubFuzzSupport.h"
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

// A nudge for settling: a question the memory-card popup left open is cancelled.
inline void FuzzCancelOpenMemcardQuestion(vlFeHUB& hub)
{
    auto* popup = dynamic_cast<vlFeMemCard*>(hub.GetScreen(eMemcardPopup));
    if (!popup || popup->GetSteps().empty() || popup->GetSteps().back() != eStepAwaitAnswer)
        return;
    uiRef<vlFeMsgBoxResult> cancel = new vlFeMsgBoxResult;
    cancel->value = vlFeMemCard::kCancel;
    popup->HandleEvent(popup->GetSaveSelectBox(), vlFeMsgBox::kClosed, cancel.Get());
}

struct SettledFuzzHubParts {
    float                               frameTime = 1.0f / 30.0f;
    bool                                draw = false;   // whether a frame draws the hub too
    std::function<void()>               frame;     // before the hub's update, each frame
    std::function<void(vlFeHUB&)>       nudge;     // before each settling frame
    std::function<bool(const vlFeHUB&)> settled;   // the target's part of being settled
    std::function<void(vlFeHUB&)>       built;     // once the hub has settled after a build
};

class SettledFuzzHub {
public:
    // Frames a hub is given to settle, a second each: the transitions an input leaves queued
    // take as few frames as they can, and a minute is past every fade and least time of a
    // popup; what an input stretches beyond that ends in a new build.
    static constexpr int   kSettleFrames = 60;
    static constexpr float kSettleFrameTime = 1.0f;

    explicit SettledFuzzHub(SettledFuzzHubParts parts) : m_parts(std::move(parts))
    {
        vlFeHUB::FirstBuild() = false;
        HubFuzzKeepPictures();
        Build();
    }

    vlFeHUB& Hub() { return *m_hub; }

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

    // Puts the selections back as the build left them and passes frames, backing out of the
    // screens an input opened (or into those it left), until the hub is back where it settled;
    // builds it again when that does not happen. These frames are drawn: the screens' slides
    // end as they are drawn.
    void Settle()
    {
        m_selections.Restore(*m_hub);
        datClock::SetFixedFrameTime(kSettleFrameTime);
        for (int frame = 0; frame < kSettleFrames && !IsSettled(); ++frame) {
            if (m_parts.nudge)
                m_parts.nudge(*m_hub);
            StepTowardsSettledStack();
            RunFrame(true);
        }
        datClock::SetFixedFrameTime(m_parts.frameTime);
        if (!IsSettled())
            Build();
    }

    // Builds the hub anew and lets it settle.
    void Build()
    {
        m_hub.reset();
        ResetClock();
        m_hub = std::make_unique<vlFeHUB>();
        m_hub->Init();
        for (int frame = 0; frame < kSettleFrames && !IsQuiet(); ++frame)
            RunFrame(true);
        m_settledStack = m_hub->GetStack();
        m_selections.Note(*m_hub);
        HubFuzzKeepPictures();
        if (m_parts.built)
            m_parts.built(*m_hub);
    }

private:
    // One request towards the settled stack, once the hub has done with the last.
    void StepTowardsSettledStack()
    {
        const std::vector<std::int32_t>& stack = m_hub->GetStack();
        if (!IsQuiet() || stack == m_settledStack)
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

    SettledFuzzHubParts       m_parts;
    std::unique_ptr<vlFeHUB>  m_hub;
    std::vector<std::int32_t> m_settledStack;
    FuzzHubSelections         m_selections;
};
