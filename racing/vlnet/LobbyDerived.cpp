// vlLobbyDerived: the answers about a hosted match, and listing, hosting and NAT results passed
// into the matchmaking module's state.
#include "racing/vlnet/LobbyDerived.h"

#include "racing/vlgame/config/Config.h"
#include "racing/vlgame/services/NetManager.h"
#include "racing/vlnet/InternetState.h"
#include "racing/zel/src/core/Output.h"

#include <bit>
#include <new>

namespace {

// HandleQRKeyList announces these keys. 50 to 58 are the nine match attributes and 59 is the
// password flag. HandleQRServerKey also answers 1, 8, 11 and 62, which are not announced here. A
// tenth attribute would fall on 59, where the password case is matched first.
constexpr int kServerKeyList[] = {10, 50, 51, 52, 53, 54, 55, 56, 57, 58, 59, 63};

// 16-bit characters to 8-bit, keeping the low byte of each.
void AddNarrowed(LobbyReply* reply, const std::uint16_t* wide)
{
    char text[64] = {};
    // At most 63 characters are copied, so the last byte of the zero-filled buffer still ends the
    // string. A null name gives an empty string.
    for (std::size_t i = 0; wide && wide[i] && i + 1 < sizeof text; ++i)
        text[i] = char(wide[i] & 0xFF);
    LobbyReplyAddString(reply, text);
}

// HandleQRCount and the index check in HandleQRPlayerKey both use this number, so every index
// below the reported count passes that part of the check.
int RacePlayers() { return VLCONFIG.mRaceConfig.mNumPlayers; }

}  // namespace

vlLobbyDerived* vlLobbyDerived::Create()
{
    auto* lobby = new (std::nothrow) vlLobbyDerived;
    // A failed allocation is registered too: the singleton is then null, just as the return value
    // is.
    SetInstance(lobby);
    return lobby;
}

vlLobbyDerived::~vlLobbyDerived() = default;

void vlLobbyDerived::HandleListingGames(LobbyPeer* kitPeer, bool success, const char* name, LobbyServer server,
                                        bool staging, int event, int progress)
{
    vlFeInternetState& internet = vlFeInternetGetState();
    if (!success) {
        // A failure while the public address is still being discovered counts as a failed login,
        // so the login state is undone as well. A later failure costs only the search.
        if (internet.loginState == vlFeInternetState::kDiscoveringAddress) {
            coreErrorf("vlLobbyDerived::HandleListingGames() - Error during Login");
            internet.loggedIn = false;
            internet.loginState = vlFeInternetState::kLoggedOut;
            internet.publicAddress = vlFeInternetState::kUnknownAddress;
        }
        internet.searchState = vlFeInternetState::kSearchFailed;
    } else if (event == LobbyListingComplete && internet.loginState != vlFeInternetState::kDiscoveringAddress) {
        // Completion counts as a finished search only once address discovery is over; until then
        // the state is left alone.
        internet.searchState = vlFeInternetState::kSearchComplete;
        internet.publicAddress = GetPublicIP();
    }
    vlLobby::HandleListingGames(kitPeer, success, name, server, staging, event, progress);
}

void vlLobbyDerived::HandleCreateStagingRoom(LobbyPeer* kitPeer, bool success, int result, LobbyRoomType room)
{
    // The base handler keeps the room bookkeeping and returns early for an invalid room or a
    // failure. The hosting result below is recorded in either case, from success alone.
    vlLobby::HandleCreateStagingRoom(kitPeer, success, result, room);
    vlFeInternetState& internet = vlFeInternetGetState();
    internet.hostState = success ? vlFeInternetState::kHosting : vlFeInternetState::kHostFailed;
    internet.hosting = success;
    // Set for success and failure alike, after the two fields that say which it was.
    internet.hostResultReady = true;
}

void vlLobbyDerived::HandleQRServerKey(LobbyPeer*, int key, LobbyReply* reply)
{
    const vlNetManagerDerived* manager = vlNetManagerDerived::GetInstance();
    switch (key) {
    case 1: LobbyReplyAddString(reply, userName); return;
    // Counts the members by their bits: a mask of 0x0B gives 3. Without a manager the count is 0.
    case 8: LobbyReplyAddInt(reply, manager ? std::popcount(manager->GetValidMask()) : 0); return;
    case 10: LobbyReplyAddInt(reply, manager ? int(manager->GetMaxPeers()) : 0); return;
    case 11: LobbyReplyAddString(reply, "openstaging"); return;
    case 59: LobbyReplyAddInt(reply, hasPassword ? 1 : 0); return;
    case 62:
        coreWarningf("Got UNMANGLEDNAME_KEY - ignoring");
        LobbyReplyAddString(reply, "UPGRADE_HOSER");
        return;
    case 63:
        // The version is reported even without a manager, from the constant that vlNetManager
        // returns itself.
        LobbyReplyAddInt(reply, int(manager ? manager->GetProtocolVersion() : vlNetManager::kProtocolVersion));
        return;
    default:
        // Key 53 reads matchAttributes[3], the race. The range ends at 58, which keeps the index
        // inside the array.
        if (key >= 50 && key < 50 + kAttributeCount)
            LobbyReplyAddInt(reply, matchAttributes[key - 50]);
        else
            LobbyReplyAddString(reply, "");
        return;
    }
}

void vlLobbyDerived::HandleQRPlayerKey(LobbyPeer*, int key, int index, LobbyReply* reply)
{
    vlNetManagerDerived* manager = vlNetManagerDerived::GetInstance();
    // The configured player count alone is not enough, because GetSlot masks its index with 7: an
    // index of 8 would quietly read slot 0.
    if (index < 0 || index >= RacePlayers() || index >= netPeerManager::kMaxPeers || !manager) {
        coreWarningf("vlLobbyDerived::HandleQRPlayerKey() - index=%d", index);
        LobbyReplyAddString(reply, "");
        return;
    }
    if (key == LobbyKeyPlayer)
        AddNarrowed(reply, manager->GetPeerName(index));
    else if (key == LobbyKeyPing)
        LobbyReplyAddInt(reply, int(manager->GetSlot(index).roundTrip));
    else
        LobbyReplyAddString(reply, "");
}

void vlLobbyDerived::HandleQRTeamKey(LobbyPeer* kitPeer, int key, int index, LobbyReply* reply)
{
    vlLobby::HandleQRTeamKey(kitPeer, key, index, reply);
    // Whatever the key or index, an empty string is added; HandleQRCount reports no teams.
    LobbyReplyAddString(reply, "");
}

void vlLobbyDerived::HandleQRKeyList(LobbyPeer*, LobbyKeyKind kind, LobbyKeyList* list)
{
    if (kind == LobbyServerKeys)
        for (int key : kServerKeyList)
            LobbyKeyListAdd(list, key);
}

int vlLobbyDerived::HandleQRCount(LobbyPeer*, LobbyKeyKind kind)
{
    // This is the number of players configured for the race, not the number of members connected,
    // which key 8 gives.
    if (kind == LobbyPlayerKeys)
        return RacePlayers();
    // Teams are a known kind with a count of zero; other kinds also get zero, but with a warning.
    if (kind != LobbyTeamKeys)
        coreWarningf("HandleQRCount - type=%d", int(kind));
    return 0;
}

void vlLobbyDerived::HandleNegotiateCompleted(int result, winsock::SOCKET, const sockaddr_in* partner)
{
    vlFeInternetState& internet = vlFeInternetGetState();
    switch (result) {
    case LobbyNatSuccess:
        // Cleared first so that nothing of an earlier negotiation remains. Without a partner the
        // address and port stay zero, though the state still becomes succeeded. The failure cases
        // leave the address as it was.
        internet.negotiatedAddress = {};
        internet.negotiatedAddress.sin_family = winsock::AF_INET;
        if (partner) {
            // Address and port are copied as they stand in the sockaddr_in, in network byte order,
            // so they need no conversion before use with sockets.
            internet.negotiatedAddress.sin_addr = partner->sin_addr;
            internet.negotiatedAddress.sin_port = partner->sin_port;
        }
        internet.natState = vlFeInternetState::kNatSucceeded;
        return;
    case LobbyNatDeadbeatPartner:
        coreErrorf("Partner did not register with the NAT server");
        internet.natState = vlFeInternetState::kNatPartnerMissing;
        return;
    case LobbyNatInitTimeout:
        coreErrorf("Unable to communicate with NAT negotiation server");
        internet.natState = vlFeInternetState::kNatServerUnreachable;
        return;
    case LobbyNatPingTimeout:
        coreErrorf("NAT negotiation port guess didn't seem to work");
        internet.natState = vlFeInternetState::kNatPortGuessFailed;
        return;
    default:
        coreErrorf("Unknown error with NAT negotiation server");
        internet.natState = vlFeInternetState::kNatUnknownError;
        return;
    }
}
