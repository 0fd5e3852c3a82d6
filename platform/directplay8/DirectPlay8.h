#pragma once
// DirectPlay 8 in client/server mode over TCP (data) and UDP (host enumeration), on our own wire.
//
// Objects come from `CoCreateInstance` with the class ids below (after `CoInitialize`). A server
// hosts one session; clients connect to it; every message handler call comes from the object's
// own worker thread (or, for `EnumHosts`, from the calling thread during the call), never after
// `Close` has returned. Guaranteed sends arrive in order per peer; every network read waits
// with a time-out. Strings that DirectPlay takes as wide text are UTF-16 (`WCHAR`).
// Status codes and flag values are ours; see README.md for the wire and what is left out.

#include "platform/win32/system/Com.h"

#include <cstdint>

using WCHAR     = char16_t;
using DPNID     = std::uint32_t;
using DPNHANDLE = std::uint32_t;

// ---- status codes ----
constexpr HRESULT DPN_OK                         = S_OK;
constexpr HRESULT DPNSUCCESS_PENDING             = 0x0015000E;
constexpr HRESULT DPNERR_GENERIC                 = E_FAIL;
constexpr HRESULT DPNERR_INVALIDPARAM            = E_INVALIDARG;
constexpr HRESULT DPNERR_BUFFERTOOSMALL          = static_cast<HRESULT>(0x80158060);
constexpr HRESULT DPNERR_CONNECTIONLOST          = static_cast<HRESULT>(0x801500C0);
constexpr HRESULT DPNERR_DOESNOTEXIST            = static_cast<HRESULT>(0x80158100);
constexpr HRESULT DPNERR_HOSTREJECTEDCONNECTION  = static_cast<HRESULT>(0x80158210);
constexpr HRESULT DPNERR_HOSTTERMINATEDSESSION   = static_cast<HRESULT>(0x80158220);
constexpr HRESULT DPNERR_INVALIDPLAYER           = static_cast<HRESULT>(0x80158390);
constexpr HRESULT DPNERR_INVALIDURL              = static_cast<HRESULT>(0x801583D0);
constexpr HRESULT DPNERR_NOCONNECTION            = static_cast<HRESULT>(0x80158480);
constexpr HRESULT DPNERR_NOTREADY                = static_cast<HRESULT>(0x801584C0);
constexpr HRESULT DPNERR_TIMEDOUT                = static_cast<HRESULT>(0x80158770);
constexpr HRESULT DPNERR_ALREADYINITIALIZED      = static_cast<HRESULT>(0x801500A0);
constexpr HRESULT DPNERR_SESSIONFULL             = static_cast<HRESULT>(0x80158640);
constexpr HRESULT DPNERR_INVALIDAPPLICATION      = static_cast<HRESULT>(0x80158300);

// ---- flags ----
constexpr DWORD DPNSESSION_CLIENT_SERVER = 0x0001;
constexpr DWORD DPNINFO_NAME             = 0x0001;
constexpr DWORD DPNINFO_DATA             = 0x0002;
constexpr DWORD DPNOP_SYNC               = 0x80000000;
constexpr DWORD DPNSETSERVERINFO_SYNC    = DPNOP_SYNC;
constexpr DWORD DPNSETCLIENTINFO_SYNC    = DPNOP_SYNC;
constexpr DWORD DPNCONNECT_SYNC          = DPNOP_SYNC;
constexpr DWORD DPNENUMHOSTS_SYNC        = DPNOP_SYNC;
constexpr DWORD DPNSEND_GUARANTEED       = 0x0008;
constexpr DWORD DPNSEND_NOCOMPLETE       = 0x0002;

// ---- messages to the handler ----
constexpr DWORD DPN_MSGID_CREATE_PLAYER       = 0xFFFF0007;
constexpr DWORD DPN_MSGID_DESTROY_PLAYER      = 0xFFFF0009;
constexpr DWORD DPN_MSGID_ENUM_HOSTS_RESPONSE = 0xFFFF000C;
constexpr DWORD DPN_MSGID_INDICATE_CONNECT    = 0xFFFF000E;
constexpr DWORD DPN_MSGID_RECEIVE             = 0xFFFF0011;
constexpr DWORD DPN_MSGID_SEND_COMPLETE       = 0xFFFF0014;
constexpr DWORD DPN_MSGID_TERMINATE_SESSION   = 0xFFFF0016;

// A DESTROY_PLAYER reason.
constexpr DWORD DPNDESTROYPLAYERREASON_NORMAL           = 1;
constexpr DWORD DPNDESTROYPLAYERREASON_CONNECTIONLOST   = 2;
constexpr DWORD DPNDESTROYPLAYERREASON_HOSTDESTROYEDPLAYER = 4;

// Address component types.
constexpr DWORD DPNA_DATATYPE_STRING      = 1;  // WCHAR text with its terminating 0
constexpr DWORD DPNA_DATATYPE_DWORD       = 2;
constexpr DWORD DPNA_DATATYPE_GUID        = 3;
constexpr DWORD DPNA_DATATYPE_BINARY      = 4;
constexpr DWORD DPNA_DATATYPE_STRING_ANSI = 5;  // 8-bit text with its terminating 0

class IDirectPlay8Address;

// The handler's answer is the message's result: an error from INDICATE_CONNECT or
// CREATE_PLAYER refuses the joining player; DPNSUCCESS_PENDING from RECEIVE keeps the buffer
// until `ReturnBuffer`.
using PFNDPNMESSAGEHANDLER = HRESULT (*)(void* context, DWORD messageId, void* message);

struct DPN_APPLICATION_DESC {
    DWORD  dwSize;
    DWORD  dwFlags;
    GUID   guidInstance;
    GUID   guidApplication;
    DWORD  dwMaxPlayers;       // 0: no limit of the session's own
    DWORD  dwCurrentPlayers;
    WCHAR* pwszSessionName;
    WCHAR* pwszPassword;
    void*  pvReservedData;
    DWORD  dwReservedDataSize;
    void*  pvApplicationReservedData;
    DWORD  dwApplicationReservedDataSize;
};

struct DPN_PLAYER_INFO {
    DWORD  dwSize;
    DWORD  dwInfoFlags;
    WCHAR* pwszName;
    void*  pvData;
    DWORD  dwDataSize;
    DWORD  dwPlayerFlags;
};

struct DPN_CONNECTION_INFO {
    DWORD dwSize;
    DWORD dwRoundTripLatencyMS;
};

struct DPN_BUFFER_DESC {
    DWORD dwBufferSize;
    BYTE* pBufferData;
};

struct DPN_SERVICE_PROVIDER_INFO {
    DWORD  dwFlags;
    GUID   guid;
    WCHAR* pwszName;
    void*  pvReserved;
    DWORD  dwReserved;
};

struct DPNMSG_CREATE_PLAYER     { DWORD dwSize; DPNID dpnidPlayer; void* pvPlayerContext; };
struct DPNMSG_DESTROY_PLAYER    { DWORD dwSize; DPNID dpnidPlayer; void* pvPlayerContext; DWORD dwReason; };
struct DPNMSG_INDICATE_CONNECT {
    DWORD                dwSize;
    const void*          pvUserConnectData;
    DWORD                dwUserConnectDataSize;
    void*                pvPlayerContext;  // becomes the player's context when accepted
    IDirectPlay8Address* pAddressPlayer;
    IDirectPlay8Address* pAddressDevice;
};
struct DPNMSG_RECEIVE {
    DWORD     dwSize;
    DPNID     dpnidSender;
    void*     pvPlayerContext;
    BYTE*     pReceiveData;
    DWORD     dwReceiveDataSize;
    DPNHANDLE hBufferHandle;
};
struct DPNMSG_SEND_COMPLETE     { DWORD dwSize; DPNHANDLE hAsyncOp; void* pvUserContext; HRESULT hResultCode; DWORD dwSendTime; };
struct DPNMSG_ENUM_HOSTS_RESPONSE {
    DWORD                       dwSize;
    IDirectPlay8Address*        pAddressSender;  // the host; AddRef to keep it
    IDirectPlay8Address*        pAddressDevice;
    const DPN_APPLICATION_DESC* pApplicationDescription;
    void*                       pvUserContext;
    DWORD                       dwRoundTripLatencyMS;
};
struct DPNMSG_TERMINATE_SESSION { DWORD dwSize; HRESULT hResultCode; void* pvTerminateData; DWORD dwTerminateDataSize; };

extern const CLSID CLSID_DirectPlay8Server;
extern const CLSID CLSID_DirectPlay8Client;
extern const CLSID CLSID_DirectPlay8Address;
extern const IID   IID_IDirectPlay8Server;
extern const IID   IID_IDirectPlay8Client;
extern const IID   IID_IDirectPlay8Address;
extern const IID   IID_IDirectPlay8AddressIP;
extern const GUID  CLSID_DP8SP_TCPIP;

// An address: a service provider and named components, written as a URL
// "x-directplay:/provider=%7B...%7D;hostname=127.0.0.2;port=26784".
class IDirectPlay8Address : public IUnknown {
public:
    virtual HRESULT BuildFromURLA(const char* url) = 0;  // DPNERR_INVALIDURL when not one
    virtual HRESULT GetURLA(char* url, DWORD* size) = 0;  // size in bytes with the 0
    virtual HRESULT SetSP(const GUID* provider) = 0;
    virtual HRESULT GetSP(GUID* provider) = 0;
    virtual HRESULT AddComponent(const char* name, const void* data, DWORD size, DWORD type) = 0;
    virtual HRESULT GetComponentByName(const char* name, void* data, DWORD* size, DWORD* type) = 0;
    virtual HRESULT Duplicate(IDirectPlay8Address** copy) = 0;
};

// The IPv4 side of an address with a "hostname" and "port".
class IDirectPlay8AddressIP : public IUnknown {
public:
    // Fills a 16-byte socket address (the winsock `sockaddr_in`).
    virtual HRESULT GetSockAddress(void* address, DWORD* size) = 0;
};

class IDirectPlay8Server : public IUnknown {
public:
    virtual HRESULT Initialize(void* context, PFNDPNMESSAGEHANDLER handler, DWORD flags) = 0;
    virtual HRESULT EnumServiceProviders(const GUID* provider, const GUID* application, DPN_SERVICE_PROVIDER_INFO* list,
                                         DWORD* size, DWORD* count, DWORD flags) = 0;
    virtual HRESULT SetServerInfo(const DPN_PLAYER_INFO* info, void* asyncContext, DPNHANDLE* handle, DWORD flags) = 0;
    // Listens on the first device's "hostname" (else the DIRECTPLAY8_LOCAL_ADDRESS environment
    // value, else every address) and "port"; answers enumerations on that port.
    virtual HRESULT Host(const DPN_APPLICATION_DESC* description, IDirectPlay8Address* const* devices, DWORD deviceCount,
                         void* playerContext, DWORD flags) = 0;
    virtual HRESULT SendTo(DPNID player, const DPN_BUFFER_DESC* buffers, DWORD bufferCount, DWORD timeout,
                           void* asyncContext, DPNHANDLE* handle, DWORD flags) = 0;
    // Sends the data to the player as its terminate data, then drops it.
    virtual HRESULT DestroyClient(DPNID player, const void* data, DWORD size, DWORD flags) = 0;
    virtual HRESULT GetClientInfo(DPNID player, DPN_PLAYER_INFO* info, DWORD* size, DWORD flags) = 0;
    virtual HRESULT GetClientAddress(DPNID player, IDirectPlay8Address** address, DWORD flags) = 0;
    virtual HRESULT GetConnectionInfo(DPNID player, DPN_CONNECTION_INFO* info, DWORD flags) = 0;
    // The addresses players join the hosted session at, each with one reference for the caller:
    // one, the address it listens on (127.0.0.1 when it listens on every address) and its port.
    // With room for fewer than `*count` (null: none), *count says how many and the result is
    // DPNERR_BUFFERTOOSMALL; DPNERR_NOTREADY while nothing is hosted.
    virtual HRESULT GetLocalHostAddresses(IDirectPlay8Address** addresses, DWORD* count, DWORD flags) = 0;
    virtual HRESULT ReturnBuffer(DPNHANDLE buffer, DWORD flags) = 0;
    virtual HRESULT Close(DWORD flags) = 0;
};

class IDirectPlay8Client : public IUnknown {
public:
    virtual HRESULT Initialize(void* context, PFNDPNMESSAGEHANDLER handler, DWORD flags) = 0;
    virtual HRESULT EnumServiceProviders(const GUID* provider, const GUID* application, DPN_SERVICE_PROVIDER_INFO* list,
                                         DWORD* size, DWORD* count, DWORD flags) = 0;
    // Asks the host address, or without one every host on the device's "port" (broadcast), and
    // reports each answer once. Count, interval and time-out of 0 take 2, 200 ms and 600 ms.
    virtual HRESULT EnumHosts(const DPN_APPLICATION_DESC* description, IDirectPlay8Address* host, IDirectPlay8Address* device,
                              DWORD count, DWORD retryInterval, DWORD timeout, void* userContext, DPNHANDLE* handle,
                              DWORD flags) = 0;
    virtual HRESULT SetClientInfo(const DPN_PLAYER_INFO* info, void* asyncContext, DPNHANDLE* handle, DWORD flags) = 0;
    virtual HRESULT Connect(const DPN_APPLICATION_DESC* description, IDirectPlay8Address* host, IDirectPlay8Address* device,
                            const void* userData, DWORD userDataSize, void* asyncContext, DPNHANDLE* handle, DWORD flags) = 0;
    virtual HRESULT Send(const DPN_BUFFER_DESC* buffers, DWORD bufferCount, DWORD timeout, void* asyncContext,
                         DPNHANDLE* handle, DWORD flags) = 0;
    virtual HRESULT GetConnectionInfo(DPN_CONNECTION_INFO* info, DWORD flags) = 0;
    virtual HRESULT ReturnBuffer(DPNHANDLE buffer, DWORD flags) = 0;
    virtual HRESULT Close(DWORD flags) = 0;
};

template <>
struct ComInterfaceIds<IDirectPlay8Address> {
    static constexpr const IID* ids[] = {&IID_IDirectPlay8Address};
};
template <>
struct ComInterfaceIds<IDirectPlay8AddressIP> {
    static constexpr const IID* ids[] = {&IID_IDirectPlay8AddressIP};
};
template <>
struct ComInterfaceIds<IDirectPlay8Server> {
    static constexpr const IID* ids[] = {&IID_IDirectPlay8Server};
};
template <>
struct ComInterfaceIds<IDirectPlay8Client> {
    static constexpr const IID* ids[] = {&IID_IDirectPlay8Client};
};
