/*
 * Runs a network session over DirectPlay 8, as host or as client, with work split between
 * DirectPlay's threads and the main thread. OnMessage runs on DirectPlay's threads and mostly just
 * records what happened: joins and leaves in the player table, data in the receive queue, and the
 * end of the session as a text and a flag, each group under its own lock. Poll, called on the main
 * thread, turns those records into connection objects and game callbacks. A connection has two
 * numbers: its slot in the player table stays fixed and travels as DirectPlay's context, while its
 * index in m_Connections shifts when an earlier player leaves. Host or Connect starts a session,
 * and Close returns the object to an idle state with one local connection.
 */
#include "rpg/session/net/DirectPlay8Session.h"

#include "platform/win32/system/Clock.h"
#include "rpg/core/shell/system/HostServices.h"
#include "rpg/session/net/hosting/MasterServerReporting.h"
#include "rpg/session/net/messages/MessageBlock.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr char  kErrorTitle[] = "Multiplayer Netword Error";
constexpr char  kDirectPlayMissing[] =
    "DirectPlay 8 or greater is required to use the multiplayer feature.  You need to install Microsoft DirectX 8 or greater.";
constexpr std::uintptr_t kJoiningContext = 0x51A7;  // any nonzero value: the joining player is handled
constexpr std::uint32_t  kMaxNameLength  = 255;

// One port for the whole process. It is read when an address is built, so SetPort has no effect on
// an address that already carries a port.
std::uint16_t g_nPort = CDirectPlay8Session::kDefaultPort;

CNetSession* MakeDirectPlay8Session(CNetSessionCallbacks& callbacks) { return new CDirectPlay8Session(callbacks); }

// The initializer runs during static initialization, so linking this file in is enough to make
// DirectPlay the session factory; nothing has to call it.
const bool g_FactoryRegistered = [] {
    SetNetSessionFactory(MakeDirectPlay8Session);
    return true;
}();

// Widens byte by byte, so 0xE9 becomes U+00E9. The cast to unsigned char matters: a negative char
// would otherwise turn into a code near 0xFFFF. Null text gives an empty string, and text past
// maxLength is cut.
std::u16string Wide(const char* text, std::size_t maxLength = 0xFFFF)
{
    std::u16string out;
    for (; text && *text && out.size() < maxLength; ++text)
        out.push_back(static_cast<unsigned char>(*text));
    return out;
}

// 8-bit text of wide text: codes above 255 become '?'.
CStr Narrow(const WCHAR* text, std::size_t maxLength)
{
    std::string out;
    for (; text && *text && out.size() < maxLength; ++text)
        out.push_back(*text < 256 ? static_cast<char>(*text) : '?');
    return CStr(out.c_str());
}

// Both texts must be non-null. An empty part matches any text, since find answers 0 for it. The
// casts keep tolower inside its defined range for bytes above 127.
bool ContainsNoCase(const char* text, const char* part)
{
    std::string a(text), b(part);
    for (char& c : a) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (char& c : b) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return a.find(b) != std::string::npos;
}

// Hosting, searching and connecting all start from this description, so they agree on the
// application GUID, by which DirectPlay tells this game's sessions from others.
DPN_APPLICATION_DESC ApplicationDescription()
{
    DPN_APPLICATION_DESC description{};
    description.dwSize = sizeof description;
    description.guidApplication = CDirectPlay8Session::kApplicationGuid;
    return description;
}

}  // namespace

// Part of the protocol between machines: builds with different values do not find or join each
// other's sessions.
const GUID CDirectPlay8Session::kApplicationGuid = {0x5A1D7C43, 0x3E0B, 0x4F62, {0x9C, 0x11, 0x72, 0xB4, 0x0D, 0xE8, 0x26, 0x9A}};

void FreeServiceProviders(SServiceProvider* list)
{
    while (list) {
        SServiceProvider* next = list->m_pNext;
        delete list;
        list = next;
    }
}

// Gives back the two address references that the host-enumeration response took for each entry.
// The next pointer is read before the delete, and a null list is fine.
void FreeFoundHosts(SFoundHost* list)
{
    while (list) {
        SFoundHost* next = list->m_pNext;
        if (list->m_pHost) list->m_pHost->Release();
        if (list->m_pDevice) list->m_pDevice->Release();
        delete list;
        list = next;
    }
}

CDirectPlay8Session::CDirectPlay8Session(CNetSessionCallbacks& callbacks) : CNetSession(callbacks)
{
    // CoInitialize also succeeds when COM was already started on this thread, and that call needs
    // its own CoUninitialize. Only a failure leaves nothing to undo, hence the flag.
    m_bComStarted = SUCCEEDED(CoInitialize(nullptr));
    RebuildConnections();
}

// The order matters: the objects go before the queue is emptied, so no handler can add to it
// afterwards, and COM ends last because the objects are COM objects.
CDirectPlay8Session::~CDirectPlay8Session()
{
    StopMasterServerReporting(*this);
    ReleaseObjects();
    ClearReceiveQueue();
    if (m_bComStarted)
        CoUninitialize();
}

// ---- objects ------------------------------------------------------------------------------------

void CDirectPlay8Session::ReleaseObjects()
{
    // Closing first stops the objects' threads, so no handler call outlives them.
    if (m_pServer) {
        m_pServer->Close(0);
        m_pServer->Release();
        m_pServer = nullptr;
    }
    if (m_pClient) {
        m_pClient->Close(0);
        m_pClient->Release();
        m_pClient = nullptr;
    }
    if (m_pDevice) {
        m_pDevice->Release();
        m_pDevice = nullptr;
    }
}

// An existing address is kept with the components it already has; PrepareDevice then sets the
// provider on it again.
bool CDirectPlay8Session::CreateDevice()
{
    if (m_pDevice)
        return true;
    const HRESULT result = CoCreateInstance(CLSID_DirectPlay8Address, nullptr, CLSCTX_INPROC_SERVER, IID_IDirectPlay8Address,
                                            reinterpret_cast<void**>(&m_pDevice));
    return SUCCEEDED(result);
}

bool CDirectPlay8Session::CreateObjects(bool server)
{
    // Both kinds of object are dropped whichever one is wanted, so at most one of server and
    // client exists afterwards. Calling this during a session therefore cuts its transport.
    // m_pDevice is left alone, so an address prepared earlier survives.
    for (IUnknown** object : {reinterpret_cast<IUnknown**>(&m_pServer), reinterpret_cast<IUnknown**>(&m_pClient)}) {
        if (*object) {
            if (object == reinterpret_cast<IUnknown**>(&m_pServer)) m_pServer->Close(0);
            else m_pClient->Close(0);
            (*object)->Release();
            *object = nullptr;
        }
    }
    const HRESULT result =
        server ? CoCreateInstance(CLSID_DirectPlay8Server, nullptr, CLSCTX_INPROC_SERVER, IID_IDirectPlay8Server,
                                  reinterpret_cast<void**>(&m_pServer))
               : CoCreateInstance(CLSID_DirectPlay8Client, nullptr, CLSCTX_INPROC_SERVER, IID_IDirectPlay8Client,
                                  reinterpret_cast<void**>(&m_pClient));
    // Only an unregistered class means that DirectPlay is missing; other failures are reported to
    // the caller by the result alone.
    if (result == REGDB_E_CLASSNOTREG)
        ShowErrorBox(kErrorTitle, kDirectPlayMissing);
    if (FAILED(result))
        return false;
    // From here on DirectPlay may call HandleMessage on its own threads, with this object as the
    // context.
    const HRESULT started = server ? m_pServer->Initialize(this, HandleMessage, 0) : m_pClient->Initialize(this, HandleMessage, 0);
    return SUCCEEDED(started) && CreateDevice();
}

// Tests by making a client object and releasing it at once, so COM must already be started on the
// calling thread.
bool CDirectPlay8Session::IsDirectPlayAvailable()
{
    IDirectPlay8Client* client = nullptr;
    if (FAILED(CoCreateInstance(CLSID_DirectPlay8Client, nullptr, CLSCTX_INPROC_SERVER, IID_IDirectPlay8Client,
                                reinterpret_cast<void**>(&client))))
        return false;
    client->Release();
    return true;
}

// Answers a list the caller frees with FreeServiceProviders, or null after an error box.
// CreateObjects(false) replaces any server or client object in use, so this belongs before a
// session and not within one.
SServiceProvider* CDirectPlay8Session::EnumServiceProviders()
{
    SServiceProvider* list = nullptr;
    DWORD size = 0, count = 0;
    std::vector<std::uint8_t> buffer;
    // The first call passes no buffer, so DPNERR_BUFFERTOOSMALL is the expected answer and brings
    // the size needed. The names found by the second call point into the buffer; Narrow copies
    // them before it goes away. Each entry is put in front, which reverses DirectPlay's order.
    if (CreateObjects(false) && m_pClient->EnumServiceProviders(nullptr, nullptr, nullptr, &size, &count, 0) == DPNERR_BUFFERTOOSMALL) {
        buffer.resize(size);
        auto* providers = reinterpret_cast<DPN_SERVICE_PROVIDER_INFO*>(buffer.data());
        if (SUCCEEDED(m_pClient->EnumServiceProviders(nullptr, nullptr, providers, &size, &count, 0)))
            for (DWORD i = 0; i < count; ++i)
                list = new SServiceProvider{Narrow(providers[i].pwszName, kMaxNameLength), list, providers[i].guid};
    }
    if (!list)
        ShowErrorBox(kErrorTitle, "Could not find any DirectPlay service Providers");
    return list;
}

// A null provider means TCP/IP with the port of SetPort. A provider chosen from the list gets no
// port component here.
bool CDirectPlay8Session::PrepareDevice(const SServiceProvider* provider)
{
    if (provider)
        return CreateDevice() && SUCCEEDED(m_pDevice->SetSP(&provider->m_Guid));
    const DWORD port = GetPort();
    return CreateDevice() && SUCCEEDED(m_pDevice->SetSP(&CLSID_DP8SP_TCPIP)) &&
           SUCCEEDED(m_pDevice->AddComponent("port", &port, sizeof port, DPNA_DATATYPE_DWORD));
}

bool CDirectPlay8Session::PrepareObjects(bool server, const SServiceProvider* provider)
{
    return CreateObjects(server) && PrepareDevice(provider);
}

// Takes the first provider whose name contains the given text in any case, so "tcp" would match
// "Foo TCP Bar". The list stays alive until PrepareDevice has used the chosen entry's GUID.
bool CDirectPlay8Session::SelectServiceProvider(const char* name)
{
    SServiceProvider* list = EnumServiceProviders();
    const SServiceProvider* chosen = list;
    while (chosen && !ContainsNoCase(chosen->m_Name.GetCString(), name))
        chosen = chosen->m_pNext;
    bool prepared = false;
    if (chosen) {
        prepared = PrepareDevice(chosen);
    } else {
        CStr text("Could not find an \"");
        text.Append(name).Append("\" service Provider");
        ShowErrorBox(kErrorTitle, text.GetCString());
    }
    FreeServiceProviders(list);
    return prepared;
}

// Adds the hosts found to the front of the list passed in and answers the new head; without a
// client object the list comes back unchanged.
SFoundHost* CDirectPlay8Session::EnumHosts(SFoundHost* list)
{
    if (!m_pClient && !CreateObjects(false))
        return list;
    // The list is parked in a member for the time of the search because the responses arrive in
    // OnMessage on other threads. DPNENUMHOSTS_SYNC holds this thread until the search is over,
    // and only then is the list taken back.
    m_pFoundHosts = list;
    const DPN_APPLICATION_DESC description = ApplicationDescription();
    m_pClient->EnumHosts(&description, nullptr, m_pDevice, 0, 0, 0, nullptr, nullptr, DPNENUMHOSTS_SYNC);
    list = m_pFoundHosts;
    m_pFoundHosts = nullptr;
    return list;
}

// ---- hosting, joining and closing -----------------------------------------------------------------

CNetConnection* CDirectPlay8Session::RebuildConnections()
{
    // Made while the old records still exist, so that the game can carry the local player's
    // state over (hosting while a game runs keeps player 0 on its map).
    CNetConnection* local = m_Callbacks.CreateConnection(true);
    DeleteConnections();
    {
        // The handler reads and writes this table on DirectPlay's threads, so the reset needs the
        // lock. An emptied entry also no longer points at a deleted connection.
        std::lock_guard<std::mutex> hold(m_PlayerLock);
        for (SPlayerEntry& entry : m_Players)
            entry = SPlayerEntry{};
        m_bPlayersChanged = false;
    }
    // Without a local connection the array stays empty; Host and Connect take the null as a
    // failure.
    if (!local)
        return nullptr;
    local->m_nPlayerId = 0xFFFFFFFFu;
    local->m_nSlot = 0;
    local->m_bLocal = true;
    local->m_bRemote = false;
    // m_LocalPlayer must be set before the rebuild, as Host and Connect do, or connection 0 would
    // carry the previous options.
    local->GetPlayerOptions() = m_LocalPlayer;
    m_Connections.push_back(local);
    return local;
}

void CDirectPlay8Session::ResetPlayers() { RebuildConnections(); }

std::uint16_t CDirectPlay8Session::GetPort() { return g_nPort; }

void CDirectPlay8Session::SetPort(std::uint16_t port) { g_nPort = port; }

// The server listens on m_pDevice with the provider and port that PrepareDevice put there earlier;
// nothing here sets them. Answers the host's own connection, or null on failure.
CNetConnection* CDirectPlay8Session::Host(const CPlayerOptions& localPlayer, const SHostSettings& settings)
{
    m_bHandshakeDone = false;
    m_HostSettings = settings;
    m_LocalPlayer = localPlayer;
    if (!CreateObjects(true))
        return nullptr;
    // Set before the server opens, because the handler consults m_bHost when a player leaves or
    // floods the queue, and that can happen as soon as the server is up.
    m_bActive = m_bHost = true;
    CNetConnection* local = RebuildConnections();

    // The description structures hold bare pointers into these strings, so the strings must live
    // until the calls below return.
    std::u16string name = Wide(localPlayer.m_Name.GetCString());
    const DPN_PLAYER_INFO info{sizeof info, DPNINFO_NAME, name.data(), nullptr, 0, 0};
    std::u16string session = Wide(settings.m_ServerName.GetCString(), 259);
    DPN_APPLICATION_DESC description = ApplicationDescription();
    description.dwFlags = DPNSESSION_CLIENT_SERVER;
    // The transport's own ceiling. The limit of the host's settings is applied later in
    // ProcessPlayerTable, where a refused player can be told why.
    description.dwMaxPlayers = kMaxPlayers;
    description.pwszSessionName = session.data();
    description.pvApplicationReservedData = const_cast<char*>(settings.m_ServerName.GetCString());
    description.dwApplicationReservedDataSize = static_cast<DWORD>(std::strlen(settings.m_ServerName.GetCString()) + 1);
    if (!local || FAILED(m_pServer->SetServerInfo(&info, nullptr, nullptr, DPNSETSERVERINFO_SYNC)) ||
        FAILED(m_pServer->Host(&description, &m_pDevice, 1, nullptr, 0))) {
        m_bActive = false;
        return nullptr;
    }
    SetGameMode("openplaying");
    StartMasterServerReporting(*this);
    return local;
}

// A non-empty hostText wins over found; with neither, the call fails as an invalid parameter. The
// call blocks until the connection stands or has failed, and m_bHost stays false after a failure.
CNetConnection* CDirectPlay8Session::Connect(const char* hostText, const SFoundHost* found, const CPlayerOptions& localPlayer)
{
    m_bHandshakeDone = false;
    m_nBytesBeforeGreeting = 0;
    m_LocalPlayer = localPlayer;
    if (!m_pClient && !CreateObjects(false))
        return nullptr;
    m_bActive = true;
    m_bHost = false;
    CNetConnection* server = RebuildConnections();

    std::u16string name = Wide(localPlayer.m_Name.GetCString());
    const DPN_PLAYER_INFO info{sizeof info, DPNINFO_NAME, name.data(), nullptr, 0, 0};
    const DPN_APPLICATION_DESC description = ApplicationDescription();
    HRESULT result = server ? m_pClient->SetClientInfo(&info, nullptr, nullptr, DPNSETCLIENTINFO_SYNC) : DPNERR_GENERIC;
    if (SUCCEEDED(result) && hostText && *hostText) {
        IDirectPlay8Address* host = nullptr;
        result = CoCreateInstance(CLSID_DirectPlay8Address, nullptr, CLSCTX_INPROC_SERVER, IID_IDirectPlay8Address,
                                  reinterpret_cast<void**>(&host));
        if (SUCCEEDED(result) && FAILED(host->BuildFromURLA(hostText))) {
            const std::u16string wideHost = Wide(hostText);
            const DWORD port = GetPort();
            host->SetSP(&CLSID_DP8SP_TCPIP);
            host->AddComponent("hostname", wideHost.c_str(), static_cast<DWORD>(2 * (wideHost.size() + 1)), DPNA_DATATYPE_STRING);
            host->AddComponent("port", &port, sizeof port, DPNA_DATATYPE_DWORD);
        }
        if (SUCCEEDED(result)) {
            // The local address must use the same provider as the host's. A host found by a search
            // brings its own matching device address instead.
            m_pDevice->SetSP(&CLSID_DP8SP_TCPIP);
            result = m_pClient->Connect(&description, host, m_pDevice, nullptr, 0, nullptr, nullptr, DPNCONNECT_SYNC);
        }
        if (host)
            host->Release();
    } else if (SUCCEEDED(result)) {
        result = found ? m_pClient->Connect(&description, found->m_pHost, found->m_pDevice, nullptr, 0, nullptr, nullptr,
                                            DPNCONNECT_SYNC)
                       : DPNERR_INVALIDPARAM;
    }
    if (FAILED(result)) {
        m_bActive = false;
        return nullptr;
    }
    m_Callbacks.OnConnected();
    return server;
}

// Also works when no session is active. Closing the transport comes first, so that nothing new
// enters the queue while it is emptied. ReleaseObjects drops m_pDevice too, so a later Host needs
// it prepared again.
void CDirectPlay8Session::Close()
{
    if (m_bActive) {
        if (m_bHost) {
            SetGameMode("exiting");
            StopMasterServerReporting(*this);
        }
        if (m_bHost && m_pServer)
            m_pServer->Close(0);
        else if (!m_bHost && m_pClient)
            m_pClient->Close(0);
        m_bActive = false;
    }
    ClearReceiveQueue();
    RebuildConnections();
    // The idle state counts as host: connection 0 is the local player's own, not a server's.
    m_bHost = true;
    m_Callbacks.OnSessionClosed();
    ReleaseObjects();
}

// ---- the message handler (DirectPlay's threads) -----------------------------------------------------

HRESULT CDirectPlay8Session::HandleMessage(void* context, DWORD messageId, void* message)
{
    return static_cast<CDirectPlay8Session*>(context)->OnMessage(messageId, message);
}

HRESULT CDirectPlay8Session::OnMessage(DWORD messageId, void* message)
{
    switch (messageId) {
    case DPN_MSGID_CREATE_PLAYER: {
        auto& create = *static_cast<DPNMSG_CREATE_PLAYER*>(message);
        // DPN_MSGID_INDICATE_CONNECT gave each joining player a nonzero context, so a null one
        // marks the player that the host itself creates.
        if (!create.pvPlayerContext)
            return DPN_OK;  // the host's own player
        std::lock_guard<std::mutex> hold(m_PlayerLock);
        // Slots are handed out from the top down to 1, because slot 0 stands for connection 0. An
        // entry is taken while its join waits for the main thread or while it has a connection.
        for (std::uint32_t slot = kSlotCount - 1; slot >= 1; --slot) {
            SPlayerEntry& entry = m_Players[slot];
            if (entry.m_bNew || entry.m_pConnection)
                continue;
            entry.m_bNew = true;
            entry.m_nId = create.dpnidPlayer;
            m_bPlayersChanged = true;
            // Replaces the joining mark with the slot, which DirectPlay then passes along with
            // this player's later messages.
            create.pvPlayerContext = reinterpret_cast<void*>(static_cast<std::uintptr_t>(slot));
            return DPN_OK;
        }
        return DPNERR_HOSTREJECTEDCONNECTION;
    }
    case DPN_MSGID_INDICATE_CONNECT:
        static_cast<DPNMSG_INDICATE_CONNECT*>(message)->pvPlayerContext = reinterpret_cast<void*>(kJoiningContext);
        return DPN_OK;
    case DPN_MSGID_DESTROY_PLAYER: {
        const auto& destroy = *static_cast<DPNMSG_DESTROY_PLAYER*>(message);
        const auto slot = reinterpret_cast<std::uintptr_t>(destroy.pvPlayerContext);
        if (!m_bHost || slot < 1 || slot >= kSlotCount)
            return DPN_OK;
        std::lock_guard<std::mutex> hold(m_PlayerLock);
        // The id check ignores a report about an earlier player whose slot has since gone to
        // someone else. Only a flag is set, because the connection object belongs to the main
        // thread.
        if (m_Players[slot].m_nId == destroy.dpnidPlayer) {
            m_Players[slot].m_bLeft = true;
            m_bPlayersChanged = true;
        }
        return DPN_OK;
    }
    case DPN_MSGID_RECEIVE: {
        const auto& receive = *static_cast<DPNMSG_RECEIVE*>(message);
        const auto slot = reinterpret_cast<std::uintptr_t>(receive.pvPlayerContext);
        // An out-of-range slot is clamped to kSlotCount, which Deliver discards.
        // DPNSUCCESS_PENDING keeps the buffer for the queue until ReturnBuffer is called, while
        // DPN_OK hands it straight back to DirectPlay, so the answer must match what Enqueue did.
        return Enqueue({static_cast<std::uint32_t>(std::min<std::uintptr_t>(slot, kSlotCount)), receive.dpnidSender,
                        receive.pReceiveData, receive.dwReceiveDataSize, receive.hBufferHandle})
                   ? DPNSUCCESS_PENDING
                   : DPN_OK;
    }
    case DPN_MSGID_SEND_COMPLETE: {
        const auto& complete = *static_cast<DPNMSG_SEND_COMPLETE*>(message);
        // The context is the slot passed to SendTo. A client's sends pass null, which is slot 0,
        // and that entry has no connection, so their failures are not counted.
        const auto slot = reinterpret_cast<std::uintptr_t>(complete.pvUserContext);
        if (SUCCEEDED(complete.hResultCode) || slot >= kSlotCount)
            return DPN_OK;
        std::lock_guard<std::mutex> hold(m_PlayerLock);
        if (CNetConnection* connection = m_Players[slot].m_pConnection)
            ++connection->m_nFailedSends;
        return DPN_OK;
    }
    case DPN_MSGID_ENUM_HOSTS_RESPONSE: {
        const auto& response = *static_cast<DPNMSG_ENUM_HOSTS_RESPONSE*>(message);
        auto* found = new SFoundHost{Narrow(response.pApplicationDescription->pwszSessionName, kMaxNameLength), m_pFoundHosts,
                                     response.pAddressSender, response.pAddressDevice};
        // The addresses are lent for the length of this call, so the list takes its own
        // references; FreeFoundHosts releases them.
        found->m_pHost->AddRef();
        found->m_pDevice->AddRef();
        m_pFoundHosts = found;
        return DPN_OK;
    }
    case DPN_MSGID_TERMINATE_SESSION: {
        const auto& end = *static_cast<DPNMSG_TERMINATE_SESSION*>(message);
        const auto* data = static_cast<const char*>(end.pvTerminateData);
        std::size_t length = 0;
        // One byte is kept for the terminator. The host's data is copied up to its first zero or
        // this limit, whichever comes first, so it need not be terminated; null data gives an
        // empty text.
        const std::size_t limit = std::min<std::size_t>(data ? end.dwTerminateDataSize : 0, sizeof m_szTerminateText - 1);
        while (length < limit && data[length])
            ++length;
        std::lock_guard<std::mutex> hold(m_TerminateLock);
        std::memcpy(m_szTerminateText, data ? data : "", length);
        m_szTerminateText[length] = 0;
        m_bTerminated = true;
        return DPN_OK;
    }
    default:
        return DPN_OK;
    }
}

// True means the queue now holds the DirectPlay buffer. False means the message is refused and its
// buffer stays with DirectPlay.
bool CDirectPlay8Session::Enqueue(const SReceived& received)
{
    {
        std::lock_guard<std::mutex> hold(m_ReceiveLock);
        const std::uint32_t slot = received.m_nSlot;
        // Once over its bound, a sender is refused for good, even if the queue drains. Comparing
        // the id lets a new player in the same slot start afresh.
        if (m_OverBound[slot] != 0 && m_OverBound[slot] == received.m_nSender)
            return false;
        // The fixed cost per message makes a flood of tiny or empty messages reach the bound too.
        // The sum is 64 bits wide so that a large size cannot wrap it.
        const std::uint64_t cost = std::uint64_t(received.m_nSize) + kQueuedMessageCost;
        if (m_QueuedBytes[slot] + cost <= kMaxQueuedBytesPerPeer) {
            m_QueuedBytes[slot] += cost;
            m_ReceiveQueue.push_back(received);
            return true;
        }
        m_OverBound[slot] = received.m_nSender;
        if (m_bHost) {
            // DestroyClient is left to the main thread: the slot is noted here and
            // DropPeersOverTheirBound acts on it at the next Poll.
            m_SlotsToDrop.push_back(slot);
            return false;
        }
    }
    // A client's only peer is its host: the session ends as when the connection is lost.
    std::lock_guard<std::mutex> hold(m_TerminateLock);
    m_szTerminateText[0] = 0;
    m_bTerminated = true;
    return false;
}

void CDirectPlay8Session::ClearReceiveQueue()
{
    // Closed objects hold no buffers any more.
    std::lock_guard<std::mutex> hold(m_ReceiveLock);
    // The buffers are not returned, so the objects must be closed before this runs. Byte counts
    // and marks are reset with the queue, or the next session's peers would inherit them.
    m_ReceiveQueue.clear();
    std::fill(std::begin(m_QueuedBytes), std::end(m_QueuedBytes), 0);
    std::fill(std::begin(m_OverBound), std::end(m_OverBound), 0);
    m_SlotsToDrop.clear();
}

// ---- the main thread's side -----------------------------------------------------------------------

void CDirectPlay8Session::Poll()
{
    // Gives up the rest of the time slice, so that waiting DirectPlay threads can run.
    Sleep(0);
    if (m_bHost && m_bActive) {
        ProcessPlayerTable();
        DropPeersOverTheirBound();
        ProcessMasterServerReporting(*this, m_HostSettings.m_bPublish);
    }
    std::string terminateText;
    bool terminated = false;
    {
        // The text and the flag are taken together and the flag is cleared, so one ending is
        // reported once. The copy lets the lock go before Close and the callback run.
        std::lock_guard<std::mutex> hold(m_TerminateLock);
        if (m_bTerminated) {
            terminated = true;
            terminateText = m_szTerminateText;
            m_bTerminated = false;
        }
    }
    // An ending takes precedence over received data: messages still queued are discarded by Close.
    if (!terminated) {
        ReceiveAll();
        // m_bActive is checked again because a message handled in ReceiveAll can have closed the
        // session.
        if (m_bHost && m_bActive) DropPlayersNotAdmitted();
        return;
    }
    Close();
    // Undoes the joining in DestroyClient at the first semicolon: "server full;the server is
    // full." gives the title "server full" and the text "the server is full.". Without a semicolon
    // the title is empty and the whole is the text.
    const std::size_t split = terminateText.find(';');
    const std::string title = split == std::string::npos ? "" : terminateText.substr(0, split);
    const std::string text = split == std::string::npos ? terminateText : terminateText.substr(split + 1);
    m_Callbacks.OnSessionTerminated(title.c_str(), text.c_str());
}

void CDirectPlay8Session::ProcessPlayerTable()
{
    // Held for the whole pass, including AddPlayer, RemovePlayer and the callbacks they make. The
    // mutex is not recursive, so none of these may reach code that locks it again, such as
    // RebuildConnections.
    std::lock_guard<std::mutex> hold(m_PlayerLock);
    if (!m_bPlayersChanged)
        return;
    m_bPlayersChanged = false;
    for (std::uint32_t slot = 0; slot < kSlotCount; ++slot) {
        SPlayerEntry& entry = m_Players[slot];
        if (entry.m_bNew) {
            entry.m_bNew = false;
            // m_Connections includes the host's own connection, so a limit of 4 lets in three
            // others. A refused player gets no connection, which leaves its entry free for the
            // next join.
            if (m_Connections.size() >= m_HostSettings.m_nMaxPlayers)
                DestroyClient(entry.m_nId, "server full", "the server is full.");
            else if (CountUnadmittedAt(GetClientAddress(entry.m_nId)) >= kMaxUnadmittedPerAddress)
                DestroyClient(entry.m_nId, "network error", "Your computer has too many connections waiting to join.");
            else
                AddPlayer(slot, entry);
        }
        // Handled after m_bNew, so a player that joined and left between two polls is added first
        // and then removed, and the game sees both events in order.
        if (entry.m_bLeft) {
            entry.m_bLeft = false;
            RemovePlayer(entry);
        }
    }
}

// Runs with m_PlayerLock held by ProcessPlayerTable.
void CDirectPlay8Session::AddPlayer(std::uint32_t slot, SPlayerEntry& entry)
{
    CNetConnection* connection = m_Callbacks.CreateConnection(false);
    if (!connection)
        return;
    entry.m_pConnection = connection;
    entry.m_bCutOff = false;
    m_Connections.push_back(connection);
    connection->m_nPlayerId = entry.m_nId;
    connection->m_nSlot = slot;
    connection->m_bLocal = false;
    connection->m_bRemote = true;
    connection->m_nJoinedAt = GetTickCount();

    DWORD size = 0;
    if (m_pServer->GetClientInfo(entry.m_nId, nullptr, &size, 0) == DPNERR_BUFFERTOOSMALL && size >= sizeof(DPN_PLAYER_INFO)) {
        // Whole 64-bit words keep the structure aligned, and the division rounds up: 100 bytes
        // take 13 words, or 104 bytes. The name pointer leads into this record, so the name is
        // copied before the record goes.
        std::vector<std::uint64_t> record((size + 7) / 8);
        auto* info = reinterpret_cast<DPN_PLAYER_INFO*>(record.data());
        if (SUCCEEDED(m_pServer->GetClientInfo(entry.m_nId, info, &size, 0)))
            connection->GetPlayerOptions().m_Name = Narrow(info->pwszName, kMaxNameLength);
    }
    // Sent before OnPlayerJoined, so it precedes whatever the game sends: the client discards all
    // data until it has seen exactly these bytes. The size includes the terminator, as does the
    // client's comparison.
    DPN_BUFFER_DESC opening{sizeof kOpeningText, reinterpret_cast<BYTE*>(const_cast<char*>(kOpeningText))};
    m_pServer->SendTo(entry.m_nId, &opening, 1, 0, reinterpret_cast<void*>(static_cast<std::uintptr_t>(slot)), nullptr,
                      DPNSEND_GUARANTEED);
    // The new connection is the last in the array, so its player index is the size minus one.
    m_Callbacks.OnPlayerJoined(static_cast<std::uint32_t>(m_Connections.size() - 1));
    NotifyMasterServerStateChanged(*this);
}

// The callback comes while the connection is still in the array, so the game can look it up by
// index. The erase then moves later players down: when player 2 of 0 to 4 leaves, player 3 becomes
// 2. Indexes must not be kept across this call.
void CDirectPlay8Session::RemovePlayer(SPlayerEntry& entry)
{
    CNetConnection* connection = entry.m_pConnection;
    entry.m_nId = 0;
    entry.m_pConnection = nullptr;
    const int player = FindConnection(connection);
    if (player < 0)
        return;
    m_Callbacks.OnPlayerLeft(static_cast<std::uint32_t>(player));
    NotifyMasterServerStateChanged(*this);
    delete connection;
    m_Connections.erase(m_Connections.begin() + player);
}

void CDirectPlay8Session::DropPeersOverTheirBound()
{
    std::vector<std::pair<std::uint32_t, DPNID>> over;
    {
        // The list is copied out so that the receive lock is free again before the player lock is
        // taken; the two are not held together here, nor is either during DestroyClient.
        std::lock_guard<std::mutex> hold(m_ReceiveLock);
        for (std::uint32_t slot : m_SlotsToDrop)
            over.emplace_back(slot, m_OverBound[slot]);
        m_SlotsToDrop.clear();
    }
    for (const auto& [slot, id] : over) {
        if (slot == 0 || slot >= kSlotCount)
            continue;
        {
            // Its queued messages are not delivered; the player leaves when DirectPlay reports it gone.
            std::lock_guard<std::mutex> hold(m_PlayerLock);
            // The slot may have gone to another player since the mark was made, and that one must
            // not be thrown out.
            if (m_Players[slot].m_nId != id)
                continue;
            m_Players[slot].m_bCutOff = true;
        }
        DestroyClient(id, "network error", "Your computer sent more than the server could take in.");
    }
}

// Starts at player 1, because connection 0 is the host's own. The array does not change during the
// loop, as removal waits for DirectPlay's report.
void CDirectPlay8Session::DropPlayersNotAdmitted()
{
    const std::uint32_t now = GetTickCount();
    for (std::uint32_t player = 1; player < m_Connections.size(); ++player) {
        const CNetConnection* connection = m_Connections[player];
        // Unsigned subtraction survives the tick count's wrap: joined at 0xFFFFFF00 and now 0x100
        // gives 0x200, or 512 ms.
        if (connection->m_bAdmitted || now - connection->m_nJoinedAt <= kAdmissionLimitMs) continue;
        DPNID id = 0;
        {
            // Its later messages are not delivered; the player leaves when DirectPlay reports it gone.
            std::lock_guard<std::mutex> hold(m_PlayerLock);
            SPlayerEntry& entry = m_Players[connection->m_nSlot];
            // A player already cut off is skipped, so the request to drop it goes out once and not
            // on every poll while its departure is pending.
            if (entry.m_pConnection != connection || entry.m_bCutOff) continue;
            entry.m_bCutOff = true;
            id = entry.m_nId;
        }
        DestroyClient(id, "network error", "Your computer did not join the game in time.");
    }
}

void CDirectPlay8Session::ReceiveAll()
{
    for (;;) {
        SReceived received;
        {
            std::lock_guard<std::mutex> hold(m_ReceiveLock);
            if (m_ReceiveQueue.empty())
                return;
            received = m_ReceiveQueue.front();
            m_ReceiveQueue.pop_front();
            // Must subtract exactly what Enqueue added, or the sender's count would drift away
            // from what is really queued.
            m_QueuedBytes[received.m_nSlot] -= std::uint64_t(received.m_nSize) + kQueuedMessageCost;
        }
        // A player can join and send after this frame took in the joined players: take its join
        // in first, or its first message, which opens its stream, would be lost.
        if (m_bHost && m_bActive)
            ProcessPlayerTable();
        Deliver(received);
        // Also reached when Deliver ignored the message, so its buffer still goes back. If Deliver
        // closed the session, the objects are gone and this does nothing.
        ReturnBuffer(received.m_hBuffer);
        if (!m_bActive)
            return;  // a malformed message ended the session
    }
}

void CDirectPlay8Session::Deliver(const SReceived& received)
{
    if (received.m_nSlot >= kSlotCount)
        return;
    CNetConnection* connection = nullptr;
    DPNID id = 0;
    bool cutOff = false;
    {
        std::lock_guard<std::mutex> hold(m_PlayerLock);
        const SPlayerEntry& entry = m_Players[received.m_nSlot];
        // Slot 0 has no table entry of its own; it means connection 0, which on a client is the
        // server.
        connection = received.m_nSlot == 0 ? GetConnection(0) : entry.m_pConnection;
        id = entry.m_nId;
        cutOff = entry.m_bCutOff;
    }
    const int player = FindConnection(connection);
    // Drops what no longer has a valid receiver: a player already removed, one cut off, or a
    // message queued by the slot's former player, recognised by its differing id.
    if (!connection || player < 0 || cutOff || (received.m_nSlot != 0 && id != received.m_nSender))
        return;
    // On a client nothing reaches the game before the opening text, and the opening text itself is
    // not passed on either.
    if (player == 0 && !m_bHost && !m_bHandshakeDone) {
        m_bHandshakeDone = received.m_nSize == sizeof kOpeningText &&
                           std::memcmp(received.m_pData, kOpeningText, sizeof kOpeningText) == 0;
        // A server sends the opening text first, so a host that streams on without it is not one:
        // past a bound, its dropped data ends the session instead of keeping it alive.
        m_nBytesBeforeGreeting += received.m_nSize;
        if (!m_bHandshakeDone && m_nBytesBeforeGreeting > kMaxBytesBeforeGreeting)
            DropMalformedSender(0, 0);
        return;
    }
    if (!m_Callbacks.OnReceive(static_cast<std::uint32_t>(player), received.m_pData, received.m_nSize))
        DropMalformedSender(static_cast<std::uint32_t>(player), received.m_nSlot);
}

// A host cuts off the one sender and plays on, with later messages ignored through m_bCutOff. A
// client has no other peer, so its whole session closes before the game is told.
void CDirectPlay8Session::DropMalformedSender(std::uint32_t player, std::uint32_t slot)
{
    static constexpr char kTitle[] = "network error";
    if (m_bHost) {
        DPNID id = 0;
        {
            std::lock_guard<std::mutex> hold(m_PlayerLock);
            m_Players[slot].m_bCutOff = true;
            id = m_Players[slot].m_nId;
        }
        if (player != 0)
            DestroyClient(id, kTitle, "The server received an improperly formatted message from your computer.");
        return;
    }
    Close();
    m_Callbacks.OnSessionTerminated(kTitle, "Received an improperly formatted message from the server.");
}

void CDirectPlay8Session::ReturnBuffer(DPNHANDLE buffer)
{
    // CreateObjects leaves at most one of the two objects, so the buffer goes back to the one that
    // lent it.
    if (m_pServer)
        m_pServer->ReturnBuffer(buffer, 0);
    if (m_pClient)
        m_pClient->ReturnBuffer(buffer, 0);
}

// Title and text travel as one string with a semicolon between, terminator included, and the
// receiver's Poll splits it at the first semicolon. A title must therefore contain none.
void CDirectPlay8Session::DestroyClient(DPNID player, const char* title, const char* text)
{
    if (!m_pServer)
        return;
    CStr data(title);
    data.Append(";").Append(text);
    m_pServer->DestroyClient(player, data.GetCString(), static_cast<DWORD>(std::strlen(data.GetCString()) + 1), 0);
}

// The block counts as used up afterwards whether or not anything went out: an empty block, an
// unknown player or an absent object sends nothing and reports nothing.
void CDirectPlay8Session::Send(std::uint32_t player, CMessageBlock& block)
{
    if (block.GetSize() > 0) {
        DPN_BUFFER_DESC buffer{block.GetSize(), const_cast<BYTE*>(block.GetData())};
        const bool guaranteed = block.IsGuaranteed();
        const DWORD flags = guaranteed ? DPNSEND_GUARANTEED : 0;
        // Unguaranteed data that cannot leave within 100 ms is dropped as stale; guaranteed data
        // has no time limit.
        const DWORD timeout = guaranteed ? 0 : 100;
        // Player 0 is the server as seen from a client. A host has no client object, so a send to
        // its own player 0 goes nowhere.
        if (player == 0) {
            if (m_pClient)
                m_pClient->Send(&buffer, 1, timeout, nullptr, nullptr, flags);
        } else if (const CNetConnection* connection = GetConnection(player); connection && m_pServer) {
            m_pServer->SendTo(connection->m_nPlayerId, &buffer, 1, timeout,
                              reinterpret_cast<void*>(static_cast<std::uintptr_t>(connection->m_nSlot)), nullptr, flags);
        }
    }
    block.SkipToEnd();
}

// Only asks DirectPlay to drop the player. The connection stays in the array until the departure
// is reported and ProcessPlayerTable removes it.
void CDirectPlay8Session::KickPlayer(std::uint32_t player, const char* title, const char* text)
{
    if (const CNetConnection* connection = GetConnection(player))
        DestroyClient(connection->m_nPlayerId, title, text);
}

std::vector<CStr> CDirectPlay8Session::GetHostAddressUrls()
{
    std::vector<CStr> urls;
    DWORD count = 0;
    // The call without a buffer is expected to fail with DPNERR_BUFFERTOOSMALL and to fill in the
    // count; any other answer yields an empty list.
    if (!m_bActive || !m_bHost || !m_pServer || m_pServer->GetLocalHostAddresses(nullptr, &count, 0) != DPNERR_BUFFERTOOSMALL)
        return urls;
    std::vector<IDirectPlay8Address*> addresses(count, nullptr);
    if (FAILED(m_pServer->GetLocalHostAddresses(addresses.data(), &count, 0)))
        return urls;
    for (IDirectPlay8Address* address : addresses) {
        // An address whose URL does not fit or cannot be made is left out, but its reference is
        // still released.
        char url[512];
        DWORD size = sizeof url;
        if (address && SUCCEEDED(address->GetURLA(url, &size)))
            urls.emplace_back(url);
        if (address)
            address->Release();
    }
    return urls;
}

std::uint32_t CDirectPlay8Session::GetPlayerAddress(std::uint32_t player)
{
    const CNetConnection* connection = GetConnection(player);
    return connection ? GetClientAddress(connection->m_nPlayerId) : 0;
}

// Answers the IPv4 address in network byte order, or 0 when it cannot be found out.
std::uint32_t CDirectPlay8Session::GetClientAddress(DPNID player)
{
    IDirectPlay8Address* address = nullptr;
    if (!m_pServer || FAILED(m_pServer->GetClientAddress(player, &address, 0)))
        return 0;
    IDirectPlay8AddressIP* ip = nullptr;
    std::uint32_t result = 0;
    if (SUCCEEDED(address->QueryInterface(IID_IDirectPlay8AddressIP, reinterpret_cast<void**>(&ip)))) {
        std::uint8_t socketAddress[16] = {};
        DWORD size = sizeof socketAddress;
        if (SUCCEEDED(ip->GetSockAddress(socketAddress, &size)))
            std::memcpy(&result, socketAddress + 4, 4);  // sin_addr
        ip->Release();
    }
    address->Release();
    return result;
}

// Asks DirectPlay for each waiting player's address again instead of storing it. Players whose
// address cannot be read all count under address 0.
std::uint32_t CDirectPlay8Session::CountUnadmittedAt(std::uint32_t address)
{
    std::uint32_t count = 0;
    for (std::uint32_t player = 1; player < m_Connections.size(); ++player)
        if (!m_Connections[player]->m_bAdmitted && GetClientAddress(m_Connections[player]->m_nPlayerId) == address)
            ++count;
    return count;
}

// The round trip in milliseconds. On a client the answer is the server's whichever connection is
// passed. 0 stands both for the host's own player and for a failed query.
std::uint32_t CDirectPlay8Session::GetPing(const CNetConnection& connection)
{
    if (connection.m_bLocal && m_bHost)
        return 0;
    DPN_CONNECTION_INFO info{sizeof info, 0};
    const HRESULT result = m_bHost ? (m_pServer ? m_pServer->GetConnectionInfo(connection.m_nPlayerId, &info, 0) : DPNERR_GENERIC)
                                   : (m_pClient ? m_pClient->GetConnectionInfo(&info, 0) : DPNERR_GENERIC);
    return SUCCEEDED(result) ? info.dwRoundTripLatencyMS : 0;
}
