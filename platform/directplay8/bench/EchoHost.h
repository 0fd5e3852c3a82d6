#pragma once
// What the DirectPlay benchmarks share: a DirectPlay host in a child process of its own on
// 127.0.0.2 that sends every message back to its sender, and a client of this process that
// connects to it from 127.0.0.3 and waits for each echo.
//
// Fork the host before this process starts any thread. Every wait has a limit: a child whose
// parent goes quiet for a minute ends, and one that does not end when told is killed. Not
// thread-safe; one object per benchmark run. Includes no system socket header, so that it goes
// beside the Winsock stand-in.

#include "platform/directplay8/DirectPlay8.h"

#include <sys/types.h>

#include <condition_variable>
#include <cstdint>
#include <mutex>

namespace dp8bench {

constexpr int kIdleLimitMs = 60000;  // a child whose parent went quiet this long ends
extern const GUID kApplication;

// A port of this process's own, from its id.
std::uint16_t BasePort();

class EchoHostProcess {
public:
    EchoHostProcess() = default;
    ~EchoHostProcess();  // tells the child to close, and waits for it (kills it after 5 s)
    EchoHostProcess(const EchoHostProcess&) = delete;
    EchoHostProcess& operator=(const EchoHostProcess&) = delete;

    // Forks the host onto 127.0.0.2:port; true once it listens (within 10 s).
    bool Start(std::uint16_t port);

private:
    pid_t m_Child = -1;
    int   m_Quit = -1;  // the write end of the child's quit pipe
};

class EchoClient {
public:
    EchoClient();
    ~EchoClient();
    EchoClient(const EchoClient&) = delete;
    EchoClient& operator=(const EchoClient&) = delete;

    // Joins the echo host on 127.0.0.2:port from 127.0.0.3; false when it cannot.
    bool Connect(std::uint16_t port);
    // Sends `size` bytes (guaranteed) and waits up to `limitMs` for the echo; false when none came.
    bool RoundTrip(const void* data, std::uint32_t size, int limitMs);

private:
    static HRESULT Handle(void* context, DWORD id, void* message);

    IDirectPlay8Client*     m_pClient = nullptr;
    std::mutex              m_Lock;
    std::condition_variable m_Changed;
    std::uint64_t           m_nReceived = 0;
};

}  // namespace dp8bench
