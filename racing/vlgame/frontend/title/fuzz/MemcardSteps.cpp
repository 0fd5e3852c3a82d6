// The memory-card popup's step runner under every storage result code: each triple of bytes is
// one action (start an operation with or without the warning, a storage result of any code, an
// answer to the open message box, or time passing) followed by a frame of the storage and the
// hub. The storage runs with "nosave", so it succeeds at once and touches no file; the results
// given here stand for everything else it could report. The step stack stays bounded, an
// operation that ends leaves the popup idle, and the listener hears at most once per result.
// The hub is built once for the process and settled (SettledFuzzHub.h): an input changes only
// the popup's operation and the screens it requests, so after each input the last operation is
// cancelled and a few frames bring the hub back to the screens it settled on; should they not,
// the hub is built again, and every input starts from the same front end.
// Inputs up to 4 KiB: over a thousand actions, far more than one save-game screen sees.

#include <cstdint>
#include <cstdlib>

#include "racing/vlgame/career/MemCard.h"
#include "racing/vlgame/frontend/fuzz/HubFuzzSupport.h"
#include "racing/vlgame/frontend/fuzz/SettledFuzzHub.h"
#include "racing/vlgame/frontend/hub/FeMsgBox.h"
#include "racing/vlgame/frontend/hub/FrontEndHub.h"
#include "racing/vlgame/frontend/title/FeMemCard.h"
#include "racing/vlgame/game/Clock.h"
#include "racing/zel/src/core/Output.h"

namespace {
// Every code the popup tells apart, and some it does not know.
constexpr int kResults[] = {0, -9, -10, -11, -13, -14, -15, -16, -17, -18, -19, -20, -1, 7, -65550};
constexpr int kResultCount = sizeof kResults / sizeof kResults[0];
constexpr int kMaxSteps = 16;

// Counts what the popup reports.
class Listener : public uiWidget {
public:
    Listener() : uiWidget("MemcardStepsListener", nullptr, true, true) {}
    void Heard(std::int32_t) { ++heard; }
    int  heard = 0;
};

// The storage and the hub over it, made once for the process; settled, the popup runs nothing.
class MemcardHub {
public:
    MemcardHub() : m_storage(StartStorage()), m_settled(Parts()) {}

    vlFeHUB&        Hub() { return m_settled.Hub(); }
    vlFeMemCard&    Popup() { return *m_popup; }
    SettledFuzzHub& Settled() { return m_settled; }

private:
    static bool StartStorage()
    {
        argParseString("vl2 -window -nosave");
        vlMemCard::Create();
        return true;
    }

    SettledFuzzHubParts Parts()
    {
        return {.frame = [] { vlMemCard::GetInstance()->Update(); },
                .settled = [this](const vlFeHUB&) { return !m_popup->IsBusy() && !m_popup->IsWarningShowing(); },
                .built = [this](vlFeHUB& hub) {
                    m_popup = dynamic_cast<vlFeMemCard*>(hub.GetScreen(eMemcardPopup));
                    if (!m_popup)
                        std::abort();
                    // Short fades, so that a few passes see an operation through.
                    m_popup->MsgFadeDuration = 0.1f;
                    m_popup->AccessWarningMinDuration = 0.2f;
                }};
    }

    bool           m_storage;
    vlFeMemCard*   m_popup = nullptr;   // the hub's screen
    SettledFuzzHub m_settled;           // last: its first build finds the popup
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    coreSetOutputMask(0);
    HubFuzzSetUp("vl-frontend-memcardsteps-fuzz");
    static MemcardHub settled;
    settled.Settled().ResetClock();
    vlFeHUB&     hub = settled.Hub();
    vlFeMemCard* popup = &settled.Popup();
    uiRef<Listener> listener = new Listener;
    popup->SetListener(listener.Get(), static_cast<vlFeMemCard::ListenerMethod>(&Listener::Heard));
    uiRef<vlFeMsgBoxResult> answer = new vlFeMsgBoxResult;
    for (std::size_t i = 0; i + 2 < size; i += 3) {
        const int  kind = data[i] % 5, value = data[i + 1];
        const bool warning = (data[i + 2] & 1) != 0;
        if (kind == 0 && !popup->IsBusy()) {
            switch (value % 6) {
            case 0: popup->StartProbe(warning); break;
            case 1: popup->StartEnumerate(warning); break;
            case 2: popup->StartCreate(warning); break;
            case 3: popup->StartSave(warning); break;
            case 4: popup->StartLoadAt(value % 14 - 1, warning); break;
            default: popup->StartLoad("X", warning); break;
            }
        } else if (kind == 1) {
            const int heard = listener->heard;
            popup->OnStorageResult(kResults[value % kResultCount]);
            if (listener->heard > heard + 1)
                std::abort();
        } else if (kind == 2) {
            answer->value = static_cast<std::uint32_t>(value % 9);
            popup->HandleEvent(popup->GetSaveSelectBox(), vlFeMsgBox::kClosed, answer.Get());
        } else if (kind == 3) {
            // Up to a second of passes, long enough for the warning's least time.
            for (int frame = 0; frame < 1 + data[i + 2] % 30; ++frame) {
                datClock::Update();
                hub.Update();
            }
        }
        settled.Settled().RunFrame();
        if (static_cast<int>(popup->GetSteps().size()) > kMaxSteps || (popup->GetSteps().empty() && popup->GetKind() != 0))
            std::abort();
    }
    popup->SetListener(nullptr, nullptr);
    listener->Destroy();
    settled.Settled().Settle();
    return 0;
}
