#include "platform/directplay8/bench/EchoHost.h"

#include <chrono>
#include <csignal>
#include <poll.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace dp8bench {

const GUID kApplication = {0xBE7C0001, 0x0001, 0x0002, {1, 1, 2, 3, 5, 8, 13, 21}};

std::uint16_t BasePort() { return static_cast<std::uint16_t>(30000 + getpid() % 20000); }

namespace {

template <typename T>
T* Create(const CLSID& clsid, const IID& iid)
{
    void* object = nullptr;
    return SUCCEEDED(CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, iid, &object)) ? static_cast<T*>(object) : nullptr;
}

IDirectPlay8Address* Address(const std::string& url)
{
    IDirectPlay8Address* address = Create<IDirectPlay8Address>(CLSID_DirectPlay8Address, IID_IDirectPlay8Address);
    if (address)
        address->BuildFromURLA(url.c_str());
    return address;
}

DPN_APPLICATION_DESC Description()
{
    DPN_APPLICATION_DESC description{};
    description.dwSize = sizeof description;
    description.guidApplication = kApplication;
    return description;
}

HRESULT Echo(void* context, DWORD id, void* message)
{
    if (id == DPN_MSGID_INDICATE_CONNECT)
        static_cast<DPNMSG_INDICATE_CONNECT*>(message)->pvPlayerContext = context;
    if (id == DPN_MSGID_RECEIVE) {
        auto& receive = *static_cast<DPNMSG_RECEIVE*>(message);
        DPN_BUFFER_DESC buffer{receive.dwReceiveDataSize, receive.pReceiveData};
        static_cast<IDirectPlay8Server*>(context)->SendTo(receive.dpnidSender, &buffer, 1, 0, nullptr, nullptr,
                                                          DPNSEND_GUARANTEED | DPNSEND_NOCOMPLETE);
    }
    return DPN_OK;
}

[[noreturn]] void RunEchoHost(std::uint16_t port, int ready, int quit)
{
    CoInitialize(nullptr);
    auto* server = Create<IDirectPlay8Server>(CLSID_DirectPlay8Server, IID_IDirectPlay8Server);
    IDirectPlay8Address* device = Address("x-directplay:/hostname=127.0.0.2;port=" + std::to_string(port));
    if (!server || !device || FAILED(server->Initialize(server, Echo, 0)))
        _exit(1);
    DPN_APPLICATION_DESC description = Description();
    if (FAILED(server->Host(&description, &device, 1, nullptr, 0)))
        _exit(1);
    (void)!write(ready, "r", 1);
    pollfd wait{quit, POLLIN, 0};
    poll(&wait, 1, kIdleLimitMs);
    server->Close(0);
    _exit(0);
}

}  // namespace

bool EchoHostProcess::Start(std::uint16_t port)
{
    int ready[2], quit[2];
    if (pipe(ready) != 0)
        return false;
    if (pipe(quit) != 0) {
        close(ready[0]), close(ready[1]);
        return false;
    }
    m_Child = fork();
    if (m_Child == 0) {
        close(ready[0]), close(quit[1]);
        RunEchoHost(port, ready[1], quit[0]);
    }
    close(ready[1]), close(quit[0]);
    m_Quit = quit[1];
    char byte;
    pollfd wait{ready[0], POLLIN, 0};
    const bool started = m_Child > 0 && poll(&wait, 1, 10000) == 1 && read(ready[0], &byte, 1) == 1;
    close(ready[0]);
    return started;
}

EchoHostProcess::~EchoHostProcess()
{
    if (m_Quit >= 0) {
        (void)!write(m_Quit, "q", 1);
        close(m_Quit);
    }
    if (m_Child <= 0)
        return;
    int status = 0;
    for (int waited = 0; waitpid(m_Child, &status, WNOHANG) == 0; ++waited) {
        if (waited > 500) {
            kill(m_Child, SIGKILL);
            waitpid(m_Child, &status, 0);
            return;
        }
        usleep(10000);
    }
}

EchoClient::EchoClient() { CoInitialize(nullptr); }

bool EchoClient::Connect(std::uint16_t port)
{
    m_pClient = Create<IDirectPlay8Client>(CLSID_DirectPlay8Client, IID_IDirectPlay8Client);
    if (!m_pClient || FAILED(m_pClient->Initialize(this, Handle, 0)))
        return false;
    IDirectPlay8Address* host = Address("x-directplay:/hostname=127.0.0.2;port=" + std::to_string(port));
    IDirectPlay8Address* device = Address("x-directplay:/hostname=127.0.0.3");
    const DPN_APPLICATION_DESC description = Description();
    const bool connected = host && device &&
                           SUCCEEDED(m_pClient->Connect(&description, host, device, nullptr, 0, nullptr, nullptr, DPNCONNECT_SYNC));
    if (host)
        host->Release();
    if (device)
        device->Release();
    return connected;
}

bool EchoClient::RoundTrip(const void* data, std::uint32_t size, int limitMs)
{
    std::unique_lock<std::mutex> hold(m_Lock);
    const std::uint64_t before = m_nReceived;
    DPN_BUFFER_DESC buffer{size, static_cast<BYTE*>(const_cast<void*>(data))};
    m_pClient->Send(&buffer, 1, 0, nullptr, nullptr, DPNSEND_GUARANTEED | DPNSEND_NOCOMPLETE);
    return m_Changed.wait_for(hold, std::chrono::milliseconds(limitMs), [&] { return m_nReceived != before; });
}

HRESULT EchoClient::Handle(void* context, DWORD id, void*)
{
    if (id == DPN_MSGID_RECEIVE) {
        auto& client = *static_cast<EchoClient*>(context);
        std::lock_guard<std::mutex> hold(client.m_Lock);
        ++client.m_nReceived;
        client.m_Changed.notify_one();
    }
    return DPN_OK;
}

EchoClient::~EchoClient()
{
    if (m_pClient) {
        m_pClient->Close(0);
        m_pClient->Release();
    }
    CoUninitialize();
}

}  // namespace dp8bench
