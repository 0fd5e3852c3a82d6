// vlLobby's room and chat handlers. The lobby never enters a room itself; these run only when
// the kit reports a room event, and keep the rooms' player lists and show the chat lines.
#include "racing/vlnet/Lobby.h"

#include "platform/win32/system/Clock.h"
#include "racing/zel/src/core/Output.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr int kChatChars = 256;   // a chat line: at most 255 characters

// Guards each use of a room as an index into players, inRoom and the name table. The kit's values
// arrive by plain casts, so a handler must check before indexing.
bool ValidRoom(vlLobby::LobbyRoomType room) { return room >= vlLobby::TitleRoom && room <= vlLobby::StagingRoom; }

}  // namespace

const char* vlLobby::RoomName(LobbyRoomType room)
{
    // Indexed by the enumerator, so the names must keep the order of LobbyRoomType.
    static constexpr const char* kNames[] = {"TitleRoom", "GroupRoom", "StagingRoom"};
    return ValidRoom(room) ? kNames[room] : "";
}

std::uint32_t vlLobby::NickHash(const char* nickText)
{
    std::uint32_t hash = 0;
    for (const char* c = nickText ? nickText : ""; *c; ++c) {
        // The cast keeps characters above 127 positive; with a signed char they would be
        // subtracted. "AB" gives 0x41, then 0x410 + 0x42 = 0x452.
        hash = (hash << 4) + std::uint32_t(static_cast<unsigned char>(*c));
        const std::uint32_t high = hash & 0xF0000000u;
        if (high != 0)
            hash ^= high >> 24;
        // The top four bits have been folded into bits 4 to 7 and are now cleared, so the hash
        // stays below 2^28 after each character. A null or empty nick hashes to 0.
        hash ^= high;
    }
    return hash;
}

void vlLobby::EnumPlayers(LobbyRoomType room)
{
    if (!ValidRoom(room))
        return;
    // HandleEnumPlayers only appends, so the old list must go first or its players would appear
    // twice. Without a peer the list simply stays empty.
    players[room].Clear();
    if (peer)
        LobbyEnumPlayers(peer, ::LobbyRoomType(room),
                         [](LobbyPeer* kitPeer, bool success, ::LobbyRoomType kitRoom, int index, const char* playerNick,
                            int flags, void* param) {
                             // The kit takes a plain function pointer, so the lambda captures
                             // nothing and gets the lobby back from param. The lobby must live
                             // until the last of these callbacks.
                             static_cast<vlLobby*>(param)->HandleEnumPlayers(kitPeer, success, LobbyRoomType(kitRoom),
                                                                             index, playerNick, flags);
                         },
                         this);
}

void vlLobby::HandleConnect(LobbyPeer*, bool success)
{
    connected = success ? 1 : 0;
    if (success)
        DisplayMessage("Connected to Server", 0, 0);
    else
        coreErrorf("Failed to connect");
}

void vlLobby::HandleNickError(LobbyPeer*, int, const char*)
{
    coreErrorf("Nickname error - '%s' probably already taken", nick);
    // Each refusal adds a digit to the nick that was just refused, so it grows with each retry.
    // Past 100 characters it starts again from nothing but digits.
    if (std::strlen(nick) > 100)
        nick[0] = '\0';
    ++nickRetries;
    // One step of a linear congruential generator seeded with the tick count, giving 0 to 32767. A
    // tick count of 0 gives 38, so the digit is 8 and "Ace" becomes "Ace8".
    const std::uint32_t draw = ((GetTickCount() * 214013u + 2531011u) >> 16) & 0x7FFF;
    const std::size_t   length = std::strlen(nick);
    // Both the digit and the terminator must fit; otherwise the same nick is sent again.
    if (length + 1 < sizeof nick) {
        nick[length] = char('0' + draw % 10);
        nick[length + 1] = '\0';
    }
    if (peer)
        LobbyRetryWithNick(peer, nick);
}

void vlLobby::HandleDisconnected(LobbyPeer*, const char* reason)
{
    // Any reason other than a duplicate logon, null included, counts as a lost connection.
    disconnectReason = reason && std::strcmp(reason, kLobbyReasonDuplicateLogon) == 0 ? kDuplicateLogon : kConnectionLost;
}

void vlLobby::HandleEnumPlayers(LobbyPeer*, bool success, LobbyRoomType room, int index, const char* playerNick, int)
{
    if (!ValidRoom(room))
        return;
    if (!success) {
        coreErrorf("Enum %s players failed", RoomName(room));
        return;
    }
    // An index of -1 comes without a player, so nothing is added for it.
    if (index != -1) {
        auto* entry = new LobbyPlayerEntry;
        // The entry holds its own copy of the nick, which HandlePlayerChangedNick releases with
        // delete[]; CopyName must therefore return array memory.
        entry->nick = CopyName(playerNick);
        players[room].Append(entry);
    }
}

void vlLobby::HandleRoomMessage(LobbyPeer*, LobbyRoomType room, const char* from, const char* text, int messageType)
{
    char line[kChatChars];
    std::snprintf(line, sizeof line, "(%s) %s: %s", RoomName(room), from ? from : "", text ? text : "");
    DisplayMessage(line, NickHash(from), 0);
    // The character after "echo" is skipped whatever it is, and something must follow it: "echo
    // hi" sends back "hi", while "echo " sends nothing. The reply is cut from the full text, not
    // from the shortened display line.
    if (text && std::strlen(text) > 5 && std::strncmp(text, "echo", 4) == 0)
        SendRoomMessage(text + 5, room, messageType);
}

void vlLobby::HandlePlayerMessage(LobbyPeer*, const char* from, const char* text, int)
{
    char line[kChatChars];
    std::snprintf(line, sizeof line, "(PRIVATE) %s: %s", from ? from : "", text ? text : "");
    DisplayMessage(line, NickHash(from), 0);
}

void vlLobby::HandleGameStarted(LobbyPeer*, std::uint32_t address, const char* text)
{
    char line[kChatChars];
    // The highest byte is printed first, so the address is taken as a host-order number. The colon
    // appears only when there is text.
    std::snprintf(line, sizeof line, "The game is starting at %u.%u.%u.%u%s%s", address >> 24, address >> 16 & 255,
                  address >> 8 & 255, address & 255, text && text[0] ? ": " : "", text ? text : "");
    DisplayMessage(line, 0, 0);
}

void vlLobby::HandlePlayerJoined(LobbyPeer*, LobbyRoomType room, const char* playerNick)
{
    if (!ValidRoom(room))
        return;
    auto* entry = new LobbyPlayerEntry;
    entry->nick = CopyName(playerNick);
    players[room].Append(entry);
    char line[kChatChars];
    std::snprintf(line, sizeof line, "%s joined the %s", entry->nick, RoomName(room));
    DisplayMessage(line, NickHash(playerNick), 0);
}

void vlLobby::HandlePlayerLeft(LobbyPeer*, LobbyRoomType room, const char* playerNick, const char* reason)
{
    if (!ValidRoom(room))
        return;
    LobbyPlayerEntry* before = nullptr;
    for (LobbyPlayerEntry* entry = players[room].head; entry; before = entry, entry = entry->next) {
        if (std::strcmp(entry->nick, playerNick ? playerNick : "") != 0)
            continue;
        (before ? before->next : players[room].head) = entry->next;
        // When the last entry goes, the one before it becomes the tail. If it was the only entry,
        // before is null and both head and tail end up null.
        if (players[room].tail == entry)
            players[room].tail = before;
        --players[room].count;
        delete entry;
        char line[kChatChars];
        if (reason && reason[0])
            std::snprintf(line, sizeof line, "%s left the %s: %s", playerNick, RoomName(room), reason);
        else
            std::snprintf(line, sizeof line, "%s left the %s", playerNick, RoomName(room));
        DisplayMessage(line, NickHash(playerNick), 0);
        // The loop must end here, since its step would read next from the deleted entry. Only the
        // first entry with this nick is removed.
        return;
    }
    coreErrorf("HandlePlayerLeft - couldn't find player %s in %s", playerNick ? playerNick : "", RoomName(room));
}

void vlLobby::HandlePlayerChangedNick(LobbyPeer*, LobbyRoomType room, const char* oldNick, const char* newNick)
{
    if (!ValidRoom(room))
        return;
    for (LobbyPlayerEntry* entry = players[room].head; entry; entry = entry->next) {
        if (std::strcmp(entry->nick, oldNick ? oldNick : "") != 0)
            continue;
        delete[] entry->nick;
        // The entry is renamed in place, so its position and the list's count do not change.
        entry->nick = CopyName(newNick);
        char line[kChatChars];
        std::snprintf(line, sizeof line, "%s in %s changed nicks to %s", oldNick, RoomName(room), entry->nick);
        DisplayMessage(line, NickHash(newNick), 0);
        return;
    }
    coreErrorf("HandlePlayerChangedNick - couldn't find player %s in %s", oldNick ? oldNick : "", RoomName(room));
}

void vlLobby::HandleListGroupRooms(LobbyPeer*, bool success, int groupId, LobbyServer server, const char* name,
                                   int waiting, int maxWaiting, int gameCount, int playing)
{
    if (!success) {
        coreErrorf("HandleListGroupRooms - failed");
        return;
    }
    // A group id of 0 describes no room and is not listed.
    if (groupId == 0)
        return;
    auto* entry = new LobbyRoomEntry;
    entry->name = CopyName(name);
    entry->groupId = groupId;
    entry->server = server;
    entry->numWaiting = waiting;
    entry->maxWaiting = maxWaiting;
    entry->numGames = gameCount;
    entry->numPlaying = playing;
    rooms.Append(entry);
}

void vlLobby::HandleJoinRoom(LobbyPeer*, bool success, int, LobbyRoomType room)
{
    if (!ValidRoom(room))
        return;
    if (!success) {
        coreWarningf("HandleJoinRoom - join failed");
        inRoom[room] = 0;
        return;
    }
    inRoom[room] = 1;
    // The list is rebuilt from the kit on joining, which drops players left from an earlier stay.
    EnumPlayers(room);
}

void vlLobby::HandleCreateStagingRoom(LobbyPeer*, bool success, int, LobbyRoomType room)
{
    if (!ValidRoom(room))
        return;
    if (!success) {
        coreWarningf("HandleCreateStagingRoom - create failed");
        inRoom[room] = 0;
        return;
    }
    // Runs before inRoom is set, so anything it triggers still sees the old value.
    ReportStateChanged();
    inRoom[room] = 1;
    EnumPlayers(room);
}

void vlLobby::DisplayMessage(const char* text, std::uint32_t, int)
{
    // The text goes through "%s" because chat may contain percent signs, which would otherwise be
    // read as format directives.
    coreDisplayf("%s", text ? text : "");
}

void vlLobby::SendRoomMessage(const char* text, LobbyRoomType room, int messageType)
{
    // Without a peer or a valid room the message is dropped silently. The cast needs the lobby's
    // room values to equal the kit's.
    if (peer && ValidRoom(room))
        LobbyMessageRoom(peer, ::LobbyRoomType(room), text, messageType);
}
