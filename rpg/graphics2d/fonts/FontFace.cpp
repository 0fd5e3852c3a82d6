/*
 * Opens TrueType files through FreeType and renders single characters into 32-bit frames, with the
 * given colour and the glyph's coverage as alpha. All faces share one library handle: the first
 * Open creates it, and the destructor of the last face releases it, tracked by OpenFaceCount.
 * FreeType reads the file through the two stream callbacks. Failing to open a face or find its
 * Unicode charmap ends the process, whereas a glyph that cannot be loaded or rendered only makes
 * RenderGlyph return false.
 */
#include "rpg/graphics2d/fonts/FontFace.h"

#include "platform/win32/system/processes/Process.h"
#include "rpg/core/files/lists/FileSearch.h"
#include "rpg/core/shell/system/HostServices.h"
#include "rpg/core/text/Str.h"
#include "rpg/core/text/StringList.h"
#include "rpg/graphics2d/Color.h"
#include "rpg/graphics2d/Frame.h"
#include "rpg/graphics2d/blits/NormalBlitType.h"

#include FT_GLYPH_H

#include <algorithm>
#include <cstring>

namespace {

FT_Library    Library        = nullptr;
std::uint32_t OpenFaceCount  = 0;
bool          FontFilesFound = false;

constexpr UINT FontOpenFlags = kOpenRead | kOpenOwnStream | kOpenArchiveFile;  // 0x414

// Does not return, so callers carry on after it without handling the failed case.
[[noreturn]] void FatalFontError(const char* text, int error)
{
    CStr message;
    message.Format("%s\n  error = 0x%04x\n", text, static_cast<unsigned>(error));
    ShowErrorBox("FATAL ERROR", message.GetCString());
    ExitProcess(1);
}

}  // namespace

CStringList* GetFontFileList()
{
    // The pointer stays the same for the whole run, so a holder that fetched it early also sees
    // the names RegisterFontFiles adds later.
    static CStringList* list = new CStringList;  // lives until the process ends
    return list;
}

void RegisterFontFiles()
{
    if (FontFilesFound) return;
    // Set before the search, so the folder is scanned once even if nothing is found.
    FontFilesFound = true;
    CFileSearchSpec spec;
    spec.SetFolderAndExtension("Resources/", "ttf");
    GetFontFileList()->Fill(spec, 0);
    // Names are kept without the folder; CFont::GetGlyphFrame puts "Resources/" in front again.
    GetFontFileList()->StripFolder(spec);
}

unsigned long FontStreamRead(FT_Stream stream, unsigned long offset, unsigned char* buffer, unsigned long count)
{
    // FreeType uses a zero count for a bare seek and takes 0 as success. Nothing needs moving
    // here, because each real read seeks to its own offset first.
    if (count == 0) return 0;
    auto* file = static_cast<CFileStream*>(stream->descriptor.pointer);
    if (!file->Seek(static_cast<int>(offset))) return 0;
    const int read = file->Read(buffer, static_cast<int>(count));
    return read > 0 ? static_cast<unsigned long>(read) : 0;
}

void FontStreamClose(FT_Stream stream) { static_cast<CFileStream*>(stream->descriptor.pointer)->Close(); }

std::uint32_t CFontFace::GetOpenFaceCount() { return OpenFaceCount; }

std::unique_ptr<CFontFace> CFontFace::Open(const char* path, float pointSize)
{
    std::unique_ptr<CFontFace> face(new CFontFace);
    if (!Library) {
        const FT_Error error = FT_Init_FreeType(&Library);
        if (error != 0) FatalFontError("Could not initialize FreeType library", error);
    }
    bool opened = face->m_file.Open(path, FontOpenFlags);
    if (opened) {
        const int size = face->m_file.GetSize();
        face->m_stream.size               = size > 0 ? static_cast<unsigned long>(size) : 0;
        // FreeType keeps using the stream after opening, so the stream and file are members of the
        // face and live as long as it does.
        face->m_stream.descriptor.pointer = &face->m_file;
        face->m_stream.read               = &FontStreamRead;
        face->m_stream.close              = &FontStreamClose;
        FT_Open_Args arguments{};
        arguments.flags  = FT_OPEN_STREAM;
        arguments.stream = &face->m_stream;
        opened = FT_Open_Face(Library, &arguments, 0, &face->m_face) == 0;
    }
    if (!opened) {
        // The library may be released only while no other face depends on it.
        if (OpenFaceCount == 0) {
            FT_Done_FreeType(Library);
            Library = nullptr;
        }
        CStr text(path);
        text.Append(" is not a font file or could not be opened");
        FatalFontError(text.GetCString(), 0);
    }
    face->m_pointSize  = pointSize;
    // FreeType takes sizes in 64ths of a point: 12.5 becomes 800. At 72 dots per inch one point
    // equals one pixel.
    const auto charSize = static_cast<FT_F26Dot6>(pointSize * 64.0f);
    FT_Set_Char_Size(face->m_face, charSize, charSize, 72, 72);
    // Counted only once the face is fully open; the destructor returns early for a null m_face, so
    // a failed open never lowers the count.
    ++OpenFaceCount;
    return face;
}

CFontFace::~CFontFace()
{
    if (!m_face) return;
    // The face must go before the library that made it. Its close callback still needs m_file,
    // which as a member outlives this body.
    FT_Done_Face(m_face);
    if (--OpenFaceCount == 0) {
        FT_Done_FreeType(Library);
        Library = nullptr;
    }
}

bool CFontFace::RenderGlyph(CFrame* frame, std::uint32_t code, const CColor& color)
{
    const FT_Error charmapError = FT_Select_Charmap(m_face, FT_ENCODING_UNICODE);
    if (charmapError != 0) FatalFontError("Invalid charmap.\n", charmapError);

    // A character the font lacks yields index 0, the font's missing-glyph shape, so it still gets
    // a frame.
    const FT_UInt index = FT_Get_Char_Index(m_face, code & 0xFFFF);
    // Embedded bitmaps are skipped so that the outline is rendered instead.
    if (FT_Load_Glyph(m_face, index, FT_LOAD_NO_BITMAP) != 0) return false;
    FT_Glyph glyph = nullptr;
    if (FT_Get_Glyph(m_face->glyph, &glyph) != 0 || !glyph) return false;
    // The final 1 lets FreeType free the outline copy once the bitmap replaces it. On failure the
    // copy remains and must be freed here.
    if (FT_Glyph_To_Bitmap(&glyph, FT_RENDER_MODE_NORMAL, nullptr, 1) != 0) {
        FT_Done_Glyph(glyph);
        return false;
    }
    const auto*     bitmapGlyph = reinterpret_cast<FT_BitmapGlyph>(glyph);
    const FT_Bitmap& bitmap     = bitmapGlyph->bitmap;

    // Metrics are in 64ths of a pixel, so 640 becomes 10. The descender is negative below the
    // baseline: -192 gives a descent of 3.
    const std::int32_t advance = static_cast<std::int32_t>(m_face->glyph->advance.x >> 6);
    const std::int32_t ascent  = static_cast<std::int32_t>(m_face->size->metrics.ascender >> 6);
    const std::int32_t descent = static_cast<std::int32_t>((-m_face->size->metrics.descender) >> 6);
    if (m_baseHeight == 0) m_baseHeight = ascent;

    if (bitmap.pixel_mode == FT_PIXEL_MODE_GRAY) {
        const std::int32_t width = static_cast<std::int32_t>(bitmap.width);
        const std::int32_t rows  = static_cast<std::int32_t>(bitmap.rows);
        // A blank has no bitmap but still needs a frame as wide as its advance.
        const bool         inked = width != 0 && rows != 0;
        CFrame coverage;
        if (inked) {
            coverage.Create(static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(rows), 32);
            std::uint8_t* out = coverage.GetPixels();
            for (std::int32_t y = 0; y < rows; ++y) {
                // Rows are stepped by pitch, since a row in memory can be longer than its visible
                // width.
                const std::uint8_t* in = bitmap.buffer + static_cast<std::ptrdiff_t>(y) * bitmap.pitch;
                for (std::int32_t x = 0; x < width; ++x, out += 4) {
                    out[0] = color.GetBlue();
                    out[1] = color.GetGreen();
                    out[2] = color.GetRed();
                    out[3] = in[x];
                }
            }
        }
        // Wide enough for both bitmap and advance, and at least 1 by 1. A bitmap 7 wide and 9 high
        // with advance 9, ascent 12 and descent 3 gives a frame of 9 by 15.
        frame->Create(static_cast<std::uint32_t>(std::max(width, std::max(advance, 1))),
                      static_cast<std::uint32_t>(std::max(ascent + descent, std::max(rows, 1))), 32);
        // Top is measured up from the baseline, so ascent 12 and top 9 put the bitmap at row 3,
        // and all glyphs share one baseline.
        if (inked) frame->BlitAt(&coverage, bitmapGlyph->left, ascent - bitmapGlyph->top, GetNormalBlitType());
        frame->SetOffset(0, static_cast<std::int16_t>(1 - descent));
    }
    FT_Done_Glyph(glyph);
    return true;
}
