// The front end's "ui" tune files (the colour table, the perimeter's layouts and timings, the
// flare) read into the hub, which then runs its first screens for a few frames with moves
// between layouts and a colour set change. Malformed values end in a caught fatal report.
// The hub is built once for the process and settled (SettledFuzzHub.h). Before each input the
// three elements get back the tune values they were built with and lay themselves out from
// them, the colours are put on one set at once, and the clock and the effects' random stream
// start again; the state an input can see (every colour, the message mode, the bars of the
// perimeter, the flare) must then match what it was after the build, else the hub is built
// anew. So each input reads its files into the same front end.
// Inputs up to 64 KiB: one tune file, read as each of the three.

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <vector>

#include "platform/win32/system/processes/Process.h"
#include "racing/vleffects/Random.h"
#include "racing/vlgame/frontend/fuzz/HubFuzzSupport.h"
#include "racing/vlgame/frontend/fuzz/SettledFuzzHub.h"
#include "racing/vlgame/frontend/fuzz/TuneSnapshot.h"
#include "racing/vlgame/frontend/hub/FePerimeter.h"
#include "racing/vlgame/frontend/hub/FrontEndHub.h"
#include "racing/vlgame/frontend/widgets/Colors.h"
#include "racing/vlgame/frontend/widgets/Decorations.h"
#include "racing/vlgame/game/Clock.h"
#include "racing/zel/src/core/Output.h"
#include "racing/zel/src/ui/Base.h"

namespace {
constexpr float kFrameTime = 0.25f;

// What an input sees of the three elements before it reads its files, as bits.
std::vector<float> Seen(vlFeHUB& hub)
{
    std::vector<float> seen;
    const vlFeColors& colors = *hub.GetColors();
    for (int i = 0; i < vlFeColors::kColors; ++i) {
        const vlFeColor c = colors.GetColor(i, true);
        seen.insert(seen.end(), {c.r, c.g, c.b, c.a});
    }
    const vlFePerimeter& perimeter = *hub.GetPerimeter();
    const vlFeFlare&     flare = *hub.GetFlare();
    seen.insert(seen.end(), {colors.GetMessageLevel(), static_cast<float>(colors.GetMessageCount()),
                             static_cast<float>(colors.IsMessageModeChanging()), static_cast<float>(perimeter.GetLayout()),
                             static_cast<float>(perimeter.GetTiming()), perimeter.GetTopX(), perimeter.GetTopY(),
                             perimeter.GetBottomX(), perimeter.GetBottomY(), perimeter.GetTopAlpha(),
                             perimeter.GetBottomAlpha(), flare.GetVisibility(), flare.GetTwinkleMultiplier(),
                             static_cast<float>(flare.IsAnimating())});
    return seen;
}

// The few frames an input's tune is seen in: moves to three screens and back, each with
// another colour set.
void RunScreens(vlFeHUB& hub)
{
    static constexpr std::int32_t kScreens[] = {eGameCredits, eControllerConfig, eMemcardPopup};
    for (int frame = 0; frame < 12; ++frame) {
        if (frame % 4 == 0) {
            hub.RequestScreen(kScreens[frame / 4]);
            hub.GetColors()->SetColorSet(frame / 4 + 1, true);
        } else if (frame % 4 == 2) {
            hub.RequestBack();
        }
        datClock::Update();
        hub.Update();
        hub.Draw();
    }
}

bool SameBits(const std::vector<float>& a, const std::vector<float>& b)
{
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(float)) == 0;
}

// The settled hub and the tune values its three elements were built with.
class TunedHub {
public:
    TunedHub()
        : m_settled({.frameTime = kFrameTime, .draw = true, .built = [this](vlFeHUB& hub) { Built(hub); }})
    {
    }

    vlFeHUB& Hub() { return m_settled.Hub(); }
    SettledFuzzHub& Settled() { return m_settled; }

    // The three elements back to their built tune, the colours on one set, the clock and the
    // effects' stream at their start; the hub is built anew when what an input sees differs.
    void Reset()
    {
        Rewind();
        if (!SameBits(Seen(Hub()), m_seen))
            m_settled.Build();
    }

private:
    // What an input sees is noted after a round of the screens without a tune, as an input
    // leaves the hub.
    void Built(vlFeHUB& hub)
    {
        RunScreens(hub);
        for (int frame = 0; frame < SettledFuzzHub::kSettleFrames && (hub.IsTransitionRunning() || hub.PendingRequests() > 0); ++frame)
            m_settled.RunFrame();
        m_snapshots.clear();
        for (uiWidget* element : {static_cast<uiWidget*>(hub.GetColors()), static_cast<uiWidget*>(hub.GetPerimeter()),
                                  static_cast<uiWidget*>(hub.GetFlare())})
            m_snapshots.emplace_back(*element);
        Rewind();
        m_seen = Seen(hub);
    }

    void Rewind()
    {
        m_settled.ResetClock();
        vlEffectsRandom().Seed(0);
        for (const TuneSnapshot& snapshot : m_snapshots)
            snapshot.Restore();
        vlFeColors& colors = *Hub().GetColors();
        colors.SetColorSet(0, false);
        colors.Update();
        Hub().GetFlare()->Update();
    }

    std::vector<TuneSnapshot> m_snapshots;
    std::vector<float>        m_seen;
    SettledFuzzHub            m_settled;   // last: its first build notes the snapshots
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    coreSetOutputMask(0);
    const PrivateScratchFolder& folder = HubFuzzSetUp("vl-frontend-hubtune-fuzz");
    static TunedHub tuned;
    tuned.Reset();
    for (const char* file : {"Colors.ui", "Perimeter.ui", "Flare.ui"})
        folder.WriteFile(file, data, size);
    vlFeHUB& hub = tuned.Hub();
    // In the order the hub's build reads them; a fatal report leaves the rest unread.
    CatchProcessExit([&] {
        for (uiWidget* element : {static_cast<uiWidget*>(hub.GetColors()), static_cast<uiWidget*>(hub.GetPerimeter()),
                                  static_cast<uiWidget*>(hub.GetFlare())})
            element->LoadTune();
    });
    // The hub, should it have to be built again, reads no input.
    for (const char* file : {"Colors.ui", "Perimeter.ui", "Flare.ui"}) {
        std::error_code ignored;
        std::filesystem::remove(folder.Path() / file, ignored);
    }
    RunScreens(hub);
    tuned.Settled().Settle();
    return 0;
}
