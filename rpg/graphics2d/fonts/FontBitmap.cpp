/*
 * Supplies glyphs from a prepared frame sequence and hands the remaining codes to the rendering in
 * CFont. Each request passes through GetBitmapData, which loads the sequence on the first call,
 * and then FindBitmapFrame, which picks a frame or refuses the code. Loading also writes the
 * m_baseHeight inherited from CFont, so the metrics there follow the bitmap frames.
 */
#include "rpg/graphics2d/fonts/FontBitmap.h"

#include "rpg/core/objects/classes/Describer.h"
#include "rpg/core/properties/values/BoolProperty.h"
#include "rpg/core/properties/values/EnumProperty.h"

namespace {

constexpr int FontFileSuffixLength = 9;  // ".FONT.TXT"

}  // namespace

IMPLEMENT_CLASS_INFO(CFontBitmapData, CSequence, 2.0f)

void CFontBitmapData::RegisterProperties(CClassInfo& info)
{
    info.AddProperty(new CEnumProperty("Height Without Decenders",
                                       MemberOffset(&CFontBitmapData::m_heightWithoutDescenders), 4, 0, 0, nullptr,
                                       0, 0));
}

IMPLEMENT_CLASS_INFO(CFontBitmap, CFont, 3.0f)

void CFontBitmap::RegisterProperties(CClassInfo& info)
{
    constexpr std::uint32_t Key = 1;
    info.AddProperty(new CEnumProperty("Bitmap/First ASCII", MemberOffset(&CFontBitmap::m_firstCode), 4, Key, 32,
                                       nullptr, 0, 255));
    info.AddProperty(new CEnumProperty("Bitmap/Last ASCII", MemberOffset(&CFontBitmap::m_lastCode), 4, Key, 125,
                                       nullptr, 0, 255));
    info.AddProperty(new CBoolProperty("Load/Blended With Black", MemberOffset(&CFontBitmap::m_blendedWithBlack), 1,
                                       Key, false, nullptr));
    info.AddProperty(new CBoolProperty("Load/Fixed Width", MemberOffset(&CFontBitmap::m_fixedWidth), 1, Key, false,
                                       nullptr));
}

CFontBitmap::~CFontBitmap()
{
    // Only the sequence is released here; fallback glyphs and their face belong to the CFont part
    // and go in its destructor.
    m_data.reset();
    DestroyOwnFields();
}

void GetBitmapSequenceLocation(const CStr& fontFile, CStr* folder, CStr* name)
{
    fontFile.SplitPath(folder, name);
    // "Big.FONT.TXT" has 12 characters, so 3 remain: "Big". A name of 9 or fewer becomes empty,
    // which avoids a negative count. The suffix text itself is not compared.
    const int length = name->GetLength();
    *name = name->Mid(0, length > FontFileSuffixLength ? length - FontFileSuffixLength : 0);
}

bool FindBitmapFrame(std::uint32_t code, std::int32_t firstCode, std::int32_t lastCode, std::uint32_t frameCount,
                     std::uint32_t* frame)
{
    // With a first code of 32, code 65 gives frame 33, while code 31 wraps round to 4294967295 and
    // fails the frame count test, so no separate lower bound is needed.
    const std::uint32_t i = code - static_cast<std::uint32_t>(firstCode);
    if (i > static_cast<std::uint32_t>(lastCode) || i >= frameCount) return false;
    *frame = i;
    return true;
}

CFontBitmapData* CFontBitmap::GetBitmapData()
{
    // A non-null m_data means loading was attempted, not that it succeeded; this keeps a failed
    // load from being repeated for each glyph.
    if (!m_data) {
        m_data = std::make_unique<CFontBitmapData>();
        m_data->ResetToDefaults();
        CStr source, folder, name;
        // The location comes from this font's own source file name, so that must be known before
        // the first glyph is requested.
        GetObjectSourceFileName(this, source);
        GetBitmapSequenceLocation(source, &folder, &name);
        if (m_data->Load(folder.GetCString(), name.GetCString()))
            m_baseHeight = m_data->GetHeightWithoutDescenders();
    }
    return m_data.get();
}

CFrame* CFontBitmap::GetGlyphFrame(std::uint32_t code)
{
    CFontBitmapData* data  = GetBitmapData();
    std::uint32_t    frame = 0;
    // The code is tested as given, since all-caps folding happens only in the fallback: with the
    // defaults 'a' (97) takes frame 65 if the sequence has it.
    if (FindBitmapFrame(code, m_firstCode, m_lastCode, data->GetFrameCount(), &frame)) return data->GetFrame(frame);
    return CFont::GetGlyphFrame(code);
}
