// Loading artists' TGA images into frames through the load-processing chain, and saving frames
// as TGA files. Uncompressed TGA files are rewritten compressed the first time they are loaded.

#include "platform/win32/system/processes/Process.h"
#include "rpg/core/files/devices/FileStream.h"
#include "rpg/core/files/devices/VirtualFileSystem.h"
#include "rpg/core/shell/system/HostServices.h"
#include "rpg/core/text/Str.h"
#include "rpg/graphics2d/Frame.h"
#include "rpg/graphics2d/blits/NormalBlitType.h"
#include "rpg/graphics2d/files/FrameFiles.h"
#include "rpg/graphics2d/files/Tga.h"
#include "rpg/graphics2d/loading/FrameFilter.h"

#include <algorithm>
#include <memory>

namespace {

constexpr std::uint8_t TgaRunLengthTrueColor = 10;

// The program-wide reading buffer of TGA files. It only grows, at least to 64 KiB and at least
// doubling, so loading many images of similar sizes settles on one allocation; freed at exit.
// `busy` is set while a TGA image is loaded: a TGA load that starts another is a fatal error.
struct TgaReadBuffer {
    std::unique_ptr<std::uint8_t[]> data;
    std::uint32_t                   capacity = 0;
    bool                            busy     = false;

    void Reserve(std::uint32_t size)
    {
        const std::uint32_t wanted = std::max<std::uint32_t>(size, 65536);
        if (capacity >= wanted)
            return;
        capacity = std::max(wanted, capacity * 2);
        data     = std::make_unique<std::uint8_t[]>(capacity);
    }
};

TgaReadBuffer g_tgaBuffer;

[[noreturn]] void ReportFatal(const char* title, const CStr& text)
{
    ShowErrorBox(title, text.GetCString());
    ExitProcess(static_cast<UINT>(-1));
}

[[noreturn]] void ReportWriteProtectedTga(const char* path)
{
    CStr text("'");
    text.Append(path);
    text.Append("' is an uncompressed TGA and is write protected.");
    text.Append("  The game automatically creates compressed TGAs when it finds uncompressed ones.");
    text.Append("  This TGA was checked into source safe without being run in the game.");
    text.Append("  You need to check it out and re-run the game.");
    ReportFatal("Fatal Error loading a frame", text);
}

// Reads the whole file into the program-wide buffer; its size, or -1 when it cannot be read.
int ReadIntoTgaBuffer(const char* path, UINT openFlags)
{
    CFileStream stream;
    if (!stream.Open(path, openFlags | kOpenRead))
        return -1;
    const int size = stream.GetSize();
    if (size < 0)
        return -1;
    g_tgaBuffer.Reserve(static_cast<std::uint32_t>(size));
    const bool complete = stream.Read(g_tgaBuffer.data.get(), size) == size;
    stream.Close();
    return complete ? size : -1;
}

}  // namespace

std::uint32_t GetTgaReadBufferCapacity() { return g_tgaBuffer.capacity; }

bool CFrame::LoadTga(const char* path, const CFrameFilter* chain, const CPalette* palette, UINT openFlags)
{
    if (chain == nullptr)
        chain = GetStandardFrameFilter();
    CFileStream probe;
    if (!probe.Open(path, openFlags | kOpenRead))
        return false;
    probe.Close();
    if (g_tgaBuffer.busy)
        ReportFatal("Fatal Error loading a Frame", CStr("There was load recursion in the TGA loader"));
    g_tgaBuffer.busy       = true;
    const int           size = ReadIntoTgaBuffer(path, openFlags);
    const bool          read = size >= 0;
    const std::uint8_t* data = g_tgaBuffer.data.get();
    DeletePalette();

    TgaHeader     header{};
    std::uint32_t bits = 0;
    if (read && static_cast<std::uint32_t>(size) >= TgaHeaderSize && TgaCheckHeader(data, &header)) {
        bits = header.m_pixelDepth;
        if (header.m_imageType != TgaRunLengthTrueColor) {
            if (!CanWrite(path, openFlags))
                ReportWriteProtectedTga(path);
            CFrame compressed;
            if (TgaReadImage(&compressed, data, static_cast<std::uint32_t>(size), nullptr, bits) != 0)
                compressed.SaveTga(path, 0);
        }
    }
    const bool decoded =
        read && TgaReadImage(this, data, static_cast<std::uint32_t>(size), palette, bits) != 0;
    if (decoded)
        chain->Run(this);
    if (palette != nullptr)
        SetPalette(palette);
    g_tgaBuffer.busy = false;
    return decoded && m_pPixels != nullptr;
}

bool CFrame::SaveTga(const char* path, UINT openFlags) const
{
    if (GetBitsPerPixel() != 16)
        return TgaWriteImage(this, path, openFlags);
    CFrame wide;
    wide.Create(m_width, m_height, 24);
    const RECT whole = {0, 0, static_cast<LONG>(m_width), static_cast<LONG>(m_height)};
    wide.BlitPixels(this, &whole, &whole, GetNormalBlitType());
    return TgaWriteImage(&wide, path, openFlags);
}
