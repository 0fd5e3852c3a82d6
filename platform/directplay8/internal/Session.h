#pragma once
// What a server and a client object share around their connections: the application's message
// handler, the local player's name, the numbering of sends and the completions the worker
// reports for them, received messages lent to the application, and the answers to pings.

#include "platform/directplay8/internal/Common.h"

#include <atomic>
#include <string>
#include <vector>

namespace dp8 {

class Session {
public:
    HRESULT Initialize(void* context, PFNDPNMESSAGEHANDLER handler);
    bool    Ready() const { return m_pHandler != nullptr; }
    // Takes the name from player information that carries one.
    HRESULT SetInfo(const DPN_PLAYER_INFO* info);
    const std::u16string& Name() const { return m_Name; }

    HRESULT Notify(DWORD messageId, void* message) { return m_pHandler(m_pContext, messageId, message); }

    // Numbers a send and, unless the flags say otherwise, queues its completion for the worker.
    HRESULT Sent(bool sent, void* asyncContext, DPNHANDLE* handle, DWORD flags);
    void    DeliverCompletions();

    // Hands a Data frame's payload to the application, which keeps it while it answers pending.
    void    Receive(DPNID from, void* playerContext, Bytes&& payload);
    HRESULT ReturnBuffer(DPNHANDLE buffer) { return m_Buffers.Return(buffer) ? DPN_OK : DPNERR_INVALIDPARAM; }
    void    ClearBuffers() { m_Buffers.Clear(); }

    // Queues a Pong for a Ping frame; false when the frame is malformed or the connection broke.
    static bool AnswerPing(FrameSender& sender, const Bytes& payload);
    // Takes the round trip a Pong frame measures; false when the frame is malformed.
    static bool TakePong(const Bytes& payload, std::atomic<DWORD>& roundTrip);

private:
    WinsockUse                        m_Winsock;
    void*                             m_pContext = nullptr;
    PFNDPNMESSAGEHANDLER              m_pHandler = nullptr;
    std::u16string                    m_Name;
    std::atomic<DPNHANDLE>            m_NextOperation{1};
    std::mutex                        m_CompletionLock;
    std::vector<DPNMSG_SEND_COMPLETE> m_Completions;
    BufferStore                       m_Buffers;
};

}  // namespace dp8
