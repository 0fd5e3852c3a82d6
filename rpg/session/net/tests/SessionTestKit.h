#pragma once
// Test helpers for network sessions: callbacks that record what the session reports and read
// received messages with a test reader, polling until an event with a limit as a safety net, the
// port of this test process, and session children in processes of their own.
//
// Every test process hosts its sessions on a port of its own (set before main runs), so that test
// programs side by side, and anything else on the machine at the usual port, never meet.

#include "rpg/session/net/NetSession.h"
#include "rpg/session/net/messages/MessageBlock.h"

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <sys/types.h>
#include <unistd.h>
#include <string>
#include <vector>

// A block of a 32-bit value and a text.
class CTextReader : public CBlockReader {
public:
    CTextReader() : CBlockReader("CSessionTest::Client_Text", 3) {}
    void Read(CMessageBlock& block) override
    {
        std::uint32_t value = 0;
        block.ReadU32(value);
        m_Texts.push_back(std::to_string(value) + ":" + block.ReadCString());
    }
    std::vector<std::string> m_Texts;
};

class CRecordingCallbacks : public CNetSessionCallbacks {
public:
    // Reads blocks of the readers of the given kind, each player's messages as a stream of its own.
    explicit CRecordingCallbacks(std::uint32_t kind) : m_nKind(kind) {}
    bool OnReceive(std::uint32_t player, const std::uint8_t* data, std::uint32_t length) override;
    void OnSessionTerminated(const char* title, const char* message) override
    {
        m_Terminated.push_back(std::string(title) + "|" + message);
    }
    void OnPlayerJoined(std::uint32_t player) override { m_Joined.push_back(player); }
    void OnPlayerLeft(std::uint32_t player) override { m_Left.push_back(player); }
    CNetConnection* CreateConnection(bool) override { return new CNetConnection; }

    CTextReader                m_Reader;
    std::vector<std::uint32_t> m_Joined, m_Left, m_Senders;
    std::vector<std::string>   m_Terminated;
    int                        m_nMalformed = 0;

private:
    std::uint32_t                                           m_nKind;
    std::map<std::uint32_t, std::unique_ptr<CMessageBlock>> m_Streams;
};

// Polls the sessions until the condition holds or 60 s have passed; answers the condition.
bool PollUntil(const std::vector<CNetSession*>& sessions, const std::function<bool()>& done);

// The session port of this test process: from the process id, below the ports the system hands
// out for outgoing connections and apart from those the platform's own tests choose.
inline std::uint16_t TestSessionPort() { return static_cast<std::uint16_t>(20000 + getpid() % 10000); }

// A child process that runs body once a byte arrives on `go` and ends with its result (20 when no
// byte comes). Fork before this process starts any threads.
pid_t ForkSessionChild(int go, const std::function<int()>& body);
// True when a byte waits on the descriptor.
bool HasByte(int fd);

// Sets an environment variable for the life of the object.
class CScopedEnvironment {
public:
    CScopedEnvironment(const char* name, const char* value) : m_Name(name) { setenv(name, value, 1); }
    ~CScopedEnvironment() { unsetenv(m_Name.c_str()); }

private:
    std::string m_Name;
};

// One connection's outgoing stream of text blocks.
class CTextSender {
public:
    CTextSender()
    {
        CBlockReader* readers[] = {&m_Writer};
        m_Block.BuildReaderList(0, readers, 1);
    }
    void Send(CNetSession& session, std::uint32_t player, std::uint32_t value, const char* text);

private:
    CTextReader   m_Writer;  // the same name as every receiver's reader
    CMessageBlock m_Block;
};
