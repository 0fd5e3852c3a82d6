// The game's commands on the peer layer: their names, their least sizes and their dispatch to
// the handler operations.

#include "racing/vlnet/NetManager.h"

#include "racing/zel/src/core/Output.h"

namespace {

// Each entry gives a command's name and its least packet size. Find turns a command number into an
// entry, and GameCommandLength, GetCommandName and ReceivePacket all work from it. The sizes also
// serve the sending side: SendRaceConfig, SendChat and SendCustomRace build their packets at the
// length listed here, so a change alters what is sent as well as what is accepted.
struct CommandInfo {
    const char* name;
    int         length;   // the least size; 0: refused on receipt
};

// Commands 32 to 64, by number.
constexpr CommandInfo kCommands[] = {
    {"INPUT", 38},          {"PLAYER", 72},           {"PLAYER_AND_INPUT", 84},     {"RACE_CONFIG", 128},
    {"PAUSE_SIMULATION", 32}, {"RESUME_SIMULATION", 32}, {"LOAD_RACE", 0},         {"RESET", 0},
    {"COMPLAINT", 40},      {"GAME_STATE", 32},       {"RACE_STATE", 32},           {"PLAYER_CONFIG", 32},
    {"CHECKPOINT", 40},     {"RESET_FLAG", 40},       {"PICKUP_FLAG", 40},          {"RETURN_FLAG", 44},
    {"DROP_FLAG", 52},      {"SWAP_FLAG", 44},        {"SHOOT_PLAYER", 40},         {"SWAP_AND_TRIGGER", 40},
    {"AMBIENTS", 32},       {"HEARTBEAT", 40},        {"PLAYER_DAMAGE", 60},        {"PICKUP", 36},
    {"CHAT", 72},           {"CUSTOM_RACE", 252},     {"VLNET_START_COUNTDOWN", 28}, {"", 28},
    {"VLNET_NAT_START", 56}, {"VLNET_NAT_STOP", 32},  {"VLNET_NAT_RESULT", 48},    {"VLNET_CONNECTION_STATUS", 28},
    {"TEAM_REQUEST", 36},
};
// This checks the number of entries, not their order: a command's place in the table must equal
// its number less VLNET_INPUT.
static_assert(sizeof kCommands / sizeof kCommands[0] == VLNET_TEAM_REQUEST - VLNET_INPUT + 1);

const CommandInfo* Find(int command)
{
    return command >= VLNET_INPUT && command <= VLNET_TEAM_REQUEST ? &kCommands[command - VLNET_INPUT] : nullptr;
}

} // namespace

// Zero stands both for a number outside the table and for a listed command that is refused, and
// ReceivePacket treats the two alike.
int vlNetManager::GameCommandLength(int command)
{
    const CommandInfo* info = Find(command);
    return info ? info->length : 0;
}

const char* vlNetManager::GetCommandName(int command) const
{
    if (const CommandInfo* info = Find(command))
        return info->name;
    if (command == 92)
        return "GAMESPY";
    return netPeerManager::GetCommandName(command);
}

// Besides packets from other members, this takes the host's own requests, which SendToHost passes
// in with sender 0.
void vlNetManager::ReceivePacket(netPacket& packet, int sender)
{
    const int command = packet.header.m_Command;
    const int least = GameCommandLength(command);
    if (least == 0) {
        coreErrorf("vlNetManager::ReceivePacket() unrecognized message %d", command);
        return;
    }
    // The size is a floor, not an exact match, because VLNET_AMBIENTS grows with its events. It
    // lets handlers read fixed offsets: HandleHeartbeat reads four bytes at 36, which the least
    // size of 40 just covers.
    if (packet.header.m_Length < least) {
        coreWarningf("vlNetManager::ReceivePacket() - %s of %d bytes is shorter than its %d; dropped",
                     GetCommandName(command), packet.header.m_Length, least);
        return;
    }
    using Handler = void (vlNetManager::*)(netPacket&, int);
    // The handlers stand in the same order as kCommands. The two null entries fall on LOAD_RACE
    // and RESET, whose size of 0 has already turned them away above; giving either a size requires
    // a handler here too.
    static constexpr Handler kHandlers[] = {
        &vlNetManager::HandleInput,          &vlNetManager::HandlePlayer,
        &vlNetManager::HandlePlayerAndInput, &vlNetManager::HandleRaceConfig,
        &vlNetManager::HandlePauseSimulation, &vlNetManager::HandleResumeSimulation,
        nullptr,                             nullptr,
        &vlNetManager::HandleComplaint,      &vlNetManager::HandleGameState,
        &vlNetManager::HandleRaceState,      &vlNetManager::HandlePlayerConfig,
        &vlNetManager::HandleCheckpoint,     &vlNetManager::HandleResetFlag,
        &vlNetManager::HandlePickupFlag,     &vlNetManager::HandleReturnFlag,
        &vlNetManager::HandleDropFlag,       &vlNetManager::HandleSwapFlag,
        &vlNetManager::HandleShootPlayer,    &vlNetManager::HandleSwapAndTriggerPickup,
        &vlNetManager::HandleAmbients,       &vlNetManager::HandleHeartbeat,
        &vlNetManager::HandlePlayerDamage,   &vlNetManager::HandlePickup,
        &vlNetManager::HandleChat,           &vlNetManager::HandleCustomRace,
        &vlNetManager::HandleStartCountdown, &vlNetManager::HandleStopCountdown,
        &vlNetManager::HandleNatStart,       &vlNetManager::HandleNatStop,
        &vlNetManager::HandleNatResult,      &vlNetManager::HandleConnectionStatus,
        &vlNetManager::HandleTeamRequest,
    };
    static_assert(sizeof kHandlers / sizeof kHandlers[0] == sizeof kCommands / sizeof kCommands[0]);
    (this->*kHandlers[command - VLNET_INPUT])(packet, sender);
}
