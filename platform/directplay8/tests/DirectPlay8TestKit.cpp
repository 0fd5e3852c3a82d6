/*
 * Supplies the tests with addresses, a message handler and a fixture that runs a host. SetUp
 * starts the server with m_Host as its handler context, and Join adds clients whose context is the
 * Events the test passes in. Handle serves both sides: it records each message it knows in the
 * Events behind its context and wakes the thread waiting in WaitFor. TearDown closes the clients
 * before the server.
 */
#include "platform/directplay8/tests/DirectPlay8TestKit.h"

#include <cstring>

namespace dp8test {

// The caller owns the returned address and must release it. The host text is widened char by char,
// so it has to be ASCII.
IDirectPlay8Address* IpAddress(const char* host, std::uint16_t port)
{
    auto* address = Create<IDirectPlay8Address>(CLSID_DirectPlay8Address, IID_IDirectPlay8Address);
    address->SetSP(&CLSID_DP8SP_TCPIP);
    const std::u16string wide(host, host + std::strlen(host));
    address->AddComponent("hostname", wide.c_str(), static_cast<DWORD>(2 * (wide.size() + 1)), DPNA_DATATYPE_STRING);
    const DWORD value = port;
    address->AddComponent("port", &value, 4, DPNA_DATATYPE_DWORD);
    return address;
}

HRESULT Handle(void* context, DWORD id, void* message)
{
    auto& events = *static_cast<Events*>(context);
    // Held for the whole message, so a WaitFor predicate sees a record either before or after the
    // change, not halfway.
    std::lock_guard<std::mutex> hold(events.lock);
    HRESULT answer = DPN_OK;
    switch (id) {
    // The context set here comes back with the player's CREATE_PLAYER message, where a null one
    // marks the host itself.
    case DPN_MSGID_INDICATE_CONNECT: static_cast<DPNMSG_INDICATE_CONNECT*>(message)->pvPlayerContext = &events; break;
    case DPN_MSGID_CREATE_PLAYER: {
        auto* create = static_cast<DPNMSG_CREATE_PLAYER*>(message);
        if (!create->pvPlayerContext)
            break;  // the host's own player
        // A failing createAnswer becomes the handler's result and turns the joiner away; its id is
        // then not recorded.
        answer = events.createAnswer;
        if (SUCCEEDED(answer))
            events.created.push_back(create->dpnidPlayer);
        break;
    }
    case DPN_MSGID_DESTROY_PLAYER: events.destroyed.push_back(static_cast<DPNMSG_DESTROY_PLAYER*>(message)->dpnidPlayer); break;
    case DPN_MSGID_RECEIVE: {
        auto* receive = static_cast<DPNMSG_RECEIVE*>(message);
        // Built from pointer and size, so zero bytes inside the data are kept.
        events.received.emplace_back(reinterpret_cast<char*>(receive->pReceiveData), receive->dwReceiveDataSize);
        DPN_BUFFER_DESC back{receive->dwReceiveDataSize, receive->pReceiveData};
        if (events.echoThrough)
            events.echoThrough->SendTo(receive->dpnidSender, &back, 1, 0, nullptr, nullptr, DPNSEND_GUARANTEED);
        break;
    }
    case DPN_MSGID_TERMINATE_SESSION: {
        auto* end = static_cast<DPNMSG_TERMINATE_SESSION*>(message);
        events.terminated.emplace_back(static_cast<char*>(end->pvTerminateData), end->dwTerminateDataSize);
        break;
    }
    case DPN_MSGID_ENUM_HOSTS_RESPONSE: {
        auto* found = static_cast<DPNMSG_ENUM_HOSTS_RESPONSE*>(message);
        char url[256];
        DWORD size = sizeof url;
        found->pAddressSender->GetURLA(url, &size);
        const WCHAR* name = found->pApplicationDescription->pwszSessionName;
        std::string text(url);
        // The name follows the URL with no separator, and each unit is cut to a char, which suits
        // ASCII names only.
        for (; name && *name; ++name)
            text.push_back(static_cast<char>(*name));
        events.hosts.push_back(text);
        break;
    }
    case DPN_MSGID_SEND_COMPLETE: events.completions.push_back(static_cast<DPNMSG_SEND_COMPLETE*>(message)->hResultCode); break;
    default: break;
    }
    events.changed.notify_all();
    return answer;
}

void DirectPlay8Test::SetUp()
{
    CoInitialize(nullptr);
    m_pServer = Create<IDirectPlay8Server>(CLSID_DirectPlay8Server, IID_IDirectPlay8Server);
    ASSERT_EQ(m_pServer->Initialize(&m_Host, Handle, 0), DPN_OK);
    IDirectPlay8Address* device = IpAddress("127.0.0.2", TestPort());
    DPN_APPLICATION_DESC description{};
    description.dwSize = sizeof description;
    description.dwFlags = DPNSESSION_CLIENT_SERVER;
    description.guidApplication = kApplication;
    description.dwMaxPlayers = 3;
    std::u16string name = u"Test Session";
    // The description only points at the name, so the string has to live until Host returns.
    description.pwszSessionName = name.data();
    ASSERT_EQ(m_pServer->Host(&description, &device, 1, nullptr, 0), DPN_OK);
    device->Release();
}

void DirectPlay8Test::TearDown()
{
    // This covers each client in the list, including one that the test has closed itself, and
    // comes before the server goes away.
    for (IDirectPlay8Client* client : m_Clients) {
        client->Close(0);
        client->Release();
    }
    m_pServer->Close(0);
    m_pServer->Release();
    CoUninitialize();
}

IDirectPlay8Client* DirectPlay8Test::Join(Events& events, const char* from, const char16_t* name, HRESULT& result)
{
    auto* client = Create<IDirectPlay8Client>(CLSID_DirectPlay8Client, IID_IDirectPlay8Client);
    // Listed before it connects, so TearDown releases it even when the join is refused. The
    // pointer returned is therefore borrowed, and a test must not release it.
    m_Clients.push_back(client);
    client->Initialize(&events, Handle, 0);
    std::u16string player = name;
    DPN_PLAYER_INFO info{sizeof info, DPNINFO_NAME, player.data(), nullptr, 0, 0};
    // The name has to be set before Connect, as it travels in the connect request.
    client->SetClientInfo(&info, nullptr, nullptr, DPNSETCLIENTINFO_SYNC);
    DPN_APPLICATION_DESC description{};
    description.dwSize = sizeof description;
    description.guidApplication = kApplication;
    IDirectPlay8Address* host = IpAddress("127.0.0.2", TestPort());
    IDirectPlay8Address* device = IpAddress(from, 0);
    // With DPNCONNECT_SYNC the call returns once the join is decided, so `result` is the final
    // outcome.
    result = client->Connect(&description, host, device, nullptr, 0, nullptr, nullptr, DPNCONNECT_SYNC);
    host->Release();
    device->Release();
    return client;
}

void DirectPlay8Test::Send(IDirectPlay8Client* client, const std::string& text)
{
    DPN_BUFFER_DESC buffer{static_cast<DWORD>(text.size()), reinterpret_cast<BYTE*>(const_cast<char*>(text.data()))};
    client->Send(&buffer, 1, 0, nullptr, nullptr, DPNSEND_GUARANTEED);
}

}  // namespace dp8test
