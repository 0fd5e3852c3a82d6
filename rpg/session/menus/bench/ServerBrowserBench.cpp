// The server browser with 200 games of the local network listed: one refresh of the list (the
// rows taken anew and sorted by the header's column) and the screen drawn, against the 1/30 s of
// a frame ("frame_over_step", above 1.0 it fits). The answers come over loopback from 200 sockets
// of this process, answering the browser's broadcast as hosts do.
#include "platform/lobbykit/LobbyQueryReporting.h"
#include "platform/win32/files/private/PrivateScratchFolder.h"
#include "platform/winsock/Winsock.h"
#include "rpg/ai/bench/FrameBudget.h"
#include "rpg/graphics2d/Frame.h"
#include "rpg/graphics2d/fonts/Font.h"
#include "rpg/graphics2d/fonts/bench/FontBenchSupport.h"
#include "rpg/session/menus/MultiplayerGamesWindow.h"
#include "rpg/windows/base/ScreenWindow.h"
#include "rpg/windows/lists/ListBox.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kGames = 200;

using namespace winsock;

// The address is expected in network byte order already, the port in host order. Port 0 lets the
// system pick a free one.
SOCKET UdpSocket(winsock::u_long address, int port)
{
    const SOCKET s = socket(AF_INET, SOCK_DGRAM, IPPROTO_UDP);
    sockaddr_in at{};
    at.sin_family = AF_INET;
    at.sin_port = htons(static_cast<u_short>(port));
    at.sin_addr.s_addr = address;
    bind(s, reinterpret_cast<const sockaddr*>(&at), sizeof at);
    return s;
}

// The screen draws with the font and frame held here; they are members, so they are freed only
// after the destructor body has destroyed the screen.
struct Browser {
    std::unique_ptr<CFont>  font = std::make_unique<CFont>();
    std::unique_ptr<CFrame> frame = std::make_unique<CFrame>();
    CScreenWindow*          screen = nullptr;
    CMultiplayerGamesWindow* window = nullptr;

    Browser()
    {
        // Static, so folder and mount are made once per process however often the benchmark
        // function is run.
        static const PrivateScratchFolder folder("server-browser-bench");
        static const bool mounted = (MountBenchDataFolder(folder.Path().string()), true);
        (void)mounted;
        WSADATA data;
        WSAStartup(MAKEWORD(2, 2), &data);
        font->SetPointSize(12.0f);
        frame->Create(800, 600, 16);
        screen = new CScreenWindow(frame.get(), font.get());

        // Derived from the process id so that benches running side by side seldom share a port:
        // process 4321 gives 36000 + 321 * 12 = 39852. The highest result is 59988, within the
        // port range.
        const int port = 36000 + static_cast<int>(getpid() % 2000) * 12;
        // Bound before the window is made, because the window's constructor starts the search and
        // a query sent to an unbound port would be lost.
        const SOCKET listener = UdpSocket(INADDR_ANY, port);
        std::vector<SOCKET> hosts;
        for (int i = 0; i < kGames; ++i) hosts.push_back(UdpSocket(htonl(INADDR_LOOPBACK), 0));
        CMultiplayerGamesWindow::SetLanSearchPorts(port, port);
        window = new CMultiplayerGamesWindow(screen);
        screen->AddChildAtTop(window, 6, nullptr, kDefaultDistance, kDefaultDistance, 0);

        char query[64];
        sockaddr_in browser{};
        int length = sizeof browser;
        // Blocks until the browser's query arrives; only the sender's address is used, as the
        // target of the answers.
        recvfrom(listener, query, sizeof query, 0, reinterpret_cast<sockaddr*>(&browser), &length);
        for (int i = 0; i < kGames; ++i) {
            // Game 5 answers with 2 of 4 players, Map 5 and a password; game 7 is full with 4 of
            // 4. Build 2993 is above the oldest joinable one, 2992.
            const std::string answer = "\\hostname\\Game " + std::to_string(i) +
                                       "\\gamemode\\openplaying\\numplayers\\" + std::to_string(1 + i % 4) +
                                       "\\maxplayers\\4\\mapname\\Map " + std::to_string(i % 7) +
                                       "\\password\\" + std::to_string(i % 2) + "\\gamever\\1.0 Build 2993\\final\\";
            // Each answer leaves from its own socket, so the browser sees 200 different source
            // ports, one per game.
            sendto(hosts[static_cast<std::size_t>(i)], answer.data(), static_cast<int>(answer.size()), 0,
                   reinterpret_cast<const sockaddr*>(&browser), sizeof browser);
        }
        // The answers wait in the socket's buffer until Update lets the kit read them, so the loop
        // must keep updating until the search ends.
        while (window->IsRefreshing()) {
            screen->Update(0.0f);
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        for (SOCKET s : hosts) closesocket(s);
        closesocket(listener);
    }
    ~Browser()
    {
        screen->Destroy();
        WSACleanup();
    }

    // The measured work: rows are reloaded before sorting, and sorted before drawing.
    void Refresh()
    {
        window->GetServerList()->Reload();
        window->GetServerList()->SortAll();
        screen->DrawToScreen();
    }
};

void BM_ServerBrowserListing200Games(benchmark::State& state)
{
    Browser browser;
    browser.Refresh();  // glyphs made once
    // The browser is built outside the measured call, so sockets and search do not count towards
    // the time.
    ReportAgainstFrame(state, [&] { browser.Refresh(); });
    // Shows how many rows the timing stands for, since UDP does not guarantee that all answers
    // arrive.
    state.counters["rows"] = browser.window->GetRows().GetCount();
}
BENCHMARK(BM_ServerBrowserListing200Games)->Unit(benchmark::kMillisecond);

}  // namespace
