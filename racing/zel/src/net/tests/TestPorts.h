#pragma once
// Ports for the network tests of one process: a run of consecutive UDP ports that are free on
// the wildcard address, searched from a port derived from the process id, so that test
// processes running side by side walk apart.

#include "platform/winsock/Winsock.h"
#include "racing/zel/src/file/RemoteFile.h"

#include <unistd.h>

#include <vector>

// The first port of `count` consecutive free ports; 0 when none is found.
inline int FreePortRun(int count)
{
    InitWinSock();
    int found = 0;
    for (int base = 20000 + static_cast<int>(::getpid() % 2000) * 20; !found && base < 65000; base += count + 7) {
        std::vector<SOCKET> held;
        bool                free = true;
        for (int i = 0; i < count && free; ++i) {
            SOCKET      s = socket(winsock::AF_INET, winsock::SOCK_DGRAM, 0);
            sockaddr_in any{};
            any.sin_family = winsock::AF_INET;
            any.sin_port = htons(static_cast<winsock::u_short>(base + i));
            free = bind(s, reinterpret_cast<const sockaddr*>(&any), sizeof any) == 0;
            held.push_back(s);
        }
        for (SOCKET s : held)
            closesocket(s);
        if (free)
            found = base;
    }
    ShutdownWinSock();
    return found;
}

// A UDP socket bound to the wildcard address on `port`, or INVALID_SOCKET.
inline SOCKET HoldPort(int port)
{
    SOCKET      s = socket(winsock::AF_INET, winsock::SOCK_DGRAM, 0);
    sockaddr_in any{};
    any.sin_family = winsock::AF_INET;
    any.sin_port = htons(static_cast<winsock::u_short>(port));
    if (bind(s, reinterpret_cast<const sockaddr*>(&any), sizeof any) != 0) {
        closesocket(s);
        return INVALID_SOCKET;
    }
    return s;
}

// Waits until the socket has a datagram, at most `seconds`; false when none came.
inline bool WaitReadable(SOCKET s, long seconds = 10)
{
    winsock::fd_set set;
    winsock::FdZero(&set);
    winsock::FdSet(s, &set);
    winsock::timeval limit{seconds, 0};
    return select(0, &set, nullptr, nullptr, &limit) == 1;
}
