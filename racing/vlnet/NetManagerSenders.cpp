// The game's messages as each side sends them: the race configuration the host hands out, the
// race events every side asks the host for (the host passes them on so that all sides apply them
// in its order), chat, the room's countdown, team and car requests, and the ambient traffic the
// host queues up for one message a frame.

#include "racing/vlnet/NetManager.h"

#include "racing/vlgame/career/RaceSlots.h"
#include "racing/vlgame/config/Config.h"
#include "racing/zel/src/core/LittleEndian.h"
#include "racing/zel/src/core/Output.h"
#include "racing/zel/src/net/PacketCrypt.h"

#include <algorithm>
#include <cstring>

// Together these two checks pin kAmbientEventsPerMessage to the largest count whose encrypted
// message fits netMaxPacket: the first fails if the count is too high, the second if one more
// event would still fit. The 32 bytes ahead of the events end with the clock at 28.
static_assert(netEncryptedLength(32 + vlNetManager::kAmbientEventBytes * vlNetManager::kAmbientEventsPerMessage) <=
              netMaxPacket);
static_assert(netEncryptedLength(32 + vlNetManager::kAmbientEventBytes * (vlNetManager::kAmbientEventsPerMessage + 1)) >
              netMaxPacket);

namespace {

// Keeps the low eight bits: a player of -1 travels as 255, and 300 would become 44.
std::uint8_t Byte(int value) { return static_cast<std::uint8_t>(value); }

} // namespace

// The clock's offset differs between messages, so callers pass it; its four bytes must lie within
// length, as with 36 in a message of 40.
void vlNetManager::BuildTimed(netPacket& packet, int command, int length, int clockAt)
{
    BuildPacket(packet, command, length);
    coreStoreU32(packet.At(clockAt), m_GameClock);
}

// The host does not send to itself but runs the request through ReceivePacket, so the least sizes
// in the command table bind its own messages too. A side without an index sends nothing.
void vlNetManager::SendToHost(netPacket& packet)
{
    if (m_MyIndex == 0)
        ReceivePacket(packet, 0);
    else if (m_MyIndex > 0)
        SendRel(packet, 1);
}

// Host only, and bit 0 is taken out of the mask so that the host never addresses itself.
void vlNetManager::SendRaceConfig(int kind, std::uint32_t mask)
{
    if (m_MyIndex != 0)
        return;
    const vlRaceConfig& race = VLCONFIG.mRaceConfig;
    netPacket           packet;
    BuildPacket(packet, VLNET_RACE_CONFIG, GameCommandLength(VLNET_RACE_CONFIG));
    std::uint8_t* p = packet.Bytes();
    p[28] = Byte(kind);
    p[29] = Byte(VLCONFIG.mGameMode);
    p[30] = Byte(race.mCity);
    p[31] = Byte(race.mTimeOfDay);
    p[32] = Byte(race.mWeather);
    p[33] = Byte(race.mRaceType);
    p[34] = race.mCustomRaceSlot;
    p[35] = Byte(race.mNumPlayers);
    p[36] = Byte(race.mTeamMode);
    p[37] = Byte(race.mWeaponMode);
    p[38] = Byte(race.mRaceOptionValue);
    p[39] = Byte(race.mTimeLimit);
    p[40] = race.mNetworkValue;
    p[41] = Byte(race.mRaceOptionValue2);
    // One bit for each switch: props, AI and a custom race together give 1 + 4 + 32 = 37.
    p[42] = Byte((race.mProps ? 1 : 0) | (race.mAmbients ? 2 : 0) | (race.mAI ? 4 : 0) | (race.mPeds ? 8 : 0) |
                 (race.mCPVS ? 16 : 0) | (race.mCustomRace ? 32 : 0) | (race.mRaceOptionFlag ? 64 : 0));
    std::uint16_t teams = 0;
    for (int i = 0; i < vlRaceConfig::kMaxPlayers; ++i) {
        const vlPlayerConfig& player = race.mPlayers[i];
        // Two bits per player, the first lowest: team 1 for player 0 and team 2 for player 1 give
        // 1 | 2 << 2 = 9. Sixteen bits hold eight players, and the car bytes at 110 likewise have
        // eight places before the palettes at 118.
        teams = static_cast<std::uint16_t>(teams | (player.mTeam & 3) << (2 * i));
        p[110 + i] = Byte(player.mCar);
        p[118 + i] = player.mPalette;
    }
    coreStoreU16(p + 44, teams);
    // The name's field holds 63 characters and its end (the packet was zeroed).
    std::memcpy(p + 46, race.mRaceName, std::min<std::size_t>(std::strlen(race.mRaceName), 63));
    SendRel(packet, mask & ~1u);
}

void vlNetManager::SendCheckpoint(int player, int checkpoint, std::uint32_t value)
{
    // Each side reports only its own player. The test for a negative number is needed besides, as
    // an m_MyIndex of -1 would otherwise match a player of -1.
    if (player != m_MyIndex || player < 0)
        return;
    netPacket packet;
    BuildTimed(packet, VLNET_CHECKPOINT, 40, 36);
    *packet.At(28) = Byte(player);
    *packet.At(29) = Byte(checkpoint);
    coreStoreU32(packet.At(32), value);
    SendToHost(packet);
}

// The sender's index goes at 29 here, not at 28 as in the checkpoint and pickup messages.
void vlNetManager::SendResetFlag(std::uint32_t value)
{
    netPacket packet;
    BuildTimed(packet, VLNET_RESET_FLAG, 40, 36);
    *packet.At(29) = Byte(m_MyIndex);
    coreStoreU32(packet.At(32), value);
    SendToHost(packet);
}

void vlNetManager::SendPickupFlag(int player, std::uint32_t value)
{
    if (player != m_MyIndex || player < 0)
        return;
    netPacket packet;
    BuildTimed(packet, VLNET_PICKUP_FLAG, 40, 36);
    *packet.At(28) = Byte(player);
    coreStoreU32(packet.At(32), value);
    SendToHost(packet);
}

void vlNetManager::SendReturnFlag(int player, bool flag, std::uint32_t first, std::uint32_t second)
{
    // Unlike the pickup, a negative player is let through, so a side may return a flag on behalf
    // of no player; only another side's player is refused.
    if (player >= 0 && player != m_MyIndex)
        return;
    netPacket packet;
    BuildTimed(packet, VLNET_RETURN_FLAG, 44, 40);
    *packet.At(28) = Byte(player);
    *packet.At(29) = flag ? 1 : 0;
    coreStoreU32(packet.At(32), first);
    coreStoreU32(packet.At(36), second);
    SendToHost(packet);
}

void vlNetManager::SendDropFlag(const float position[3], int player, std::uint32_t value)
{
    // As with the return, a negative player is allowed. The position fills bytes 28 to 39, which
    // moves the player to 40.
    if (player >= 0 && player != m_MyIndex)
        return;
    netPacket packet;
    BuildTimed(packet, VLNET_DROP_FLAG, 52, 48);
    for (int i = 0; i < 3; ++i)
        coreStoreF32(packet.At(28 + 4 * i), position[i]);
    *packet.At(40) = Byte(player);
    coreStoreU32(packet.At(44), value);
    SendToHost(packet);
}

void vlNetManager::SendSwapFlag(int player, int other, std::uint32_t first, std::uint32_t second)
{
    if (player != m_MyIndex || player < 0)
        return;
    netPacket packet;
    BuildTimed(packet, VLNET_SWAP_FLAG, 44, 40);
    *packet.At(28) = Byte(player);
    *packet.At(29) = Byte(other);
    coreStoreU32(packet.At(32), first);
    coreStoreU32(packet.At(36), second);
    SendToHost(packet);
}

void vlNetManager::SendShootPlayer(int shooter, int target, int weapon, std::uint32_t value)
{
    if (shooter != m_MyIndex || shooter < 0)
        return;
    netPacket packet;
    BuildTimed(packet, VLNET_SHOOT_PLAYER, 40, 36);
    *packet.At(28) = Byte(shooter);
    *packet.At(29) = Byte(target);
    *packet.At(30) = Byte(weapon);
    coreStoreU32(packet.At(32), value);
    SendToHost(packet);
}

void vlNetManager::SendSwapAndTrigger(int player, int other, int pickup, std::uint32_t value)
{
    if (player != m_MyIndex || player < 0)
        return;
    netPacket packet;
    BuildTimed(packet, VLNET_SWAP_AND_TRIGGER, 40, 36);
    *packet.At(28) = Byte(player);
    *packet.At(29) = Byte(other);
    *packet.At(30) = Byte(pickup);
    coreStoreU32(packet.At(32), value);
    SendToHost(packet);
}

// This message carries no clock, hence BuildPacket and a length of 36 where the timed events have
// 40 or more.
void vlNetManager::SendPickup(int player, int pickup, std::uint32_t value)
{
    if (player != m_MyIndex || player < 0)
        return;
    netPacket packet;
    BuildPacket(packet, VLNET_PICKUP, 36);
    *packet.At(28) = Byte(player);
    *packet.At(29) = Byte(pickup);
    coreStoreU32(packet.At(32), value);
    SendToHost(packet);
}

// False means that nothing was sent: no index yet, a null text or a length outside 0 to
// kChatChars. True means only that the message was handed on.
bool vlNetManager::SendChat(int length, int extra, const char* text)
{
    if (m_MyIndex < 0 || length < 0 || length > kChatChars || !text)
        return false;
    netPacket packet;
    BuildPacket(packet, VLNET_CHAT, GameCommandLength(VLNET_CHAT));
    *packet.At(28) = Byte(m_MyIndex);
    *packet.At(29) = Byte(extra);
    *packet.At(30) = Byte(length);
    // Exactly length bytes are copied and the count travels at 30, so the text needs no
    // terminator. A message of 72 bytes has room for 41 from here.
    std::memcpy(packet.At(31), text, static_cast<std::size_t>(length));
    SendToHost(packet);
    return true;
}

void vlNetManager::SendCustomRace()
{
    const int slot = VLCONFIG.mRaceConfig.mCustomRaceSlot;
    if (m_MyIndex != 0 || slot >= vlRaceSlotTable::kRecordCount)
        return;
    netPacket packet;
    BuildPacket(packet, VLNET_CUSTOM_RACE, GameCommandLength(VLNET_CUSTOM_RACE));
    // The message of 252 bytes leaves 224 after the header, so kCustomRaceBytes must not exceed
    // that.
    std::memcpy(packet.At(28), vlRaceSlots().Record(slot), kCustomRaceBytes);
    SendRel(packet, m_ValidMask & ~1u);
}

void vlNetManager::SendStartCountdown()
{
    if (m_MyIndex != 0)
        return;
    netPacket packet;
    BuildPacket(packet, VLNET_START_COUNTDOWN, 28);
    // The command itself is the whole message; it goes to each valid member except the host.
    SendRel(packet, m_ValidMask & ~1u);
}

void vlNetManager::SendStopCountdown()
{
    if (m_MyIndex != 0)
        return;
    netPacket packet;
    BuildPacket(packet, VLNET_STOP_COUNTDOWN, 28);
    SendRel(packet, m_ValidMask & ~1u);
}

void vlNetManager::SendPauseSimulation()
{
    netPacket packet;
    BuildPacket(packet, VLNET_PAUSE_SIMULATION, 32);
    *packet.At(28) = Byte(m_MyIndex);
    SendToHost(packet);
}

void vlNetManager::SendResumeSimulation()
{
    netPacket packet;
    BuildPacket(packet, VLNET_RESUME_SIMULATION, 32);
    *packet.At(28) = Byte(m_MyIndex);
    SendToHost(packet);
}

void vlNetManager::SendGameState(int request)
{
    netPacket packet;
    BuildPacket(packet, VLNET_GAME_STATE, 32);
    *packet.At(28) = Byte(request);
    SendToHost(packet);
}

void vlNetManager::SendRaceState(int state)
{
    netPacket packet;
    BuildPacket(packet, VLNET_RACE_STATE, 32);
    *packet.At(28) = Byte(state);
    SendToHost(packet);
}

void vlNetManager::SendTeamRequest()
{
    netPacket packet;
    BuildPacket(packet, VLNET_TEAM_REQUEST, 36);
    // Raised before it is stored, so successive requests carry different numbers. It also rises
    // when SendToHost drops the request for want of an index.
    coreStoreU32(packet.At(32), ++m_TeamRequestNumber);
    SendToHost(packet);
}

// The order in the packet is not that of the parameters: what comes first, then the sender's
// index, vehicle and colour.
void vlNetManager::SendPlayerConfig(int vehicle, int colour, int what)
{
    netPacket packet;
    BuildPacket(packet, VLNET_PLAYER_CONFIG, 32);
    *packet.At(28) = Byte(what);
    *packet.At(29) = Byte(m_MyIndex);
    *packet.At(30) = Byte(vehicle);
    *packet.At(31) = Byte(colour);
    SendToHost(packet);
}

// Reserves the next event and returns a pointer into m_AmbientBuffer for the caller to fill. The
// event is already counted, so its fields must be written before anything else queues or flushes;
// a flush copies the buffer as it stands.
std::uint8_t* vlNetManager::QueueAmbient(int kind)
{
    if (m_AmbientCount >= kAmbientEventsPerMessage) {
        coreWarningf("Flushing Ambient Requests prematurely");
        // Forced, because the warning has just been given; an unforced flush of a full queue would
        // also send, but warn again.
        FlushAmbients(true);
    }
    // Events begin at 32 in the buffer just as in the packet, so the third one lies at 32 + 2 *
    // kAmbientEventBytes.
    std::uint8_t* event = m_AmbientBuffer + 32 + kAmbientEventBytes * m_AmbientCount++;
    // The buffer is reused after each flush, so bytes a kind does not fill would otherwise carry
    // old data.
    std::memset(event, 0, kAmbientEventBytes);
    coreStoreU32(event, static_cast<std::uint32_t>(kind) & 0xFFFF);
    return event;
}

void vlNetManager::QueueAmbientActivate(int vehicle, int type, int rail, int variant, float position)
{
    std::uint8_t* event = QueueAmbient(1);
    coreStoreU16(event + 4, static_cast<std::uint16_t>(vehicle));
    coreStoreU16(event + 6, static_cast<std::uint16_t>(type));
    coreStoreU16(event + 8, static_cast<std::uint16_t>(rail));
    event[10] = Byte(variant);
    coreStoreF32(event + 12, position);
}

void vlNetManager::QueueAmbientPosition(int vehicle, const float position[3])
{
    std::uint8_t* event = QueueAmbient(5);
    for (int i = 0; i < 3; ++i)
        coreStoreF32(event + 4 + 4 * i, position[i]);
    // The vehicle follows the three floats here, where the other kinds hold it at 4. The event
    // thus reaches byte 18, which kAmbientEventBytes must cover.
    coreStoreU16(event + 16, static_cast<std::uint16_t>(vehicle));
}

void vlNetManager::QueueAmbientNextRail(int vehicle)
{
    coreStoreU16(QueueAmbient(6) + 4, static_cast<std::uint16_t>(vehicle));
}

void vlNetManager::QueueAmbientLaneChange(int vehicle, int fromRail, int toRail, float target)
{
    std::uint8_t* event = QueueAmbient(7);
    coreStoreU16(event + 4, static_cast<std::uint16_t>(vehicle));
    coreStoreU16(event + 6, static_cast<std::uint16_t>(fromRail));
    coreStoreU16(event + 8, static_cast<std::uint16_t>(toRail));
    coreStoreF32(event + 12, target);
}

void vlNetManager::QueueAmbientDeactivate(int vehicle)
{
    coreStoreU16(QueueAmbient(8) + 4, static_cast<std::uint16_t>(vehicle));
}

// Unforced, this sends only a full queue, so a partly filled one waits for a forced call. An empty
// queue sends nothing either way.
void vlNetManager::FlushAmbients(bool forced)
{
    if (m_AmbientCount == 0)
        return;
    if (!forced) {
        if (m_AmbientCount < kAmbientEventsPerMessage)
            return;
        coreWarningf("Flushing Ambient Requests prematurely");
    }
    // Only the events queued are sent: three of them make 32 + 3 * kAmbientEventBytes.
    const int length = 32 + kAmbientEventBytes * m_AmbientCount;
    netPacket packet;
    BuildTimed(packet, VLNET_AMBIENTS, length, 28);
    std::memcpy(packet.At(32), m_AmbientBuffer + 32, static_cast<std::size_t>(length - 32));
    // Reset before the host test, so on any other side the queued events are discarded rather than
    // piling up.
    m_AmbientCount = 0;
    if (m_MyIndex == 0)
        SendRel(packet, m_ValidMask & ~1u);
}
