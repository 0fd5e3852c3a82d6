// The battle races' flag and bomb messages: a member asks the host, the host's race decides and
// the host passes the outcome on, and every machine applies it to its race in the host's order.
// A refused pickup goes back to the asking member alone.

#include "racing/vlgame/services/NetManager.h"

#include "racing/vlrace/players/PlayerManager.h"
#include "racing/vlrace/race/RaceManager.h"
#include "racing/vlrace/race/types/BattleRace.h"
#include "racing/zel/src/core/LittleEndian.h"
#include "racing/zel/src/core/Output.h"

namespace {

constexpr std::uint8_t kNoPlayer = 0xFF;

vlBattleRace* BattleRace()
{
    const vlRaceManager* manager = vlRaceManager::GetInstance();
    return dynamic_cast<vlBattleRace*>(manager ? manager->GetRace() : nullptr);
}

} // namespace

bool vlNetManagerDerived::TakeFlagEvent(netPacket& packet, int sender, int player, int clockAt, const char* what)
{
    if (m_MyIndex == 0) {
        if (!SpeaksFor(sender, player)) {
            Refuse(sender, what, player);
            return false;
        }
        coreStoreU32(packet.At(clockAt), m_GameClock);
        PassOn(packet);
        return true;
    }
    if (!FromHost(sender))
        return false;
    if (!IsValidPlayer(player)) {
        Refuse(sender, what, player);
        return false;
    }
    return true;
}

void vlNetManagerDerived::HandleResetFlag(netPacket& packet, int sender)
{
    // Only a battle race has a flag or bomb to reset.
    vlBattleRace* race = BattleRace();
    if (!race)
        return;
    if (m_MyIndex == 0) {
        // The race has one flag or bomb: the host resets it and tells everyone.
        *packet.At(28) = 0;
        *packet.At(29) = kNoPlayer;
        coreStoreU32(packet.At(36), m_GameClock);
        PassOn(packet);
    } else if (!FromHost(sender)) {
        return;
    }
    race->ResetFlag();
}

void vlNetManagerDerived::HandlePickupFlag(netPacket& packet, int sender)
{
    const int     player = *packet.At(28);
    vlBattleRace* race = BattleRace();
    if (m_MyIndex != 0) {
        if (!FromHost(sender))
            return;
        if (!IsValidPlayer(player))
            return Refuse(sender, "HandlePickupFlag - invalid player", player);
        if (race)
            race->PickUpFlag(player, *packet.At(29) != 0);
        return;
    }
    if (!SpeaksFor(sender, player))
        return Refuse(sender, "HandlePickupFlag - invalid player", player);
    // The host's race decides; an accepted pickup goes to everyone, a refused one back to the
    // member that asked.
    const bool accepted = race && race->PickUpFlag(player, false);
    *packet.At(29) = accepted ? 0 : 1;
    coreStoreU32(packet.At(36), m_GameClock);
    if (accepted)
        PassOn(packet);
    else if (sender != 0)
        SendRel(packet, 1u << sender);
    else if (race)
        race->PickUpFlag(player, true);
}

void vlNetManagerDerived::HandleReturnFlag(netPacket& packet, int sender)
{
    const int player = *packet.At(28);
    if (!TakeFlagEvent(packet, sender, player, 40, "HandleReturnFlag - invalid player"))
        return;
    vlBattleRace* race = BattleRace();
    if (!race)
        return;
    race->ReturnFlag(player);
    // A captured flag is put back by the host, which tells every machine.
    if (m_MyIndex == 0 && !race->IsBomb())
        SendResetFlag(0);
}

void vlNetManagerDerived::HandleDropFlag(netPacket& packet, int sender)
{
    const int player = *packet.At(40);
    if (!vlPlayerManager::GetInstance()) {
        coreErrorf("vlNetManagerDerived::HandleDropFlag - no PLAYERMGR??");
        return;
    }
    if (TakeFlagEvent(packet, sender, player, 48, "HandleDropFlag - invalid player"))
        if (vlBattleRace* race = BattleRace())
            race->DropFlag(player);
}

void vlNetManagerDerived::HandleSwapFlag(netPacket& packet, int sender)
{
    const int carrier = *packet.At(28), other = *packet.At(29);
    if (!IsValidPlayer(other))
        return Refuse(sender, "HandleSwapFlag - invalid player", other);
    if (TakeFlagEvent(packet, sender, carrier, 40, "HandleSwapFlag - invalid player"))
        if (vlBattleRace* race = BattleRace())
            race->SwapFlag(carrier, other);
}
