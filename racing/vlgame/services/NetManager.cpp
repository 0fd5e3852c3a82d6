#include "racing/vlgame/services/NetManager.h"

#include "racing/vlcar/Car.h"
#include "racing/vlcar/damage/CarDamage.h"
#include "racing/vlcar/powerups/PowerUpState.h"
#include "racing/vlgame/config/Config.h"
#include "racing/vlrace/players/Player.h"
#include "racing/vlrace/players/PlayerManager.h"
#include "racing/zel/src/core/Output.h"
#include "racing/zel/src/dat/Args.h"
#include "racing/zel/src/memory/New.h"

#include <cstring>

namespace {
vlNetManagerDerived* g_netManager = nullptr;
std::uint16_t        g_defaultPort = vlNetManagerDerived::kDefaultPort;
// Each buffer holds a whole packet; more than this is no sensible option value.
constexpr int kMaxSendBuffers = 4096;
}

void vlNetManagerDerived::Create()
{
    int port = g_defaultPort;
    argGetInt("netport", 0, &port);
    if (port < 0 || port > 65535) {
        coreErrorf("-netport must be between 0 and 65535");
        port = 3658;
    }
    int buffers = 100;
    argGetInt("netbuffers", 0, &buffers);
    if (buffers < 1 || buffers > kMaxSendBuffers) {
        coreErrorf("-netbuffers must be between 1 and %d", kMaxSendBuffers);
        buffers = 100;
    }
    g_netManager = new ("vlNetManager", 1) vlNetManagerDerived(static_cast<std::uint16_t>(port), buffers);
}

void vlNetManagerDerived::Destroy()
{
    delete g_netManager;
    g_netManager = nullptr;
}

vlNetManagerDerived* vlNetManagerDerived::GetInstance() { return g_netManager; }

void vlNetManagerDerived::SetDefaultPort(std::uint16_t port) { g_defaultPort = port; }


void vlNetManagerDerived::SendPlayerDamage(int racer, const vlDamageEvent& event, const Vector3& impulse)
{
    if (racer != m_MyIndex || racer < 0 || racer > 255)
        return;
    vlEncodePlayerDamage(m_damagePacket, static_cast<std::uint8_t>(racer), event, impulse);
    ++m_sentDamage;
    netPacket packet;
    BuildPacket(packet, VLNET_PLAYER_DAMAGE, vlPlayerDamageBytes);
    std::memcpy(packet.At(28), m_damagePacket + 28, vlPlayerDamageBytes - 28);
    SendToHost(packet);
}

bool vlNetManagerDerived::HandlePlayerDamage(const std::uint8_t* packet, int length)
{
    std::uint8_t  racer = 0;
    vlDamageEvent event;
    Vector3       impulse;
    if (!vlDecodePlayerDamage(packet, length, racer, event, impulse)) {
        coreWarningf("vlNetManagerDerived::HandlePlayerDamage - malformed damage from a peer");
        return false;
    }
    const vlPlayer* player = racer < VLCONFIG.mLoadedRaceConfig.mNumPlayers ? vlGetPlayer(racer) : nullptr;
    vlCarDamage*    damage = player && player->GetCar() ? player->GetCar()->GetCarDamage() : nullptr;
    if (!damage) {
        coreWarningf("vlNetManagerDerived::HandlePlayerDamage - invalid player %d", racer);
        return false;
    }
    damage->ApplyDamageEvent(event, impulse);
    return true;
}

void vlNetManagerDerived::HandlePlayerDamage(netPacket& packet, int sender)
{
    // The host sends its copy back to the damaged player's side first, then to the others:
    // reliably where the player carries the bomb, since losing it would change the race.
    const int racer = *packet.At(28);
    if (m_MyIndex == 0) {
        if (racer != sender || !IsValidPlayer(racer)) {
            coreErrorf("vlNetManagerDerived::HandlePlayerDamage - invalid player %d", racer);
            return;
        }
        if (sender != 0)
            SendRel(packet, 1u << sender);
        const std::uint32_t others = m_ValidMask & ~1u & ~(1u << sender);
        const vlPlayer*     player = vlGetPlayer(racer);
        const vlPowerUpState* carrier = player && player->GetCar() ? player->GetCar()->GetPowerUpState() : nullptr;
        if (VLCONFIG.mLoadedRaceConfig.mRaceType == kRaceBombTag && carrier && carrier->IsFlagCarrier())
            SendRel(packet, others);
        else
            Send(packet, others);
    } else if (!(sender == 0 && m_MyIndex > 0)) {
        return;
    }
    HandlePlayerDamage(packet.Bytes(), packet.header.m_Length);
}
