// Random listings through the host select and quick match screens: the input is lines of text.
// A line "!<c>" sends a key to the current screen (by c: accept, back, up, down, space) and runs a
// frame; "#" fails the listing; "@" opens the other screen; any other line is one listed game,
// fields "key=value" split by ';' (a field "ping=<n>" sets its ping). Whatever the values, the
// screens must stay within their rows and the lobby's 50 games.
// The hub is built once for the process and settled (SettledFuzzHub.h); each input starts the
// matchmaking afresh over a new fake lobby, and after it the matchmaking goes and the hub backs
// out to the screens and selections it settled on.
// Inputs up to 8 KiB: a full listing of long reports and a few hundred key presses.

#include <cstdint>
#include <cstdlib>
#include <string>

#include "racing/vlgame/frontend/fuzz/HubFuzzSupport.h"
#include "racing/vlgame/frontend/fuzz/SettledFuzzHub.h"
#include "racing/vlgame/frontend/hub/FrontEndHub.h"
#include "racing/vlgame/frontend/network/internet/FeHostSelectScreen.h"
#include "racing/vlgame/frontend/network/internet/FeInternet.h"
#include "racing/vlgame/frontend/network/internet/FeInternetState.h"
#include "racing/vlgame/frontend/network/internet/FeQuickMatchScreen.h"
#include "racing/vlgame/frontend/tests/FakeLobby.h"
#include "racing/vlgame/frontend/widgets/FeListMenus.h"
#include "racing/vlgame/game/Clock.h"
#include "racing/zel/src/core/Output.h"
#include "racing/zel/src/ui/EventIds.h"
#include "racing/zel/src/ui/Input.h"

namespace {
constexpr std::uint32_t kKeys[] = {uiEvent::kKeyAccept, uiEvent::kKeyBack, uiEvent::kKeyUp, uiEvent::kKeyDown,
                                   uiEvent::kKeySpace};
constexpr int           kMaxFrames = 400;

vlFeLobbyGame ParseGame(const std::string& line)
{
    vlFeLobbyGame game;
    std::size_t   start = 0;
    while (start <= line.size()) {
        std::size_t end = line.find(';', start);
        if (end == std::string::npos)
            end = line.size();
        const std::string field = line.substr(start, end - start);
        const std::size_t eq = field.find('=');
        if (eq != std::string::npos) {
            if (field.compare(0, eq, "ping") == 0)
                game.ping = std::atoi(field.c_str() + eq + 1);
            else
                game.values.emplace_back(field.substr(0, eq), field.substr(eq + 1));
        }
        start = end + 1;
    }
    game.server = static_cast<std::uint32_t>(std::hash<std::string>{}(line));
    game.acceptsUnsolicited = !line.empty() && (line[0] & 1);
    return game;
}

void Check(vlFeHUB& hub)
{
    if (vlFeInternet::GetMatchCount() > vlFeLobbyPort::kMaxGames)
        std::abort();
    if (auto* select = dynamic_cast<vlFeHostSelectScreen*>(hub.GetScreen(eHostSelect)))
        if (select->GetHostList() && select->GetHostList()->GetShownRowCount() > vlFeLobbyPort::kMaxGames)
            std::abort();
    if (auto* quick = dynamic_cast<vlFeQuickMatchScreen*>(hub.GetScreen(eQuickMatch)))
        if (quick->GetList() && quick->GetList()->GetShownRowCount() > vlFeQuickMatchList::kRows)
            std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    coreSetOutputMask(0);
    HubFuzzSetUp("vl-frontend-networklistings-fuzz");
    static SettledFuzzHub settled({.frame = [] { vlFeInternet::Update(); }});
    settled.ResetClock();
    vlFeInternetGetState() = vlFeInternetState{};
    vlFeInternetModule::Get() = vlFeInternetModule{};
    FakeLobby::Install();
    {
        vlFeHUB& hub = settled.Hub();
        vlFeInternet::Create();
        FakeLobby& lobby = *FakeLobby::Last();
        hub.SetSelection(kMainSelectionVar, kFeNetwork);
        bool quick = size > 0 && (data[0] & 1);
        hub.RequestScreen(quick ? eQuickMatch : eHostSelect);
        const std::string text(reinterpret_cast<const char*>(data), size);
        std::size_t       start = 0;
        int               frames = 0;
        while (start < text.size() && frames < kMaxFrames) {
            std::size_t end = text.find('\n', start);
            if (end == std::string::npos)
                end = text.size();
            const std::string line = text.substr(start, end - start);
            start = end + 1;
            if (line.size() >= 2 && line[0] == '!') {
                if (vlUiGroup* screen = hub.GetScreen(hub.GetCurrentScreen()))
                    if (uiInput* input = screen->GetInput())
                        screen->HandleEvent(input, kKeys[static_cast<unsigned char>(line[1]) % 5], nullptr);
            } else if (line == "#") {
                lobby.autoComplete = false;
                vlFeInternet::ListingFailed();
            } else if (line == "@") {
                quick = !quick;
                hub.RequestScreen(quick ? eQuickMatch : eHostSelect);
            } else if (lobby.games.size() < 60) {
                lobby.games.push_back(ParseGame(line));
                lobby.autoComplete = true;
            }
            settled.RunFrame();
            Check(hub);
            ++frames;
        }
        vlFeInternet::Destroy();
    }
    vlFeInternet::SetLobbyMaker(nullptr);
    settled.Settle();
    return 0;
}
