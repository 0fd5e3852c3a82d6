// The lobby kit's NAT negotiation. Each side registers its cookie and side with the server from
// its game socket (again every half second until the server answers), learns the partner's
// address, then pings the partner directly until it hears a ping or an answer from it. A side
// finishes with a result exactly once, unless cancelled; finished negotiations stay in the list
// (still answering the partner's pings) until the list is freed.
#include "platform/lobbykit/internal/LobbyPeerState.h"

#include <vector>

using namespace lobbywire;

namespace {

constexpr auto kRegisterEvery = std::chrono::milliseconds(500);
constexpr auto kPingEvery = std::chrono::milliseconds(100);
constexpr auto kServerPatience = std::chrono::seconds(5);   // longer than the server's partner wait
// With a ping every 100 ms this leaves room for about 30 tries, provided LobbyNatThink is called
// often enough.
constexpr auto kPingPatience = std::chrono::seconds(3);

// Registering leads to Pinging once the server names the partner, or straight to Finished on a
// timeout or a refusal. Pinging ends in Finished, and Cancelled can follow any stage. Entries in
// the last two stages stay in the list until LobbyNatFreeNegotiations.
enum class Stage { Registering, Pinging, Finished, Cancelled };

struct Negotiation {
    winsock::SOCKET           socket = winsock::INVALID_SOCKET;
    std::uint32_t             cookie = 0;
    int                       side = 0;
    LobbyNatProgressCallback  progress = nullptr;
    LobbyNatCompletedCallback completed = nullptr;
    void*                     userData = nullptr;
    Stage                     stage = Stage::Registering;
    // All zero until the server's answer arrives, so a negotiation that fails while registering
    // hands a zero address to its callback.
    sockaddr_in               partner = {};
    // `started` limits the wait for the server and `stageStarted` the pinging. `lastSent` paces
    // both registrations and pings.
    LobbyClock::time_point    started, stageStarted, lastSent;
};

// Nothing here locks the list, so the LobbyNat calls belong on one thread.
std::vector<Negotiation> g_Negotiations;

// A copy of all that a completed callback needs, so that reporting does not depend on list entries
// the callback may move or clear.
struct Completion {
    LobbyNatCompletedCallback completed;
    int                       result;
    winsock::SOCKET           socket;
    sockaddr_in               partner;
    void*                     userData;
};

// The frame takes 12 of the 16 bytes: 6 of magic, 1 type, 4 cookie and 1 side. It leaves through
// the game's own socket because the address others see must be the one the game will use. A failed
// send is ignored, as registrations and pings are repeated by timer.
void SendFrame(const Negotiation& negotiation, std::uint8_t type, const sockaddr_in& to)
{
    std::uint8_t datagram[16];
    Writer       writer(datagram, sizeof datagram);
    writer.Bytes(kNatMagic, sizeof kNatMagic);
    writer.U8(type);
    writer.U32(negotiation.cookie);
    writer.U8(std::uint8_t(negotiation.side));
    sendto(negotiation.socket, reinterpret_cast<const char*>(datagram), int(writer.Size()), 0,
           reinterpret_cast<const sockaddr*>(&to), sizeof to);
}

// Looks the server's address up on each send, so a LobbyKitSetServer call also reaches
// negotiations that are still registering.
void Register(Negotiation& negotiation)
{
    SendFrame(negotiation, kNatInit, lobbykit::ServerAddress());
    negotiation.lastSent = LobbyClock::now();
}

void Ping(Negotiation& negotiation)
{
    SendFrame(negotiation, kNatPing, negotiation.partner);
    negotiation.lastSent = LobbyClock::now();
}

// Marks the negotiation finished; the callback runs once the list is no longer walked, since it
// may begin or cancel negotiations.
Completion Finish(Negotiation& negotiation, int result)
{
    negotiation.stage = Stage::Finished;
    return {negotiation.completed, result, negotiation.socket, negotiation.partner, negotiation.userData};
}

// The partner pointer given to the callback refers to the local copy and is good only during the
// call.
void Report(const std::vector<Completion>& completions)
{
    for (const Completion& completion : completions)
        if (completion.completed)
            completion.completed(completion.result, completion.socket, &completion.partner, completion.userData);
}

// Both sides are in network order, so they compare without conversion.
bool SameAddress(const sockaddr_in& a, const sockaddr_in& b)
{
    return a.sin_addr.s_addr == b.sin_addr.s_addr && a.sin_port == b.sin_port;
}

}  // namespace

LobbyNatBeginResult LobbyNatBegin(winsock::SOCKET gameSocket, int cookie, int clientIndex,
                                  LobbyNatProgressCallback progress, LobbyNatCompletedCallback completed,
                                  void* userData)
{
    if (gameSocket == winsock::INVALID_SOCKET || clientIndex < 0 || clientIndex > 1)
        return LobbyNatBadSocket;
    // Cookie and side together identify an entry, so one process may run both sides of the same
    // cookie. A cancelled pair can be begun again at once, a finished one only after the list is
    // freed.
    for (const Negotiation& negotiation : g_Negotiations)
        if (negotiation.cookie == std::uint32_t(cookie) && negotiation.side == clientIndex &&
            negotiation.stage != Stage::Cancelled)
            return LobbyNatDuplicateCookie;
    Negotiation negotiation;
    negotiation.socket = gameSocket;
    negotiation.cookie = std::uint32_t(cookie);
    negotiation.side = clientIndex;
    negotiation.progress = progress;
    negotiation.completed = completed;
    negotiation.userData = userData;
    negotiation.started = negotiation.stageStarted = LobbyClock::now();
    // Comes before the push_back because it sets lastSent, which has to be in the copy that the
    // list keeps.
    Register(negotiation);
    g_Negotiations.push_back(negotiation);
    return LobbyNatStarted;
}

// Marks both sides if this process runs both, and calls no callback. Entries are not erased, which
// keeps the list intact when a progress callback cancels during the walk. A finished entry stops
// answering pings too.
void LobbyNatCancel(int cookie)
{
    for (Negotiation& negotiation : g_Negotiations)
        if (negotiation.cookie == std::uint32_t(cookie))
            negotiation.stage = Stage::Cancelled;
}

void LobbyNatThink()
{
    const auto              now = LobbyClock::now();
    std::vector<Completion> completions;
    for (Negotiation& negotiation : g_Negotiations) {
        if (negotiation.stage == Stage::Registering) {
            // Measured from the beginning, not from the last registration, so repeating the
            // request does not extend the wait.
            if (now - negotiation.started > kServerPatience)
                completions.push_back(Finish(negotiation, LobbyNatInitTimeout));
            else if (now - negotiation.lastSent >= kRegisterEvery)
                Register(negotiation);
        } else if (negotiation.stage == Stage::Pinging) {
            if (now - negotiation.stageStarted > kPingPatience)
                completions.push_back(Finish(negotiation, LobbyNatPingTimeout));
            else if (now - negotiation.lastSent >= kPingEvery)
                Ping(negotiation);
        }
    }
    Report(completions);
}

void LobbyNatProcessPacket(const std::uint8_t* bytes, int length, const sockaddr_in* sender)
{
    NatFrame frame;
    if (!sender || length <= 0 || !ReadNatFrame(bytes, std::size_t(length), frame))
        return;
    const sockaddr_in       server = lobbykit::ServerAddress();
    std::vector<Completion> completions;
    // The walk goes on after a match, since both sides of a cookie may be in this list.
    for (Negotiation& negotiation : g_Negotiations) {
        if (negotiation.cookie != frame.cookie || negotiation.stage == Stage::Cancelled)
            continue;
        if (frame.type == kNatConnect) {
            // Only the server tells a side where its partner is.
            if (negotiation.stage != Stage::Registering || negotiation.side != frame.side || !SameAddress(*sender, server))
                continue;
            // The server's own result code goes to the callback as it came.
            if (frame.result != LobbyNatSuccess) {
                completions.push_back(Finish(negotiation, frame.result));
                continue;
            }
            negotiation.partner.sin_family = winsock::AF_INET;
            negotiation.partner.sin_addr.s_addr = htonl(frame.address);
            negotiation.partner.sin_port = htons(frame.port);
            negotiation.stage = Stage::Pinging;
            negotiation.stageStarted = LobbyClock::now();
            // Runs while g_Negotiations is being walked, so this callback must not begin or free
            // negotiations; cancelling only changes a stage.
            if (negotiation.progress)
                negotiation.progress(1, negotiation.userData);
            // The first ping goes out at once instead of at the next LobbyNatThink, and it also
            // opens this side's own NAT towards the partner.
            Ping(negotiation);
            continue;
        }
        // A ping or its answer: only from the partner the server named, from the other side.
        if (negotiation.stage == Stage::Registering || !SameAddress(*sender, negotiation.partner) ||
            frame.side == negotiation.side)
            continue;
        // Answered in the Finished stage as well: this side may be done while the partner has
        // heard nothing yet and still needs an answer to finish.
        if (frame.type == kNatPing)
            SendFrame(negotiation, kNatPong, negotiation.partner);
        // A ping proves the path as well as an answer does. The stage test keeps later frames from
        // reporting a second time.
        if (negotiation.stage == Stage::Pinging)
            completions.push_back(Finish(negotiation, LobbyNatSuccess));
    }
    Report(completions);
}

// Unfinished negotiations end without their completed callback.
void LobbyNatFreeNegotiations()
{
    g_Negotiations.clear();
}
