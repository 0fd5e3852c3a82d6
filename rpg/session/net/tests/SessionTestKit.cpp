/*
 * Fixtures that drive network sessions inside a test process and in forked children. Received
 * bytes go through a separate message stream for each player into one shared reader, while the
 * polling loop gives every listed session its turn until the awaited condition holds.
 */
#include "rpg/session/net/tests/SessionTestKit.h"

#include "rpg/session/net/DirectPlay8Session.h"
#include "rpg/session/net/messages/PeerMessage.h"

#include <chrono>
#include <thread>
#include <poll.h>
#include <unistd.h>

namespace {

// The comma expression turns the SetPort call into a static initializer, so it needs no call from
// a test.
[[maybe_unused]] const bool g_portChosen = (CDirectPlay8Session::SetPort(TestSessionPort()), true);

}  // namespace

pid_t ForkSessionChild(int go, const std::function<int()>& body)
{
    const pid_t child = fork();
    if (child != 0)
        return child;
    pollfd wait{go, POLLIN, 0};
    char byte = 0;
    // If the parent closes its end without writing, poll can wake but read returns 0, so the child
    // still ends with 20.
    if (poll(&wait, 1, 120000) != 1 || read(go, &byte, 1) != 1)
        _exit(20);
    // _exit skips the exit handlers and stdio buffers inherited from the parent, which would
    // otherwise run or be written twice.
    _exit(body());
}

bool HasByte(int fd)
{
    pollfd wait{fd, POLLIN, 0};
    return poll(&wait, 1, 0) == 1;
}

bool CRecordingCallbacks::OnReceive(std::uint32_t player, const std::uint8_t* data, std::uint32_t length)
{
    m_Senders.push_back(player);
    std::unique_ptr<CMessageBlock>& stream = m_Streams[player];
    if (!stream) {
        stream = std::make_unique<CMessageBlock>();
        CBlockReader* readers[] = {&m_Reader};
        stream->BuildReaderList(m_nKind, readers, 1);
    }
    const bool sound = ReadPeerMessage(*stream, data, length);
    m_nMalformed += !sound;
    return sound;
}

bool PollUntil(const std::vector<CNetSession*>& sessions, const std::function<bool()>& done)
{
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!done()) {
        if (std::chrono::steady_clock::now() > limit)
            return false;
        for (CNetSession* session : sessions)
            session->Poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

void CTextSender::Send(CNetSession& session, std::uint32_t player, std::uint32_t value, const char* text)
{
    m_Block.BeginBlock(m_Writer, 0);
    m_Block.WriteU32(value);
    m_Block.WriteString(text);
    session.SendAndReset(player, m_Block);
}
