/*
 * Copies entries of the colour table into the kit's widgets before the kit's own Update runs, so
 * that it works with the current colours. Entry turns a table colour into the four floats that the
 * setters take. A disabled widget skips the copying but still runs the kit's Update. The icon menu
 * also places itself relative to a linked element.
 */
#include "racing/vlgame/frontend/widgets/FeWidgets.h"

#include <cstring>

#include "racing/vlgame/frontend/widgets/Colors.h"
#include "racing/zel/src/parse/Parser.h"

namespace {
struct Rgba {
    float v[4];
};

// Returned by value: the array dies with the caller's statement or block, so a setter has to copy
// the floats and not keep the pointer.
Rgba Entry(const vlFeColors& colors, int index, bool raw, float alphaFactor = 1.0f)
{
    const vlFeColor c = colors.GetColor(index, raw);
    return {{c.r, c.g, c.b, c.a * alphaFactor}};
}
}  // namespace

void vlFeHeading::Update()
{
    if (IsEnabled())
        if (const vlFeColors* colors = vlFeFindColors()) {
            const Rgba text = Entry(*colors, vlFeColors::kHeadingText, m_rawColors);
            const Rgba shadow = Entry(*colors, vlFeColors::kHeadingShadow, m_rawColors);
            SetTextColor(text.v[0], text.v[1], text.v[2], text.v[3]);
            SetShadowColor(shadow.v[0], shadow.v[1], shadow.v[2], shadow.v[3]);
        }
    vlUiHeading::Update();
}

bool vlFeKeyboard::IsA(const char* name) const { return std::strcmp(name, GetClassName()) == 0; }

// The three colours are read as consecutive entries from kKeyboardKey on, so the table's order
// there must match the keyboard's colour indices 0 to 2.
void vlFeKeyboard::Update()
{
    if (IsEnabled())
        if (const vlFeColors* colors = vlFeFindColors())
            for (int i = 0; i < 3; ++i)
                SetColor(i, Entry(*colors, vlFeColors::kKeyboardKey + i, m_rawColors).v);
    vlUiKeyboard::Update();
}

vlFeBigIcons::vlFeBigIcons(const char* name, int priority) : vlUiBigIcons(name, priority)
{
    // The order follows DisplayType, kRegular 0 and kController 1, as Update picks the type to
    // colour by these values.
    AddDisplayType("Regular", kAdditive);
    AddDisplayType("Controller", kAlphaBlended);
}

void vlFeBigIcons::Update()
{
    if (IsEnabled())
        if (const vlFeColors* colors = vlFeFindColors()) {
            SetBlendColor(Entry(*colors, vlFeColors::kBigIconsRegular, false).v, kRegular);
            SetBlendColor(Entry(*colors, vlFeColors::kBigIconsController, false).v, kController);
        }
    vlUiBigIcons::Update();
}

bool vlFeIconMenu::IsA(const char* name) const
{
    // The literal lets a subclass with its own GetClassName still answer to this name.
    return std::strcmp(name, "vlFeIconMenu") == 0 || vlUiIconMenu::IsA(name);
}

void vlFeIconMenu::RegisterTuneFields(datParser& parser)
{
    vlUiIconMenu::RegisterTuneFields(parser);
    char name[datParser::kNameSize];
    if (GetFlags() & kTuneEnabled)
        std::strcpy(name, "OffsetToIconBarY");
    else
        FieldName(name, sizeof name, "OffsetToIconBarY");
    parser.AddField(parInt, name, &OffsetToIconBarY);
}

void vlFeIconMenu::Update()
{
    if (IsEnabled()) {
        // Needs no colour table and is read anew in each Update, so the menu follows a moving
        // element: at height 100 with an offset of 20 it sits at 120. X is left as it is.
        if (m_linked)
            SetPositionXY(GetX(), m_linked->GetY() + OffsetToIconBarY);
        if (const vlFeColors* colors = vlFeFindColors()) {
            SetNormalColor(Entry(*colors, vlFeColors::kIconMenuRegular, m_rawColors).v);
            SetSelectedColor(Entry(*colors, vlFeColors::kIconMenuCursor, m_rawColors).v);
        }
    }
    vlUiIconMenu::Update();
}

void vlFeCentralMenu::Update()
{
    if (IsEnabled())
        if (const vlFeColors* colors = vlFeFindColors()) {
            auto e = [&](int index) { return Entry(*colors, index, m_rawColors); };
            const Rgba rest = e(vlFeColors::kCentralMenuRestOfText), shadow = e(vlFeColors::kCentralMenuShadow);
            const Rgba cursor = e(vlFeColors::kCentralMenuCursor), next = e(vlFeColors::kCentralMenuNextToCursor),
                       second = e(vlFeColors::kCentralMenuSecondNextToCursor);
            const Rgba arrow = e(vlFeColors::kCentralMenuArrow), highlighted = e(vlFeColors::kCentralMenuHighlightedArrow);
            SetTextColors(rest.v, shadow.v);
            SetCursorColors(cursor.v, next.v, second.v);
            SetArrowColors(arrow.v, highlighted.v);
        }
    vlUiCentralMenu::Update();
}
