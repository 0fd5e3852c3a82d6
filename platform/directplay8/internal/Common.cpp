/*
 * Keeps received messages alive under numbered handles until they are returned, and fills the
 * variable-length records that callers fetch in two steps. A first call with no buffer or a small
 * one gets DPNERR_BUFFERTOOSMALL and the needed size; a second call gets the record with its text
 * right behind it in the same buffer. The rest builds outgoing Data frames and reads the silence
 * limit from the environment.
 */
#include "platform/directplay8/internal/Common.h"

#include <cstdlib>
#include <cstring>

namespace dp8 {

DPNHANDLE BufferStore::Add(Bytes&& bytes, BYTE*& data)
{
    std::lock_guard<std::mutex> hold(m_Lock);
    DPNHANDLE handle = m_NextHandle++;
    // The counter can wrap to 0, which is skipped so that no message ever gets handle 0.
    if (handle == 0)
        handle = m_NextHandle++;
    // Map nodes stay put when others come and go, so data remains valid until this handle is
    // erased.
    Bytes& kept = m_Buffers[handle] = std::move(bytes);
    data = kept.data();
    return handle;
}

bool BufferStore::Return(DPNHANDLE handle)
{
    std::lock_guard<std::mutex> hold(m_Lock);
    // An unknown or already returned handle erases nothing and gives false.
    return m_Buffers.erase(handle) == 1;
}

void BufferStore::Clear()
{
    std::lock_guard<std::mutex> hold(m_Lock);
    m_Buffers.clear();
}

HRESULT ListServiceProviders(const GUID* provider, DPN_SERVICE_PROVIDER_INFO* list, DWORD* size, DWORD* count)
{
    if (!size || !count)
        return DPNERR_INVALIDPARAM;
    if (provider && !(*provider == CLSID_DP8SP_TCPIP)) {
        *count = 0;
        return DPNERR_DOESNOTEXIST;
    }
    static const char16_t kName[] = u"TCP/IP Service Provider";
    const DWORD needed = sizeof(DPN_SERVICE_PROVIDER_INFO) + sizeof kName;
    *count = 1;
    if (!list || *size < needed) {
        *size = needed;
        return DPNERR_BUFFERTOOSMALL;
    }
    auto* name = reinterpret_cast<WCHAR*>(list + 1);
    std::memcpy(name, kName, sizeof kName);
    *list = DPN_SERVICE_PROVIDER_INFO{0, CLSID_DP8SP_TCPIP, name, nullptr, 0};
    *size = needed;
    return DPN_OK;
}

HRESULT CopyPlayerInfo(const std::u16string& name, DPN_PLAYER_INFO* info, DWORD* size)
{
    if (!size)
        return DPNERR_INVALIDPARAM;
    // Two bytes per UTF-16 unit plus the terminator: a 5-unit name adds 12 bytes to the record.
    const DWORD needed = static_cast<DWORD>(sizeof(DPN_PLAYER_INFO) + 2 * (name.size() + 1));
    if (!info || *size < needed) {
        *size = needed;
        return DPNERR_BUFFERTOOSMALL;
    }
    auto* text = reinterpret_cast<WCHAR*>(info + 1);
    std::memcpy(text, name.c_str(), 2 * (name.size() + 1));
    *info = DPN_PLAYER_INFO{sizeof(DPN_PLAYER_INFO), DPNINFO_NAME, text, nullptr, 0, 0};
    *size = needed;
    return DPN_OK;
}

std::uint32_t SilenceLimitMs()
{
    const char* text = std::getenv("DIRECTPLAY8_SILENCE_LIMIT_MS");
    char* end = nullptr;
    const unsigned long value = text ? std::strtoul(text, &end, 10) : 0;
    // The null test must come first, since end is set only when there is text. Requiring *end == 0
    // refuses trailing characters, so "500ms" falls back to the default.
    return text && *text && *end == 0 && value >= 1 && value <= 3600000 ? static_cast<std::uint32_t>(value) : kSilenceLimitMs;
}

Bytes DataFrame(const DPN_BUFFER_DESC* buffers, DWORD count)
{
    std::uint32_t size = 0;
    for (DWORD i = 0; buffers && i < count; ++i)
        size += buffers[i].pBufferData ? buffers[i].dwBufferSize : 0;
    Bytes out;
    out.reserve(5 + size);
    AppendFrame(out, FrameType::Data, nullptr, 0);
    // The size field counts the type byte as well as the payload and is stored low byte first: 300
    // payload bytes give 301 (0x12D), written as 2D 01 00 00.
    const std::uint32_t body = size + 1;
    for (int i = 0; i < 4; ++i)
        out[i] = static_cast<std::uint8_t>(body >> (8 * i));
    for (DWORD i = 0; buffers && i < count; ++i)
        if (buffers[i].pBufferData)
            out.insert(out.end(), buffers[i].pBufferData, buffers[i].pBufferData + buffers[i].dwBufferSize);
    return out;
}

}  // namespace dp8
