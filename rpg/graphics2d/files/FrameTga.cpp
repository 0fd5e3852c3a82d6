// Loading artists' TGA images into frames through the load-processing chain, and saving frames
// as TGA files. Uncompressed TGA files are rewritten compressed the first time they are loaded.

#include "rpg/core/files/FileStream.h"
#include "rpg/core/files/VirtualFileSystem.h"
#include "rpg/core/shell/HostServices.h"
#include "rpg/core/text/Str.h"
#include "rpg/graphics2d/Frame.h"
#include "rpg/graphics2d/NormalBlitType.h"
#include "rpg/graphics2d/Tga.h"
#include "rpg/graphics2d/files/FrameFiles.h"
#include "rpg/graphics2d/loading/FrameFilter.h"
#include "platform/win32/system/Process.h"

#include <vector>

namespace {

constexpr std::uint8_t TgaRunLengthTrueColor = 10;

// Set while a TGA image is loaded: a TGA load that starts another is a fatal error.
bool g_tgaLoadBusy = false;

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

bool ReadWholeFile(const char* path, UINT openFlags, std::vector<std::uint8_t>* data)
{
    CFileStream stream;
    if (!stream.Open(path, openFlags | kOpenRead))
        return false;
    const int size = stream.GetSize();
    data->resize(size > 0 ? static_cast<std::size_t>(size) : 0);
    const bool complete = size >= 0 && stream.Read(data->data(), size) == size;
    stream.Close();
    return complete;
}

}  // namespace

bool CFrame::LoadTga(const char* path, const CFrameFilter* chain, const CPalette* palette, UINT openFlags)
{
    if (chain == nullptr)
        chain = GetStandardFrameFilter();
    std::vector<std::uint8_t> data;
    CFileStream               probe;
    if (!probe.Open(path, openFlags | kOpenRead))
        return false;
    probe.Close();
    if (g_tgaLoadBusy)
        ReportFatal("Fatal Error loading a Frame", CStr("There was load recursion in the TGA loader"));
    g_tgaLoadBusy = true;
    const bool read = ReadWholeFile(path, openFlags, &data);
    DeletePalette();

    TgaHeader     header{};
    std::uint32_t bits = 0;
    if (read && data.size() >= TgaHeaderSize && TgaCheckHeader(data.data(), &header)) {
        bits = header.m_pixelDepth;
        if (header.m_imageType != TgaRunLengthTrueColor) {
            if (!CanWrite(path, openFlags))
                ReportWriteProtectedTga(path);
            CFrame compressed;
            if (TgaReadImage(&compressed, data.data(), static_cast<std::uint32_t>(data.size()), nullptr, bits) != 0)
                compressed.SaveTga(path, 0);
        }
    }
    const bool decoded =
        read && TgaReadImage(this, data.data(), static_cast<std::uint32_t>(data.size()), palette, bits) != 0;
    if (decoded)
        chain->Run(this);
    if (palette != nullptr)
        SetPalette(palette);
    g_tgaLoadBusy = false;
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
