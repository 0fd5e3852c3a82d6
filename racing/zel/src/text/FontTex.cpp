// Loading, sharing and freeing texture fonts.

#include "racing/zel/src/text/FontTex.h"

#include <cstdio>
#include <cstring>

#include "racing/zel/src/core/Output.h"
#include "racing/zel/src/dat/AssetManager.h"
#include "racing/zel/src/dat/HashTable.h"
#include "racing/zel/src/file/Stream.h"
#include "racing/zel/src/memory/New.h"
#include "racing/zel/src/core/LittleEndian.h"

int txtMissingCharMode = 0;
const char* const txtDefaultFontName = "arial12";

namespace {

// Newest first; and the same fonts by lower-case name.
txtFontTex* g_fontList = nullptr;
// Holds borrowed pointers under the fonts' names; the list owns the fonts, so one that is deleted
// must leave both.
HashTable   g_fontNames;

constexpr int kMaxNameLength = 79;
// A 4-byte code followed by six single bytes, as Read takes them.
constexpr std::uint32_t kGlyphFileSize = 10;
constexpr std::int32_t kMaxMetric = 32767;

char* CopyString(const char* s) {
    const std::size_t n = std::strlen(s);
    char* copy = memNew char[n + 1];
    std::memcpy(copy, s, n + 1);
    return copy;
}

// Exactly one of the three known versions, as 32-bit floats.
bool KnownVersion(float v) { return v == 1.0f || v == 1.01f || v == 1.02f; }

} // namespace

// Takes the present head as its next but doesn't link itself in; txtGetFontTex makes it the head
// once loading has succeeded. No other font may join the list in between, or it would be lost from
// the chain.
txtFontTex::txtFontTex() : m_next(g_fontList) {}

txtFontTex::~txtFontTex() { Unload(); }

void txtFontTex::SetName(const char* name) {
    char* copy = CopyString(name);  // name may be m_name itself
    delete[] m_name;
    m_name = copy;
}

// Brings the font back to an empty state with room for glyphCount glyphs, so Load can be run again
// on the same object after a failure.
void txtFontTex::Reset(int glyphCount, const char* name) {
    for (int i = 0; i < kMaxPages; ++i) {
        gfxText().ReleaseTexture(m_pages[i]);
        gfxText().ReleaseTexture(m_layerPages[i]);
        m_pages[i] = m_layerPages[i] = nullptr;
    }
    SetName(name);
    delete[] m_glyphs;
    // At least one entry, so the array exists even for a font without glyphs; the empty
    // parentheses zero the entries.
    m_glyphs = memNew txtGlyph[glyphCount > 0 ? glyphCount : 1]();
    m_glyphCount = glyphCount;
    std::memset(m_direct, 0, sizeof m_direct);
    m_directLast = 0;
}

void txtFontTex::Unload() {
    for (int i = 0; i < kMaxPages; ++i) {
        gfxText().ReleaseTexture(m_pages[i]);
        gfxText().ReleaseTexture(m_layerPages[i]);
        m_pages[i] = m_layerPages[i] = nullptr;
    }
    delete[] m_name;
    delete[] m_glyphs;
    m_name = nullptr;
    m_glyphs = nullptr;
    m_glyphCount = 0;
}

bool txtFontTex::HasLayers() const {
    return m_layerParams[0] || m_layerParams[1] || m_layerParams[2] || m_layerParams[3];
}

// Remembers the choice and applies it to the pages present now. Load calls it again with the
// remembered value, so a choice made before loading reaches the new pages too.
void txtFontTex::SetBilinear(bool on) {
    m_bilinear = on;
    for (int i = 0; i < kMaxPages; ++i)
        for (gfxTexture* t : {m_pages[i], m_layerPages[i]})
            if (t)
                t->flags = on ? (t->flags | gfxTextureBilinear) : (t->flags & ~gfxTextureBilinear);
}

// Values are taken strictly in file order. The reader's failure state is tested after each group,
// before a count from the file is used to size or fill anything. A false result can leave the font
// partly filled.
bool txtFontTex::Read(Stream* stream, const char* fileName) {
    coreLittleEndianReader in(stream);
    const float version = in.F32();
    // An unknown version only warns, and the comparisons below then choose the layout: 1.05 would
    // be read like 1.02.
    if (!KnownVersion(version))
        coreWarningf("Version number on file '%s' is %0.2f; expected %0.2f", fileName, version, 1.02f);
    m_lineHeight = in.S32();
    m_spacing = in.S32();
    m_spaceWidth = in.S32();
    // Files before 1.01 don't hold this value, so it is twice the space width: 6 gives 12. The
    // doubling is done in 64 bits because the width hasn't been range-checked yet.
    m_fixedAdvance = version >= 1.01f ? in.S32() : static_cast<std::int32_t>(2 * static_cast<std::int64_t>(m_spaceWidth));
    if (version >= 1.02f) {
        m_glyphYOffset = in.S32();
        m_extraHeight = in.S32();
        for (std::int32_t& p : m_layerParams)
            p = in.S32();
    }
    // Metrics beyond a 16-bit screen are not a font: they would overflow the layout arithmetic.
    for (std::int32_t metric : {m_lineHeight, m_spacing, m_spaceWidth, m_fixedAdvance, m_glyphYOffset, m_extraHeight})
        if (metric < -kMaxMetric || metric > kMaxMetric) {
            coreErrorf("Font file '%s' has a bad metric (%d)", fileName, metric);
            return false;
        }
    const std::uint32_t glyphCount = in.U32();
    // Dividing avoids a product that could wrap: 429496730 * 10 is 4 in 32 bits. With 95 bytes
    // left, at most 9 glyphs are accepted, so a bad count can't cause a huge allocation.
    if (in.Failed() || glyphCount > in.Remaining() / kGlyphFileSize) {
        coreErrorf("Font file '%s' is truncated or has a bad glyph count (%u)", fileName, glyphCount);
        return false;
    }
    // Keeps the name that Load has set. Passing m_name itself works because SetName copies it
    // before freeing the old string.
    Reset(static_cast<int>(glyphCount), m_name ? m_name : "default");
    for (std::uint32_t i = 0; i < glyphCount; ++i) {
        txtGlyph& g = m_glyphs[i];
        g.code = in.U32();
        g.texelX = in.U8();
        g.texelY = in.U8();
        g.width = in.U8();
        g.height = in.U8();
        g.yOffset = in.S8();
        g.advanceAdjust = in.S8();
    }
    const std::uint32_t pageCount = in.U32();
    // Keeps the page loops here and in Load within kMaxPages.
    if (in.Failed() || pageCount > static_cast<std::uint32_t>(kMaxPages)) {
        coreErrorf("Font file '%s' is truncated or has a bad page count (%u)", fileName, pageCount);
        return false;
    }
    m_pageCount = static_cast<std::int32_t>(pageCount);
    for (int p = 0; p < m_pageCount; ++p)
        m_pageEnds[p] = in.U32();
    if (in.Failed()) {
        coreErrorf("Font file '%s' is truncated", fileName);
        return false;
    }

    // The widest character cell, for monospace layout.
    m_fixedAdvance = 0;
    for (int i = 0; i < m_glyphCount; ++i) {
        const int advance = m_glyphs[i].width + m_glyphs[i].advanceAdjust;
        // The first glyph is taken whatever its value, so advances of -3 and -1 give -1 and not
        // the initial 0.
        if (advance > m_fixedAdvance || i == 0)
            m_fixedAdvance = advance;
    }
    // Codes up to 255 go through the direct table; glyphs are sorted, so they come first.
    for (int i = 0; i < m_glyphCount && m_glyphs[i].code <= 255; ++i) {
        // With sorted codes 32, 65 and 66, entry 65 becomes 1 and m_directLast ends at 2. Codes
        // without a glyph keep the 0 from Reset, which is also the index of the first glyph.
        m_direct[m_glyphs[i].code] = static_cast<std::uint8_t>(i);
        m_directLast = static_cast<std::uint16_t>(i);
    }
    return true;
}

// Looks for the file under the plain name, then where the asset manager places it in "fonts", then
// at that path behind the base path. The last two tries need a current asset manager. The page
// textures are fetched only after the file has been read and closed.
bool txtFontTex::Load(const char* name, bool verbose) {
    Reset(0, "default");
    SetName(name);
    char fileName[datAssetManager::kPathSize];
    std::snprintf(fileName, sizeof fileName, "%s.fonttex", name);
    Stream* stream = Stream::Open(fileName, true);
    if (!stream && datAssetManager::GetCurrent()) {
        datAssetManager::GetCurrent()->GetFullPath(fileName, sizeof fileName, "fonts", name, "fonttex");
        stream = Stream::Open(fileName, true);
        if (!stream) {
            char behindBase[datAssetManager::kPathSize];
            // Built in a second buffer, because snprintf must not read from the buffer it is
            // writing.
            std::snprintf(behindBase, sizeof behindBase, "%s%s", datAssetManager::GetBasePath(), fileName);
            std::snprintf(fileName, sizeof fileName, "%s", behindBase);
            stream = Stream::Open(fileName, true);
        }
    }
    if (!stream) {
        coreErrorf("Failed to load font %s", name);
        return false;
    }
    if (verbose)
        coreDisplayf("Loading font '%s'...", name);
    const bool ok = Read(stream, fileName);
    // Closed before the result is tested, so a failed read doesn't leave the stream open.
    stream->Close();
    if (!ok)
        return false;

    // The previous folder's text may live in a buffer the next call reuses, and the renderer
    // keeps the pointer it is given: the copy put back must outlive this call.
    static char saved[64];
    // This changes the renderer's folder for everyone, so it is put back once the pages are
    // fetched.
    const char* previous = gfxText().SetTextureFolder("fonts");
    if (previous != saved)   // put back by the last load: already in place
        std::snprintf(saved, sizeof saved, "%s", previous ? previous : "");
    const bool layers = HasLayers();
    for (int i = 0; i < m_pageCount; ++i) {
        char page[kMaxNameLength + 8];
        // Page 0 of "arial12" is "arial12_00", and its layer page adds an "s". A name of 79
        // characters still fits: 79 + 3 + 1 and the terminator make 84 of 87.
        std::snprintf(page, sizeof page, "%s_%02d", m_name, i);
        m_pages[i] = gfxText().GetTexture(page, 1, 0);
        if (layers) {
            std::strncat(page, "s", sizeof page - std::strlen(page) - 1);
            m_layerPages[i] = gfxText().GetTexture(page, 1, 0);
        }
    }
    SetBilinear(m_bilinear);
    gfxText().SetTextureFolder(saved);
    return true;
}

// Fonts are shared by lower-case name, so "Arial12" and "ARIAL12" give one object. Only A to Z are
// folded, and names longer than 79 characters are cut, so two that differ later share a font. Each
// successful call adds a reference that txtFreeFontTex gives back.
txtFontTex* txtGetFontTex(const char* name, bool verbose) {
    char key[kMaxNameLength + 1];
    const char* source = name ? name : txtDefaultFontName;
    int n = 0;
    for (; source[n] && n < kMaxNameLength; ++n)
        key[n] = (source[n] >= 'A' && source[n] <= 'Z') ? static_cast<char>(source[n] - 'A' + 'a') : source[n];
    key[n] = '\0';

    if (auto* shared = static_cast<txtFontTex*>(g_fontNames.Access(key))) {
        ++shared->m_refCount;
        return shared;
    }

    // The first font since the last shutdown asks the next one to free them all: a shutdown calls
    // and forgets what was registered with it, and a later life of the pipeline loads fonts anew.
    if (!g_fontList)
        gfxText().AtShutdown(txtFreeAllFontTex);
    txtFontTex* font = memNew txtFontTex;
    if (!font->Load(key, verbose)) {
        // The renaming has to follow the load, because Load builds the page names from m_name. It
        // is needed because txtFreeFontTex removes the table entry by m_name, which must therefore
        // equal the key.
        if (!font->Load(txtDefaultFontName, verbose)) {
            coreErrorf("Failed to load default font (%s)", txtDefaultFontName);
            delete font;
            return nullptr;
        }
        // Later requests for the missing name share the default font.
        font->SetName(key);
    }
    // Reached only with a loaded font, so a failed one is in neither the list nor the table.
    g_fontList = font;
    g_fontNames.Insert(key, font);
    return font;
}

void txtFreeFontTex(txtFontTex* font) {
    if (!font)
        return;
    // Other holders remain, so only the count drops; at 1 the caller is the last and the font
    // goes.
    if (font->m_refCount != 1) {
        --font->m_refCount;
        return;
    }
    // Done while the name still exists, as the destructor frees it.
    if (font->m_name)
        g_fontNames.Delete(font->m_name);
    // Follows the links themselves and not the fonts, so removing the head needs no special case.
    txtFontTex** link = &g_fontList;
    while (*link && *link != font)
        link = &(*link)->m_next;
    if (!*link) {
        --font->m_refCount;
        coreAbortf("txtFreeFontTex() - font not found in font list");
        return;
    }
    *link = font->m_next;
    delete font;
}

// Ignores the reference counts: pointers still held by callers are dead afterwards. Each font is
// unlinked before it is deleted, because its m_next goes with it.
void txtFreeAllFontTex() {
    while (g_fontList) {
        txtFontTex* font = g_fontList;
        g_fontList = font->m_next;
        delete font;
    }
    g_fontNames.Kill();
}

// Skipped while fonts are loaded, since the table then holds their names.
void txtStartFonts() {
    if (!g_fontList)
        g_fontNames.Init(101);
}

void txtDumpFontTex() {
    if (!g_fontList) {
        coreDisplayf("Font list is empty");
        return;
    }
    for (const txtFontTex* f = g_fontList; f; f = f->m_next)
        coreDisplayf("Font '%s' refcount=%d", f->m_name ? f->m_name : "", f->m_refCount);
}
