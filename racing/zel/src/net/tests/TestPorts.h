#pragma once
// Ports for the network tests of one process: a run of consecutive UDP ports that are free on
// the wildcard address, searched from a port derived from the process id, so that test
// processes running side by side walk apart. Each port of a run found is claimed for the rest of
// the process (a lock on a file named after it in the temporary folder, which ends with the
// process), so that no other test process on the machine finds it too while the programs it
// starts have not bound it yet.

#include "platform/winsock/Winsock.h"
#include "racing/zel/src/file/RemoteFile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

// Claims the ports from `first` to `first + count - 1` for this process (see above); false, and
// nothing claimed, when another process holds one of them.
inline bool ClaimPortRun(int first, int count)
{
    std::error_code ignored;
    const std::filesystem::path folder = std::filesystem::temp_directory_path(ignored) / "vl2-test-ports";
    std::filesystem::create_directories(folder, ignored);
    std::vector<int> held;
    for (int port = first; port < first + count; ++port) {
        const int file = ::open((folder / std::to_string(port)).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
        if (file >= 0 && ::flock(file, LOCK_EX | LOCK_NB) == 0) {
            held.push_back(file);
            continue;
        }
        if (file >= 0)
            ::close(file);
        for (int claimed : held)
            ::close(claimed);
        return false;
    }
    return true;   // the files stay open, holding the claim, until the process ends
}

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
        if (free && ClaimPortRun(base, count))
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
