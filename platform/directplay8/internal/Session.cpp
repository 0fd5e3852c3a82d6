/*
 * Passes events between the connections and the application's handler, which Initialize must set
 * before anything calls Notify. Sends are answered at once as pending, and their outcomes wait in
 * m_Completions until DeliverCompletions reports them. Received payloads move into the buffer
 * store and are lent out under a handle.
 */
#include "platform/directplay8/internal/Session.h"

#include <utility>

namespace dp8 {

HRESULT Session::Initialize(void* context, PFNDPNMESSAGEHANDLER handler)
{
    if (!handler)
        return DPNERR_INVALIDPARAM;
    if (m_pHandler)
        return DPNERR_ALREADYINITIALIZED;
    m_pContext = context;
    m_pHandler = handler;
    return DPN_OK;
}

HRESULT Session::SetInfo(const DPN_PLAYER_INFO* info)
{
    if (!info)
        return DPNERR_INVALIDPARAM;
    // Information without the name flag leaves the current name alone and still succeeds.
    if (info->dwInfoFlags & DPNINFO_NAME)
        m_Name = WideText(info->pwszName, kMaxNameUnits);
    return DPN_OK;
}

HRESULT Session::Sent(bool sent, void* asyncContext, DPNHANDLE* handle, DWORD flags)
{
    const DPNHANDLE operation = m_NextOperation++;
    if (handle)
        *handle = operation;
    // A failed send also returns pending; its failure reaches the application only as
    // DPNERR_CONNECTIONLOST in the completion.
    if (!(flags & DPNSEND_NOCOMPLETE)) {
        std::lock_guard<std::mutex> hold(m_CompletionLock);
        m_Completions.push_back({sizeof(DPNMSG_SEND_COMPLETE), operation, asyncContext,
                                 sent ? DPN_OK : DPNERR_CONNECTIONLOST, 0});
    }
    return DPNSUCCESS_PENDING;
}

void Session::DeliverCompletions()
{
    std::vector<DPNMSG_SEND_COMPLETE> completions;
    {
        std::lock_guard<std::mutex> hold(m_CompletionLock);
        // Swapping the list out lets the handler run without the lock. A handler that sends again
        // enters Sent, which takes the same lock; its new completion waits for the next call.
        completions.swap(m_Completions);
    }
    for (DPNMSG_SEND_COMPLETE& completion : completions)
        Notify(DPN_MSGID_SEND_COMPLETE, &completion);
}

void Session::Receive(DPNID from, void* playerContext, Bytes&& payload)
{
    // The size is read here, before the payload is moved away; Add then fills in pReceiveData.
    DPNMSG_RECEIVE message{sizeof message, from, playerContext, nullptr, static_cast<DWORD>(payload.size()), 0};
    message.hBufferHandle = m_Buffers.Add(std::move(payload), message.pReceiveData);
    if (Notify(DPN_MSGID_RECEIVE, &message) != DPNSUCCESS_PENDING)
        m_Buffers.Return(message.hBufferHandle);
}

bool Session::AnswerPing(FrameSender& sender, const Bytes& payload)
{
    std::uint32_t stamp = 0;
    if (!ParseValue(payload, stamp))
        return false;
    Bytes pong;
    AppendFrame(pong, FrameType::Pong, stamp);
    return sender.Queue(std::move(pong), false);  // written with whatever else the worker sends this round
}

bool Session::TakePong(const Bytes& payload, std::atomic<DWORD>& roundTrip)
{
    std::uint32_t stamp = 0;
    if (!ParseValue(payload, stamp))
        return false;
    // Unsigned subtraction survives the clock's wrap: a stamp of 0xFFFFFFF0 answered at 0x10 gives
    // 32 ms.
    roundTrip = NowMs() - stamp;
    return true;
}

}  // namespace dp8
