/*
 * Copies bytes between the caller's memory and movable global blocks on the system clipboard,
 * opening and closing the clipboard within each call. The text holder builds on this pair: SetText
 * writes through it and keeps nothing, while GetText keeps its own zero-ended copy for the caller.
 */
#include "rpg/windows/clipboard/Clipboard.h"

#include "platform/win32/ui/Clipboard.h"

#include <cstring>
#include <strings.h>

namespace {

UINT FormatOf(const char* name)
{
    return strcasecmp(name, "Text") == 0 ? CF_TEXT : RegisterClipboardFormatA(name);
}

} // namespace

void PutClipboardBytes(const char* format, const void* bytes, std::size_t size)
{
    OpenClipboard(nullptr);
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, size);
    void*   target = block ? GlobalLock(block) : nullptr;
    if (target) {
        std::memcpy(target, bytes, size);
        GlobalUnlock(block);
        EmptyClipboard();
        // Once SetClipboardData accepts the block the system owns it, so GlobalFree is left to the
        // branch where the block was made but could not be locked.
        SetClipboardData(FormatOf(format), block);
    } else if (block) {
        GlobalFree(block);
    }
    CloseClipboard();
}

std::unique_ptr<std::uint8_t[]> GetClipboardBytes(const char* format, std::size_t* size)
{
    OpenClipboard(nullptr);
    HANDLE block = GetClipboardData(FormatOf(format));
    if (!block) {
        CloseClipboard();
        return nullptr;
    }
    // The block still belongs to the clipboard, so it is copied out before CloseClipboard.
    const std::size_t bytes = GlobalSize(block);
    auto copy = std::make_unique<std::uint8_t[]>(bytes);
    std::memcpy(copy.get(), GlobalLock(block), bytes);
    GlobalUnlock(block);
    if (size) *size = bytes;
    CloseClipboard();
    return copy;
}

CClipboardText& CClipboardText::GetInstance()
{
    static CClipboardText instance;
    return instance;
}

void CClipboardText::SetText(const char* text, std::size_t length)
{
    auto copy = std::make_unique<char[]>(length + 1);
    std::memcpy(copy.get(), text, length);
    copy[length] = 0;
    // Measured to the first zero: "ab", a zero and "cd" with length 5 puts 3 bytes.
    PutClipboardBytes("Text", copy.get(), std::strlen(copy.get()) + 1);
}

const char* CClipboardText::GetText()
{
    m_pText.reset();
    std::size_t size = 0;
    std::unique_ptr<std::uint8_t[]> bytes = GetClipboardBytes("Text", &size);
    if (!bytes) return nullptr;
    // The block may lack its zero: the text ends inside the buffer whatever it held.
    m_pText = std::make_unique<char[]>(size + 1);
    std::memcpy(m_pText.get(), bytes.get(), size);
    m_pText[size] = 0;
    return m_pText.get();
}
