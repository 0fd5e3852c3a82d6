// What the stat bar draws itself: the lower HUD's background with the speaker's portrait, the
// equipped spell, and the minimal HUD shown while the bar is hidden.
#include "rpg/core/maths/IntegerConversion.h"
#include "rpg/graphics2d/Frame.h"
#include "rpg/graphics2d/blits/NormalBlitType.h"
#include "rpg/graphics2d/fonts/Font.h"
#include "rpg/graphics2d/fonts/FontList.h"
#include "rpg/graphics2d/lists/FrameList.h"
#include "rpg/graphics2d/proxies/ProxyFrame.h"
#include "rpg/rules/attributes/CharacterClientData.h"
#include "rpg/rules/attributes/DerivedCharacterAttribute.h"
#include "rpg/rules/skills/SkillDescription.h"
#include "rpg/screens/common/PictureScaling.h"
#include "rpg/screens/hud/HudMapFrame.h"
#include "rpg/screens/hud/statbar/QurnStatBar.h"
#include "rpg/screens/hud/statbar/StatBarCrestWindow.h"

namespace {

constexpr std::int32_t kSpellSize = 39;
// Where the portrait is centred in the bar: the middle of the crest.
constexpr std::int32_t kPortraitX = 198;
// In the bar's own coordinates; with the bar's top at 402 this is row 527 of the screen.
constexpr std::int32_t kPortraitY = 125;

// A HUD picture looked up once (again when the frame list changes); null when the data lacks it.
CFrame* HudPicture(const char* name, SKeptIndex& kept)
{
    // `kept` belongs to one name, so each caller passes its own static. An index at or past the
    // count means that the lookup failed.
    CFrameList&         frames = GetFrameList();
    const std::uint32_t index = frames.FindKept(name, kept);
    return index < frames.GetCount() ? frames.GetAt(index) : nullptr;
}

void DrawPicture(CFrameInterface& frame, CFrame* picture, std::int32_t x, std::int32_t y)
{
    if (picture) frame.BlitAt(picture, x, y, GetNormalBlitType());
}

}  // namespace

CFont* CQurnStatBar::NumbersFont()
{
    static SKeptIndex numbers;
    CFontList*          fonts = GetFontList();
    const std::uint32_t count = fonts ? fonts->GetCount() : 0;
    // Leaving here on an empty list is what makes the fallback to item 0 below valid.
    if (count == 0) return nullptr;
    const std::uint32_t index = fonts->FindKept("Numbers", numbers);
    return static_cast<CFont*>(fonts->GetItem(index < count ? index : 0));
}

namespace {

// `y` is the number's vertical middle, not its top: with a base height of 12, a `y` of 575 starts
// the text at 569.
void DrawNumber(CFrameInterface& frame, CFont* font, std::int32_t value, std::int32_t x, std::int32_t y)
{
    if (!font) return;
    CStr text;
    text.Format("%d", value);
    font->DrawText(&frame, x, y - font->GetBaseHeight() / 2, text, 1, 0);
}

}  // namespace

// m_nPortrait is set as soon as a portrait is asked for, while the crest still spins; testing the
// state keeps the background with the crest up until that spin has ended.
std::uint32_t CQurnStatBar::GetShownPortrait() const
{
    return m_pCrest->GetState() == CStatBarCrestWindow::kPortrait ? m_nPortrait : 0;
}

void CQurnStatBar::ShowPortrait(std::uint32_t frame)
{
    if (frame == 0) return;
    // A new speaker while a portrait is up runs the spin again; only the spin back from a portrait
    // is cut short.
    m_pCrest->SetState(CStatBarCrestWindow::kSpinningToPortrait);
    m_nPortrait = frame;
}

void CQurnStatBar::HidePortrait()
{
    // Without this test, a call with no portrait set would throw the crest out of targeting or
    // rest into the spin back.
    if (m_nPortrait == 0) return;
    m_pCrest->SetState(CStatBarCrestWindow::kSpinningFromPortrait);
    m_nPortrait = 0;
}

void CQurnStatBar::DrawBackground(CFrameInterface& frame)
{
    static SKeptIndex withCrest, withoutCrest;
    const std::uint32_t portrait = GetShownPortrait();
    if (portrait != 0) {
        CFrameList& frames = GetFrameList();
        if (CFrame* picture = portrait < frames.GetCount() ? frames.GetAt(portrait) : nullptr) {
            RECT r{};
            picture->GetRect(&r);
            // The picture's rectangle has an offset of its own, so its centre is subtracted: (10,
            // 20) to (74, 100) has its centre at (42, 60) and is blitted at (156, 65), which
            // brings that centre to (198, 125).
            DrawPicture(frame, picture, kPortraitX - (r.left + r.right) / 2, kPortraitY - (r.top + r.bottom) / 2);
        }
    }
    // Drawn after the portrait, so that the background lies over it.
    CFrame* background = portrait != 0 ? HudPicture("Hud Background Without Varn", withoutCrest)
                                       : HudPicture("Hud Background", withCrest);
    DrawPicture(frame, background, 0, -kTop);
}

void CQurnStatBar::DrawBackgroundIntoMapFrame(bool whole)
{
    if (whole) m_LowerRows.Forget();
    const std::uint32_t portrait = GetShownPortrait();
    const bool          changed = !m_bBackgroundDrawn || portrait != m_nDrawnPortrait;
    // The spell has to follow the background in the same drawing, or the background would cover
    // it.
    const auto          lowerRows = [this](CFrameInterface& frame) {
        DrawBackground(frame);
        DrawEquippedSpell(frame, 351, 40);
    };
    // When Put answers false, both fields keep their old values, so a pending change is still seen
    // as one at the next call.
    if (!m_LowerRows.Put(*this, changed, lowerRows)) return;
    m_nDrawnPortrait = portrait;
    m_bBackgroundDrawn = true;
}

void CQurnStatBar::Draw(COffsetClippedProxyFrame& frame)
{
    // The lower rows, with the equipped spell and the children there, stand in the map's back
    // buffer (DrawBackgroundIntoMapFrame).
    RECT clip{};
    frame.GetRect(&clip);
    RECT edge = clip;
    edge.bottom -= kSolidHeight;
    if (edge.bottom > edge.top) {
        frame.SetClipRect(&edge);
        DrawBackground(frame);
        // The children are drawn next and need the full clip rectangle back.
        frame.SetClipRect(&clip);
    }
    DrawChildrenAboveLowerRows(*this, frame);
}

void CQurnStatBar::DrawEquippedSpell(CFrameInterface& frame, std::int32_t x, std::int32_t y)
{
    const CCharacterClientData& sheet = GetLocalCharacterClientData();
    const std::uint32_t         skill = sheet.GetSelectedSkill();
    CSkillDescriptionList&      skills = GetSkillDescriptionList();
    // 0 and -1 select nothing.
    if (skill == 0 || skill >= skills.GetCount()) return;
    const CSkillDescription* description = skills.GetAt(skill);
    CFrameList&              frames = GetFrameList();
    // A missing description gives an index that the bounds test below turns into no picture.
    const std::uint32_t      image = description ? description->GetImage() : kNoIndex;
    CFrame*                  picture = image < frames.GetCount() ? frames.GetAt(image) : nullptr;
    if (!picture) return;
    // The scaled copy is made again only when the picture changes; the bar and the minimal HUD
    // share it.
    if (!m_pSpellIcon || m_nSpellPicture != image) {
        m_nSpellPicture = image;
        ScaleFrameToFit(*picture, kSpellSize, kSpellSize, m_pSpellIcon);
    }
    DrawStatusIcon(*m_pSpellIcon, sheet.GetSpellFraction(), frame, x, y);
}

void CQurnStatBar::DrawWithoutHud(CFrameInterface& frame)
{
    CQurnStatBar* bar = GetInstance();
    if (!bar || bar->IsShown()) return;
    bar->m_bBackgroundDrawn = false;
    static SKeptIndex health, mana, sneaking, findTraps, sneak;
    const CCharacterClientData& sheet = GetLocalCharacterClientData();
    CFont*                      font = NumbersFont();
    DrawPicture(frame, HudPicture("WithoutHudhealth", health), 25, 575);
    DrawNumber(frame, font, RoundToInt32(sheet.GetHitPoints()), 25, 575);
    DrawPicture(frame, HudPicture("WithoutHudmana", mana), 85, 575);
    // Mana is cut to whole points and not shown below 0, while hit points are rounded: 12.7 reads
    // 13 as hit points but 12 as mana.
    DrawNumber(frame, font, TruncateToInt32(sheet.GetMana() > 0.0f ? sheet.GetMana() : 0.0f), 85, 575);
    // 39 rows from 556 put the icon's middle at about 575, in line with the numbers.
    bar->DrawEquippedSpell(frame, 126, 556);
    const std::uint32_t sneakIndex = GetDerivedCharacterAttributeList().FindKept("Sneak Enabled", sneak);
    const std::int32_t* sneakValue = sheet.GetDerivedAttributesModified().At(sneakIndex);
    // A missing value and a value of 0 both leave the symbol out.
    if (sneakValue && *sneakValue != 0) DrawPicture(frame, HudPicture("WithoutHud Sneaking", sneaking), 205, 575);
    if (sheet.IsSearchingForTraps()) DrawPicture(frame, HudPicture("WithoutHud FindTraps", findTraps), 265, 575);
}
