// Session events while a network race runs, between real managers on loopback: a member other
// than the host that leaves takes its player and car out of the race on the sides that stay,
// and the host choosing the next race closes a member's pause menu and chat entry.
// The sides share the process's one race, so a test lets one side at a time read its socket
// and rebuilds the race before the next side reads.

#include "racing/vlgame/services/NetManager.h"

#include "racing/vlcar/Car.h"
#include "racing/vlgame/tests/GameStateTestSupport.h"
#include "racing/vlhud/Hud.h"
#include "racing/vlhud/Popup.h"
#include "racing/vlrace/players/Player.h"
#include "racing/vlrace/players/PlayerManager.h"
#include "racing/vlrace/players/Racer.h"
#include "racing/vlrace/race/PauseMenu.h"
#include "racing/vlrace/race/RaceManager.h"
#include "racing/zel/src/net/tests/PeerTestSupport.h"
#include "racing/zel/src/vehicle/tests/CarScene.h"

#include <functional>
#include <memory>
#include <string>

namespace {

class RaceNet : public vlNetManagerDerived {
public:
    explicit RaceNet(int port) : vlNetManagerDerived(static_cast<std::uint16_t>(port), 100) {}
    sockaddr_in Address() { return GetIO().GetOwnAddress(); }
};

class NetRaceSession : public GameStateTest {
protected:
    static constexpr int kMembers = 3;

    void SetUp() override
    {
        GameStateTest::SetUp();
        for (const auto& [path, bytes] : TestCarFiles(vlNameOf(vlCarNames, VLCONFIG.mRaceConfig.mPlayers[0].mCar), {0, 1, 2, 3}))
            Write(path, bytes);
        vlPopupMgr::Create();
        vlPauseMenu::Create()->Reset();
        base = FreePortRun(kMembers);
        ASSERT_NE(base, 0);
        static const char* const kNames[kMembers] = {"host", "one", "two"};
        for (int i = 0; i < kMembers; ++i)
            net[i] = std::make_unique<RaceNet>(base + i);
        net[0]->Host(Wide(kNames[0]).data(), kMembers);
        for (int i = 1; i < kMembers; ++i) {
            net[i]->Join(net[0]->Address(), Wide(kNames[i]).data(), nullptr);
            ASSERT_TRUE(Until({net[0].get(), net[1].get(), net[2].get()}, [&] { return net[i]->GetMyIndex() == i; }));
        }
        ASSERT_TRUE(Until({net[0].get(), net[1].get(), net[2].get()}, [&] {
            for (auto& member : net)
                if (member->GetNumPeers() != kMembers)
                    return false;
            return true;
        }));
        Machine().vlGameStateBase::EnterState(kStateGame);
    }
    void TearDown() override
    {
        EndRace();
        for (auto& member : net)
            member.reset();
        vlPauseMenu::Destroy();
        vlPopupMgr::Destroy();
        GameStateTest::TearDown();
    }
    static bool Until(std::initializer_list<netPeerManager*> sides, const std::function<bool()>& done)
    {
        return Pump(sides, done);
    }
    // The race of every member's player, each with its car, as the sides load it: the players
    // are built as in a race without a session (the sides' managers are not the game's), then
    // the race takes them as network players with `local` as this side's own.
    void StartRace(int local)
    {
        EndRace();
        for (vlRaceConfig* race : {&VLCONFIG.mRaceConfig, &VLCONFIG.mLoadedRaceConfig}) {
            race->mNumPlayers = kMembers;
            race->mNetworkRace = 0;
        }
        vlPlayerManager::CreateInstance();
        vlRacerList::CreateInstance()->Build();
        for (vlRaceConfig* race : {&VLCONFIG.mRaceConfig, &VLCONFIG.mLoadedRaceConfig}) {
            race->mNetworkRace = 1;
            race->mLocalNetworkSlot = local;
        }
        vlRaceManager* races = vlRaceManager::Create();
        ASSERT_TRUE(races->Load()) << console;
        races->PlaceParticipants();
        vlGetPlayer(local)->CreateHud();
    }
    void EndRace()
    {
        vlRaceManager::Destroy();
        vlRacerList::DestroyInstance();
        vlPlayerManager::DestroyInstance();
    }
    static vlRaceBase& Race() { return *vlRaceManager::GetInstance()->GetRace(); }

    int                      base = 0;
    std::unique_ptr<RaceNet> net[kMembers];
};

// Member two leaves, by its own quit or ejected by the host: the host, then member one, each
// with its own copy of the race, takes two's player out of it. Its car leaves the world, the
// racer list no longer holds it and the race no longer waits for it; the others race on.
TEST_F(NetRaceSession, AMemberThatLeavesIsTakenOutOfTheRaceOnTheSidesThatStay)
{
    const struct {
        const char* how;
        int         reason;
        const char* line;
    } cases[] = {
        {"quits", netReasonClientQuit, "two: peer_left"},
        {"is ejected", netReasonEjected, "two: peer_got_ejected"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        if (net[2]->GetMyIndex() != 2) {
            net[2]->Join(net[0]->Address(), Wide("two").data(), nullptr);
            ASSERT_TRUE(Until({net[0].get(), net[1].get(), net[2].get()},
                              [&] { return net[2]->GetMyIndex() == 2 && net[1]->GetNumPeers() == kMembers; }));
        }
        for (int side : {0, 1}) {
            SCOPED_TRACE(side == 0 ? "on the host" : "on member one");
            StartRace(side);
            ASSERT_TRUE(Race().mPlayerPresent[2]);
            const int racing = Race().GetRacingCount();
            const vlCar* car = vlGetPlayer(2)->GetCar();
            if (side == 0 && c.reason == netReasonClientQuit)
                net[2]->Quit(netReasonClientQuit);
            else if (side == 0)
                net[0]->Eject(2, netReasonEjected);
            ASSERT_TRUE(Until({net[side].get()}, [&] { return !net[side]->IsMember(2); }));
            EXPECT_EQ(std::string(net[side]->GetLastMessage()), c.line);
            EXPECT_EQ(vlGetPlayer(2), nullptr);
            EXPECT_EQ(vlPlayerManager::GetInstance()->SlotState(2), vlPlayerManager::kKilled);
            EXPECT_TRUE(car->IsDeactivated());
            EXPECT_FALSE(Race().mPlayerPresent[2]);
            EXPECT_EQ(Race().GetRacingCount(), racing - 1);
            for (int stays : {0, 1}) {
                EXPECT_TRUE(Race().mPlayerPresent[stays]) << stays;
                EXPECT_NE(vlGetPlayer(stays), nullptr) << stays;
            }
        }
    }
}

// The host starts loading the next race from inside the race: member one's open pause menu
// page and its chat entry close, and its line names the host and whether the race is the same.
TEST_F(NetRaceSession, TheHostsNextRaceClosesAMembersPauseMenuAndChatEntry)
{
    const struct {
        const char* next;
        bool        disconnectPage;   // else the pause page
        const char* line;
    } cases[] = {
        {"race2", false, "host: host_selected_next_race"},
        {"race1", true, "host: host_selected_restart"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.next);
        StartRace(1);
        VLCONFIG.mRaceConfig.SetRaceName(c.next);
        ASSERT_TRUE(net[0]->StartPhase(PHASE_LOADING_GAME, 5000, 5000));
        // Opened after the host's own start of the phase, which closes the host's menus.
        vlPauseMenu& menu = *vlPauseMenu::GetInstance();
        if (c.disconnectPage)
            menu.ShowDisconnect(netReasonConnectionLost);
        else
            menu.Open(1);
        hudHud& hud = *vlGetPlayer(1)->GetHud();
        hud.ActivateKeyboard();
        ASSERT_TRUE(Until({net[1].get()}, [&] { return net[1]->GetLastMessage() == std::string(c.line); }));
        for (const vlPopup* page : {menu.GetPausePopup(), menu.GetOptionsPopup(), menu.GetThirdPopup(), menu.GetConfirmPopup()})
            EXPECT_FALSE(page->IsOpen()) << page->GetTitle();
        EXPECT_EQ(menu.GetOpener(), -1);
        EXPECT_FALSE(hud.IsKeyboardActive());
        // The next race loads on every side before another can start.
        ASSERT_TRUE(Until({net[0].get(), net[1].get(), net[2].get()}, [&] {
            for (auto& member : net)
                if (member->GetPhase() != PHASE_LOADING_GAME)
                    return false;
            return true;
        }));
        VLCONFIG.mRaceConfig.SetRaceName("race1");
    }
}

} // namespace
