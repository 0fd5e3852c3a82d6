#pragma once
// For the game network manager's tests: a manager on a socket of its own whose broadcasts go to
// the host's port, and whose frame also runs the frames of the other members of the test, so
// that a wait inside one manager (WaitForSync) lets the others answer. Time is the virtual
// clock's, which moves only when a frame sleeps.

#include "racing/vlnet/NetManager.h"
#include "racing/zel/src/net/tests/PeerTestSupport.h"

#include <vector>

class TestNetManager : public vlNetManager {
public:
    TestNetManager(int port, int broadcastPort) : vlNetManager(static_cast<std::uint16_t>(port), 100)
    {
        GetIO().Stop();
        GetIO().Init(static_cast<std::uint16_t>(port), static_cast<std::uint16_t>(broadcastPort));
        started = GetIO().Start();
    }

    void Update() override
    {
        vlNetManager::Update();
        if (m_InOthers)
            return;
        m_InOthers = true;
        for (TestNetManager* other : others)
            other->Update();
        m_InOthers = false;
    }
    void HandleRaceState(netPacket& packet, int sender) override
    {
        raceStates.push_back({coreLoadU32(packet.At(28)), sender});
    }

    sockaddr_in Address() { return GetIO().GetOwnAddress(); }
    using vlNetManager::ReceiveDatagram;

    struct RaceState {
        std::uint32_t value;
        int           sender;
        bool operator==(const RaceState&) const = default;
    };
    bool                         started = false;
    std::vector<TestNetManager*> others;   // run in this one's frames
    std::vector<RaceState>       raceStates;

private:
    bool m_InOthers = false;
};
