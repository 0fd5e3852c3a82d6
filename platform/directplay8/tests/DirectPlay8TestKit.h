#pragma once
// What the DirectPlay stand-in's tests share: objects and addresses, a handler that records what
// it is told for the test thread to wait on, and a fixture with a host on 127.0.0.2.

#include "platform/directplay8/DirectPlay8.h"
#include "platform/winsock/Winsock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <unistd.h>
#include <vector>

namespace dp8test {

inline const GUID kApplication = {0x1234ABCD, 0x1111, 0x2222, {1, 2, 3, 4, 5, 6, 7, 8}};

inline std::uint16_t TestPort() { return static_cast<std::uint16_t>(30000 + getpid() % 20000); }

template <typename T>
T* Create(const CLSID& clsid, const IID& iid)
{
    void* object = nullptr;
    EXPECT_EQ(CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, iid, &object), S_OK);
    return static_cast<T*>(object);
}

IDirectPlay8Address* IpAddress(const char* host, std::uint16_t port);

// What a handler saw, for the test thread to wait on.
struct Events {
    std::mutex                              lock;
    std::condition_variable                 changed;
    std::vector<DPNID>                      created, destroyed;
    std::vector<std::string>                received;
    std::vector<std::string>                terminated;
    std::vector<std::string>                hosts;
    std::vector<HRESULT>                    completions;  // of sends, in order
    HRESULT                                 createAnswer = DPN_OK;
    IDirectPlay8Server*                     echoThrough = nullptr;  // when set, data goes back to its sender

    template <typename Done>
    bool WaitFor(Done done)
    {
        std::unique_lock<std::mutex> hold(lock);
        return changed.wait_for(hold, std::chrono::seconds(10), done);
    }
};

HRESULT Handle(void* context, DWORD id, void* message);

class DirectPlay8Test : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A client from the given loopback address; its Connect's result in `result`.
    IDirectPlay8Client* Join(Events& events, const char* from, const char16_t* name, HRESULT& result);
    static void         Send(IDirectPlay8Client* client, const std::string& text);

    Events                           m_Host;
    IDirectPlay8Server*              m_pServer = nullptr;
    std::vector<IDirectPlay8Client*> m_Clients;
};

}  // namespace dp8test
