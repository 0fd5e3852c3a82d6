/*
 * Turns character codes into cached glyph frames and derives widths and heights from them.
 * GetGlyphFrame does the central work: it opens the face when needed, renders, converts and seals
 * a frame, then stores it in m_glyphs. The face, glyphs, widths and base height all depend on the
 * family, size and caps settings, so the setters for these drop them together through ClearGlyphs,
 * and the next request rebuilds them.
 */
#include "rpg/graphics2d/fonts/Font.h"

#include "rpg/ai/support/ColorProperty.h"
#include "rpg/core/maths/MathTables.h"
#include "rpg/core/properties/references/ListItemRefProperty.h"
#include "rpg/core/properties/values/BoolProperty.h"
#include "rpg/core/properties/values/FloatProperty.h"
#include "rpg/core/text/StringList.h"
#include "rpg/graphics2d/Frame.h"
#include "rpg/graphics2d/blits/BlitTypeList.h"
#include "rpg/graphics2d/blits/TransparentMaskBlitType.h"
#include "rpg/graphics2d/fonts/FontFace.h"
#include "rpg/graphics2d/fonts/GlyphFrame.h"
#include "rpg/graphics2d/loading/FrameFilter.h"

#include <cctype>
#include <cmath>

IMPLEMENT_CLASS_INFO(CFont, CObject, 13.0f)

void CFont::RegisterProperties(CClassInfo& info)
{
    constexpr std::uint32_t Key = 1;
    info.AddProperty(new CVirtualArrayItemProperty("Font Family", MemberOffset(&CFont::m_nFontFamily), 4, Key,
                                                   GetFontFileList(), "!default.ttf", &SetterOf<&CFont::SetFontFamily>));
    info.AddProperty(new CVirtualArrayItemProperty("Blit Type", MemberOffset(&CFont::m_nBlitType), 4, Key,
                                                   GetBlitTypeList(), "Transparent Mask",
                                                   &SetterOf<&CFont::SetBlitType>));
    // Registered without a setter, unlike the family, size and caps properties, whose setters drop
    // the cached glyphs.
    info.AddProperty(new CColorProperty("Generated Color", MemberOffset(&CFont::m_generatedColor), Key,
                                        CColor(255, 255, 255, 255)));
    info.AddProperty(new CFloatProperty("Point Size", MemberOffset(&CFont::m_fPointSize), 4, Key, 12.0f,
                                        &SetterOf<&CFont::SetPointSize>, 3.0f, 72.0f));
    info.AddProperty(new CBoolProperty("Generate All Caps", MemberOffset(&CFont::m_bGenerateAllCaps), 1, Key, false,
                                       &SetterOf<&CFont::SetGenerateAllCaps>));
    // Font files may record the size they were designed at; nothing depends on it.
    (new CFloatProperty("OriginalPointSize", "Points", 0, 4, 0, 12.0f, nullptr, 0.0f, 200.0f))
        ->AddAsDynamicProperty(&info, 0);
}

// The table starts with slots for codes 0 to 254; GetGlyphFrame grows it for larger codes.
CFont::CFont() : m_glyphs(255), m_pDrawBlitType(GetTransparentMaskBlitType())
{
    // The index is looked up from the pointer so that the property and the type used for drawing
    // agree from the start.
    m_nBlitType = GetBlitTypeList()->FindIndexOfBlitType(m_pDrawBlitType);
}

CFont::~CFont()
{
    // Inside this destructor the virtual call resolves to CFont's own version, so the glyphs and
    // face are released even when a derived class overrides ClearGlyphs with an empty body.
    ClearGlyphs();
    DestroyOwnFields();
}

// ---- settings ---------------------------------------------------------------------------------

void CFont::SetFontFamily(std::uint32_t index)
{
    m_nFontFamily = index;
    ClearGlyphs();
}

void CFont::SetBlitType(std::uint32_t index)
{
    m_nBlitType = index;
    // An index for which the list returns null keeps the previous draw type, though the stored
    // index has already changed.
    if (CBlitType* type = GetBlitTypeList()->GetBlitType(index)) m_pDrawBlitType = type;
}

void CFont::SetPointSize(float size)
{
    ClearGlyphs();
    m_fPointSize = size;
}

void CFont::SetGenerateAllCaps(bool on)
{
    ClearGlyphs();
    m_bGenerateAllCaps = on ? 1 : 0;
}

std::int32_t CFont::GetPointSize() const { return CeilToInt(m_fPointSize); }

// ---- glyphs -----------------------------------------------------------------------------------

CFrame* CFont::GetGlyphFrame(std::uint32_t code)
{
    // Folding comes before the lookup, so 'a' (97) becomes 65 and shares the slot and frame of
    // 'A'.
    if (m_bGenerateAllCaps) code = static_cast<std::uint16_t>(std::toupper(static_cast<int>(code)));
    // Growing moves only the owning pointers, so frames handed out earlier stay where they are.
    // Code 300 makes the table 301 long.
    if (code >= m_glyphs.size()) m_glyphs.resize(code + 1);
    if (m_glyphs[code]) return m_glyphs[code].get();

    auto frame = std::make_unique<CGlyphFrame>();
    m_generatedColor.SetRGBA(m_generatedColor.GetRed(), m_generatedColor.GetGreen(), m_generatedColor.GetBlue(), 255);
    // Open ends the process on failure, so m_face can be used below without a test.
    if (!m_face) {
        CStr path("Resources/");
        path.Append(GetFontFileList()->GetText(m_nFontFamily));
        m_face = CFontFace::Open(path.GetCString(), m_fPointSize);
    }
    if (!m_face->RenderGlyph(frame.get(), code, m_generatedColor)) return nullptr;

    // The screen's format, then run-length encoded for it.
    CFrameFilter chain;
    chain.AddStep(FrameFilterConvertDepth);
    chain.AddStep(FrameFilterRunLength);
    chain.Run(frame.get());
    frame->Seal();
    m_glyphs[code] = std::move(frame);
    return m_glyphs[code].get();
}

void CFont::ClearGlyphs()
{
    // Zero marks the height as unknown and makes GetBaseHeight ask again. Frame pointers obtained
    // before this call must not be used after it.
    m_baseHeight = 0;
    m_face.reset();
    for (auto& glyph : m_glyphs) glyph.reset();
    m_charWidths.clear();
}

CFrame* CFont::GetPrintableGlyph(std::uint32_t code)
{
    // Testing first keeps control codes from opening the face or taking a slot.
    return code < FirstPrintableCode ? nullptr : GetGlyphFrame(code);
}

// ---- metrics ----------------------------------------------------------------------------------

std::int32_t CFont::GetCharWidth(std::uint32_t code)
{
    constexpr std::uint32_t kKeptCodes = 256;
    const bool              kept = code < kKeptCodes;
    if (kept && m_charWidths.empty()) m_charWidths.assign(kKeptCodes, 0);
    // Zero doubles as "not known", so a code without a glyph takes the longer path on each call
    // and gets 0 again.
    if (kept && m_charWidths[code] != 0) return m_charWidths[code];
    const CFrame*      glyph = GetPrintableGlyph(code);
    const std::int32_t width = glyph ? static_cast<std::int32_t>(glyph->GetWidth()) : 0;
    if (kept) m_charWidths[code] = width;
    return width;
}

std::int32_t CFont::GetBaseHeight()
{
    if (m_baseHeight == 0) {
        // Called for its side effect: rendering 'A' opens the face and records its ascent, while a
        // derived class may set m_baseHeight itself, hence the second test.
        GetGlyph('A');
        if (m_baseHeight == 0 && m_face) m_baseHeight = m_face->GetBaseHeight();
    }
    return m_baseHeight;
}

std::int32_t CFont::GetLineHeight()
{
    // The lowest code with a glyph supplies the offset; RenderGlyph derives it from the face's
    // descent, not from the character.
    for (const auto& glyph : m_glyphs) {
        if (!glyph) continue;
        const std::int32_t offset = glyph->GetYOffset();
        return GetBaseHeight() + offset;
    }
    return GetBaseHeight();
}
