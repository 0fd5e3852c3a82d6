/*
 * Draws text inside a box, with an optional shadow drawn first at an offset. uiText keeps the
 * settings in members and Relayout copies them into m_params, which the draw calls use; Update
 * resets the cursor there and takes the current blend colour. The two subclasses supply the
 * characters, one from a wide buffer it owns, the other from a string-table key, and pass their
 * draw call to DrawPasses. Text and key changes go through one payload method each, which drops
 * unchanged values and posts a change event.
 */
#include "racing/zel/src/ui/Text.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "racing/vlgame/game/Game.h"
#include "racing/zel/src/core/Output.h"
#include "racing/zel/src/parse/Parser.h"

namespace {
constexpr std::uint32_t kAlignmentFlags = txtDrawParams::kCentre | 2u | txtDrawParams::kRight;
constexpr std::uint32_t kLeft = 2u;

int WideLength(const std::uint16_t* text)
{
    int n = 0;
    while (text && text[n])
        ++n;
    return n;
}

// The last pixel of a box edge; boxes come from tune files, so the least one is held.
std::int32_t ClipEdge(std::int32_t size) { return size > INT32_MIN ? size - 1 : INT32_MIN; }

// The font a number names: the string table's font list, else the default font.
txtFontTex* FontByNumber(int number)
{
    const char* name = number >= 0 && number < STRINGTABLE.GetFontNameCount() ? STRINGTABLE.GetFontName(number) : "arial12";
    return txtGetFontTex(name, false);
}
}  // namespace

uiText::uiText(const char* name, int x, int y, int priority, uiMaster* parent)
    : uiVisualWithBlendColor(name, x, y, parent)
{
    AttachToParent(priority);
    m_params.flags |= txtDrawParams::kWordWrap;
    Relayout();
}

bool uiText::IsA(const char* name) const { return std::strcmp(name, "uiText") == 0 || uiVisualWithBlendColor::IsA(name); }

void uiText::RegisterTuneFields(datParser& parser)
{
    // Loaded values land in the members only; the draw parameters follow when TuneLoaded calls
    // Relayout.
    uiVisualWithBlendColor::RegisterTuneFields(parser);
    char name[datParser::kNameSize];
    parser.AddField(parInt, FieldName(name, sizeof name, "BBoxWidth"), &m_boxWidth);
    parser.AddField(parInt, FieldName(name, sizeof name, "BBoxHeight"), &m_boxHeight);
    parser.AddField(parInt, FieldName(name, sizeof name, "Alignment"), &m_alignment);
    parser.AddField(parFloat, FieldName(name, sizeof name, "ScaleX"), &m_scaleX);
    parser.AddField(parFloat, FieldName(name, sizeof name, "ScaleY"), &m_scaleY);
    parser.AddField(parBool, FieldName(name, sizeof name, "EnableShadow"), &m_shadow);
    parser.AddField(parInt, FieldName(name, sizeof name, "ShadowOffsetX"), &m_shadowX);
    parser.AddField(parInt, FieldName(name, sizeof name, "ShadowOffsetY"), &m_shadowY);
    parser.AddField(parVector4, FieldName(name, sizeof name, "ShadowColor"), m_shadowColor);
}

void uiText::Relayout()
{
    m_params.clipTop = 0;
    // Clip edges are inclusive: the default height of 2001 gives a last pixel of 2000.
    m_params.clipBottom = ClipEdge(m_boxHeight);
    m_params.clipLeft = 0;
    m_params.clipRight = ClipEdge(m_boxWidth);
    m_params.scaleX = m_scaleX;
    m_params.scaleY = m_scaleY;
    // The alignment bits are cleared before one is set, so two never stand together. 0 centres, 1
    // is left, 2 is right; another number keeps the alignment in force.
    switch (m_alignment) {
    case 0: m_params.flags = (m_params.flags & ~kAlignmentFlags) | txtDrawParams::kCentre; break;
    case 1: m_params.flags = (m_params.flags & ~kAlignmentFlags) | kLeft; break;
    case 2: m_params.flags = (m_params.flags & ~kAlignmentFlags) | txtDrawParams::kRight; break;
    default: break;
    }
}

txtDrawParams uiText::MeasureParams() const
{
    // Works on a local set, so measuring leaves the cursor, colour and flags used for drawing
    // untouched.
    txtDrawParams params;
    params.clipBottom = ClipEdge(m_boxHeight);
    params.clipRight = ClipEdge(m_boxWidth);
    params.scaleX = m_scaleX;
    params.scaleY = m_scaleY;
    params.flags = (params.flags & ~kAlignmentFlags) | kLeft;
    return params;
}

void uiText::Update()
{
    uiVisualWithBlendColor::Update();
    if (!IsEnabled())
        return;
    // Each frame starts from a zero cursor and the current blend colour; a disabled text skips
    // this, as its DoRendering draws nothing.
    m_params.cursorX = 0;
    m_params.cursorY = 0;
    m_params.colour = GetBlendColorARGB();
}

// The subclass passes a callable that draws at a given point with m_params. The body lives in this
// source file, so only code here can instantiate it.
template <class Draw>
void uiText::DrawPasses(Draw draw)
{
    if (m_shadow) {
        // The shadow borrows m_params.colour, so the text colour is saved and put back; the cursor
        // returns to zero so that the text pass does not start where the shadow pass left it.
        const std::uint32_t colour = m_params.colour;
        m_params.colour = PackColorARGB(m_shadowColor[0], m_shadowColor[1], m_shadowColor[2], m_shadowColor[3]);
        draw(static_cast<float>(m_x) + static_cast<float>(m_shadowX), static_cast<float>(m_y) + static_cast<float>(m_shadowY));
        m_params.colour = colour;
        m_params.cursorX = 0;
        m_params.cursorY = 0;
    }
    draw(static_cast<float>(m_x), static_cast<float>(m_y));
}

void uiText::SetBBox(int width, int height)
{
    m_boxWidth = width;
    m_boxHeight = height;
    Relayout();
}

void uiText::SetBBoxCorner(int right, int bottom)
{
    auto size = [](std::int64_t size) { return static_cast<int>(std::clamp<std::int64_t>(size, INT32_MIN, INT32_MAX)); };
    // The corner is inclusive: with the text at x 10, a right edge of 109 gives a width of 100. It
    // is taken against the present position, so a later move shifts the box without resizing it.
    SetBBox(size(std::int64_t{right} - m_x + 1), size(std::int64_t{bottom} - m_y + 1));
}

void uiText::SetFixedPitch(bool on)
{
    m_params.flags = on ? m_params.flags | txtDrawParams::kMonospace : m_params.flags & ~txtDrawParams::kMonospace;
}

void uiText::SetFixedPitchWidth(int pixels) { m_params.fixedAdvance = pixels; }

void uiText::SetAlignment(int alignment)
{
    m_alignment = alignment;
    Relayout();
}

void uiText::SetShadowOffset(int x, int y)
{
    m_shadowX = x;
    m_shadowY = y;
}

void uiText::SetShadowColor(ColorEventData& payload, bool post)
{
    StoreColor(m_shadowColor, payload, uiEvent::kShadowColorChanged, post);
}

void uiText::SetShadowColorRGBA(float red, float green, float blue, float alpha, bool post)
{
    m_color->red = red;
    m_color->green = green;
    m_color->blue = blue;
    m_color->alpha = alpha;
    SetShadowColor(*m_color, post);
}

void uiText::SetScale(float x, float y)
{
    m_scaleX = x;
    m_scaleY = y;
    Relayout();
}

// A capacity of -1 fits the buffer to the initial text, so "Lap" gives a capacity of 3 and 4
// allocated characters; other negative values become 0. The buffer and m_payload must exist before
// SetTextAscii, which writes to both.
uiDynamicText::uiDynamicText(const char* name, int x, int y, int priority, const char* text, int capacity, uiMaster* parent)
    : uiText(name, x, y, priority, parent), m_payload(new WideStringEventData)
{
    m_capacity = capacity == -1 ? static_cast<int>(std::strlen(text ? text : "")) : std::max(capacity, 0);
    m_buffer = new std::uint16_t[m_capacity + 1]();
    SetTextAscii(text);
}

uiDynamicText::uiDynamicText(int x, int y, int priority, const char* text, int capacity, uiMaster* parent)
    : uiDynamicText(nullptr, x, y, priority, text, capacity, parent)
{
}

uiDynamicText::~uiDynamicText()
{
    delete[] m_buffer;
    if (m_font)
        txtFreeFontTex(m_font);
}

bool uiDynamicText::IsA(const char* name) const
{
    // The uiText test is repeated here and uiText::IsA bypassed, so a name added there has to be
    // added here too.
    return std::strcmp(name, "uiDynamicText") == 0 || std::strcmp(name, "uiText") == 0 ||
           uiVisualWithBlendColor::IsA(name);
}

void uiDynamicText::HandleEvent(uiWidget* sender, std::uint32_t id, uiEventData* payload)
{
    if (IsEnabled() && id == uiEvent::kSetText) {
        if (auto* text = uiPayloadAs<WideStringEventData>(payload))
            SetTextPayload(*text);
        return;
    }
    uiText::HandleEvent(sender, id, payload);
}

void uiDynamicText::SetText(const std::uint16_t* text)
{
    m_payload->text = text;
    SetTextPayload(*m_payload);
}

void uiDynamicText::SetTextPayload(WideStringEventData& payload)
{
    // Null text reads as empty, because m_buffer[m_capacity] is always zero.
    const std::uint16_t* text = payload.text ? payload.text : m_buffer + m_capacity;   // the terminator
    // The cut comes before the comparison: with capacity 3, "abcd" followed by "abce" keeps "abc"
    // and posts nothing the second time.
    const int            length = std::min(WideLength(text), m_capacity);
    if (WideLength(m_buffer) == length && std::equal(text, text + length, m_buffer))
        return;
    std::copy(text, text + length, m_buffer);
    m_buffer[length] = 0;
    PostEvent(uiEvent::kTextChanged, &payload);
}

void uiDynamicText::SetTextAscii(const char* text)
{
    int i = 0;
    // The cast keeps bytes above 127 positive: 0xE9 is stored as 0x00E9, where a signed char would
    // give 0xFFE9.
    for (; text && text[i] && i < m_capacity; ++i)
        m_buffer[i] = static_cast<unsigned char>(text[i]);
    m_buffer[i] = 0;
    m_payload->text = m_buffer;   // compares equal with itself: posts nothing
    SetTextPayload(*m_payload);
}

void uiDynamicText::SetTextFromTable(const char* key)
{
    const txtStringEntry* entry = STRINGTABLE.Get(key);
    // An unknown key clears the text.
    SetText(entry ? entry->text : nullptr);
}

void uiDynamicText::SetCapacity(int characters)
{
    characters = std::max(characters, 0);
    // The new buffer is filled before the old one goes; pointers from an earlier GetText end with
    // it. Shrinking from 5 to 3 turns "Speed" into "Spe", and no change event is posted.
    auto*     buffer = new std::uint16_t[characters + 1]();
    const int length = std::min(WideLength(m_buffer), characters);
    std::copy(m_buffer, m_buffer + length, buffer);
    delete[] m_buffer;
    m_buffer = buffer;
    m_capacity = characters;
}

void uiDynamicText::SetFont(int number)
{
    if (m_font)
        txtFreeFontTex(m_font);
    m_font = FontByNumber(number);
    // Lets DoRendering warn and try the default font once more if this load gave none.
    m_defaultFontAsked = false;
}

void uiDynamicText::SetFontByName(const char* name)
{
    if (m_font)
        txtFreeFontTex(m_font);
    m_font = txtGetFontTex(name, false);
    m_defaultFontAsked = false;
}

void uiDynamicText::DoRendering()
{
    // The default font is asked for once: when even that cannot be loaded the text stays
    // without a font and draws nothing, rather than searching the disk on every frame.
    if (!m_font && !m_defaultFontAsked) {
        coreWarningf("uiDynamicText: font isn't set. Using default font.");
        m_font = FontByNumber(0);
        m_defaultFontAsked = true;
    }
    if (!IsEnabled() || !IsVisible() || !m_font)
        return;
    DrawPasses([this](float x, float y) { m_font->Draw(x, y, m_buffer, 1.0f, 1.0f, &m_params, false, nullptr); });
}

void uiDynamicText::MeasureText(std::int32_t* width, std::int32_t* height)
{
    txtDrawParams params = MeasureParams();
    // The font reports the size in the local parameters; without a font they keep their initial
    // values.
    if (m_font)
        m_font->Draw(0.0f, 0.0f, m_buffer, 1.0f, 1.0f, &params, true, nullptr);
    *width = params.measuredWidth;
    *height = params.measuredHeight;
}

uiTranslatedText::uiTranslatedText(const char* name, const char* key, int x, int y, int priority, uiMaster* parent)
    : uiText(name, x, y, priority, parent), m_payload(new TextKeyEventData)
{
    SetKey(key);
}

bool uiTranslatedText::IsA(const char* name) const
{
    return std::strcmp(name, "uiTranslatedText") == 0 || std::strcmp(name, "uiText") == 0 ||
           uiVisualWithBlendColor::IsA(name);
}

void uiTranslatedText::HandleEvent(uiWidget* sender, std::uint32_t id, uiEventData* payload)
{
    if (IsEnabled() && id == uiEvent::kSetTextKey) {
        if (auto* key = uiPayloadAs<TextKeyEventData>(payload))
            SetKeyPayload(*key);
        return;
    }
    if (IsEnabled() && id == uiEvent::kApplyStringTable) {
        LanguageChanged(1);
        return;
    }
    uiText::HandleEvent(sender, id, payload);
}

// Looks the same key up again; SetKey could not do this, as it returns early on an unchanged key.
void uiTranslatedText::LanguageChanged(int flag)
{
    if (flag && m_key[0])
        m_string.Set(m_key);
}

void uiTranslatedText::SetKey(const char* key)
{
    m_payload->key = key ? key : "";
    SetKeyPayload(*m_payload);
}

void uiTranslatedText::SetKeyPayload(TextKeyEventData& payload)
{
    const char* key = payload.key ? payload.key : "";
    // Only the 51 characters that can be stored are compared, so a longer key sent twice is seen
    // as unchanged.
    if (std::strncmp(key, m_key, kKeySize - 1) == 0)
        return;
    std::strncpy(m_key, key, kKeySize - 1);
    // strncpy adds no terminator when the key fills all 51 places.
    m_key[kKeySize - 1] = '\0';
    // Drops the former entry first, so that an empty key leaves no old text behind.
    m_string = txtString();
    if (m_key[0])
        m_string.Set(m_key);
    PostEvent(uiEvent::kTextKeyChanged, &payload);
}

void uiTranslatedText::DoRendering()
{
    if (!IsEnabled() || !IsVisible() || !m_key[0])
        return;
    DrawPasses([this](float x, float y) { m_string.Draw(x, y, &m_params, false); });
}

void uiTranslatedText::MeasureText(std::int32_t* width, std::int32_t* height)
{
    const txtDrawParams params = MeasureParams();
    m_string.GetSize(width, height, &params);
}
