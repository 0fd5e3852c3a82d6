#pragma once
// The toolkit's bridge to the system clipboard: raw bytes in and out under a named format
// ("Text", in any case, is the system's plain text; any other name is registered under that
// name), and one program-wide holder of the text last read.
//
// Text read from the clipboard is taken as 8-bit characters and always ends with a zero inside
// the buffer, even when the block on the clipboard had none; it is plain text for the caller
// to insert, never a sequence of keys. Main thread only.

#include <cstddef>
#include <cstdint>
#include <memory>

// Puts the bytes on the clipboard under the format, replacing what it held; when no block can
// be made the clipboard is left as it was.
void PutClipboardBytes(const char* format, const void* bytes, std::size_t size);
// A copy of the clipboard's block of the format, its size in *size when given; null when the
// clipboard holds nothing of the format.
std::unique_ptr<std::uint8_t[]> GetClipboardBytes(const char* format, std::size_t* size);

class CClipboardText {
public:
    static CClipboardText& GetInstance();

    // Puts the first `length` characters (to their first zero) on the clipboard as text.
    void SetText(const char* text, std::size_t length);
    // Reads the clipboard's text, dropping the one read before; null when it holds no text.
    // Valid until the next GetText.
    const char* GetText();

private:
    std::unique_ptr<char[]> m_pText;
};
