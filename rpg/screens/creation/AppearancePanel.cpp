/*
 * Lets the player choose gender, head, colour and name, and writes each choice straight into the
 * working character, so there is no separate save step. The buttons and arrows call StepHead and
 * StepColour with a signed step; these wrap the value, store it and rebuild the preview, while the
 * name edit reports through NotifyParent. LoadFromProfile works the other way and sets the
 * controls from the character. The constructor does not build the preview, so LoadFromProfile must
 * run before a model is shown.
 */
#include "rpg/screens/creation/RaceAndAppearancePanels.h"

#include "rpg/content/profile/AICharacterProfile.h"
#include "rpg/core/shell/input/KeyboardState.h"
#include "rpg/core/text/LocalizedCaption.h"
#include "rpg/models/hue/HueRemapHolderList.h"
#include "rpg/screens/creation/CharacterCreatorPages.h"
#include "rpg/screens/creation/CharacterCreatorUiOptions.h"
#include "rpg/screens/creation/CharacterCreatorWindow.h"
#include "rpg/windows/controls/Button.h"
#include "rpg/windows/controls/ClickHandler.h"
#include "rpg/windows/controls/StaticText.h"
#include "rpg/windows/controls/TextEdit.h"
#include "rpg/windows/views/BrowsableImageView.h"

#include <algorithm>

namespace {

const CLocalizedCaption s_ChooseGender("Choose Your Gender:");
const CLocalizedCaption s_Male("Male");
const CLocalizedCaption s_Female("Female");
const CLocalizedCaption s_Name("Name:");
const CLocalizedCaption s_MustName("You must enter a name for your character before you can continue.");

// Heads run from 0 to this number, both included, so there are four.
constexpr std::int32_t kLastHead = 3;
constexpr std::uint8_t kMaximumNameLength = 20;
constexpr std::uint32_t kLeftShift = 42, kRightShift = 54;

// Makes an arrow button at a fixed place in the panel. It is added at (0, 0) and moved afterwards;
// the caller sets the click handler and any hot key.
CJButton* MakeArrow(CJWindow& parent, const char* caption, const CStr& hover, std::int32_t x, std::int32_t y)
{
    auto* arrow = new CJButton(&parent, caption);
    arrow->SetHoverText(hover.GetCString(), true);
    arrow->FitToCaption();
    parent.AddChildAtBack(arrow, 0, nullptr, 0, 0, kPlacePixels | kPlaceNoGrow);
    arrow->MoveTo(x, y);
    return arrow;
}

}  // namespace

CAppearancePanel::CAppearancePanel(CJWindow* parent, CAICharacterProfile* profile) : CCharacterCreatorPanel(parent, profile)
{
    SetSize(260, 318);
    SetMargin(0);
    const CCharacterCreatorUiOptions& options = GetCharacterCreatorUiOptions();
    m_pGenderLabel = new CJStaticText(this, s_ChooseGender.GetCString());
    m_pGenderLabel->SetHoverText(options.GetGenderHoverText().GetCString(), true, false);
    AddChildAtBack(m_pGenderLabel, 1, nullptr, 0, 0, kPlaceNoGrow);
    m_pGenderLabel->CentreHorizontally();
    m_pMale = new CJRadioButton(this, s_Male.GetCString());
    m_pFemale = new CJRadioButton(this, s_Female.GetCString(), m_pMale);
    for (CJRadioButton* button : {m_pMale, m_pFemale}) {
        button->SetHoverText(options.GetGenderHoverText().GetCString(), true);
        button->FitToCaption();
        // Step 0 keeps the head, so StepHead then only picks up the gender from the radio buttons.
        button->SetClickHandler(new CJMemberClickHandlerWithArg<CAppearancePanel, std::int32_t>(*this, 0, &CAppearancePanel::StepHead));
    }
    AddChildAtBack(m_pMale, 7, m_pGenderLabel, 0, kDefaultDistance, kPlaceNoGrow);
    AddChildAtBack(m_pFemale, 13, m_pMale, kDefaultDistance, 0, kPlaceNoGrow);
    // Both buttons take the wider one's width, and the pair with its gap of 25 is centred. In a
    // panel 260 wide, a width of 60 gives (260 - 145) / 2 = 57 for the left button and 57 + 60 +
    // 25 = 142 for the right. These positions replace the ones given when the buttons were added.
    const std::int32_t wider = std::max(m_pMale->GetWidth(), m_pFemale->GetWidth());
    m_pMale->SetWidth(wider);
    m_pFemale->SetWidth(wider);
    const std::int32_t left = (GetWidth() - (2 * wider + 25)) / 2;
    m_pMale->SetX(left);
    m_pFemale->SetX(left + wider + 25);
    (profile->GetGender() == 0 ? m_pMale : m_pFemale)->SetChecked(1);

    using Step = CJMemberClickHandlerWithArg<CAppearancePanel, std::int32_t>;
    m_pHeadLeft = MakeArrow(*this, "<", options.GetHeadHoverText(), 11, 73);
    m_pHeadLeft->SetHotKey(11);
    m_pHeadLeft->SetClickHandler(new Step(*this, -1, &CAppearancePanel::StepHead));
    m_pPreview = new CWindowedBrowsableImage(this);
    m_pPreview->SetClickable(false);
    AddChildAtBack(m_pPreview, 0, nullptr, 0, 0, kPlacePixels | kPlaceNoGrow);
    m_pPreview->SetRectXYWH(51, 76, 156, 196);
    m_pHeadRight = MakeArrow(*this, ">", options.GetHeadHoverText(), 222, 73);
    m_pHeadRight->SetHotKey(12);
    m_pHeadRight->SetClickHandler(new Step(*this, 1, &CAppearancePanel::StepHead));
    m_pColourLeft = MakeArrow(*this, "<", options.GetColorHoverText(), 11, 240);
    m_pColourLeft->SetClickHandler(new Step(*this, -1, &CAppearancePanel::StepColour));
    m_pColourRight = MakeArrow(*this, ">", options.GetColorHoverText(), 222, 240);
    m_pColourRight->SetClickHandler(new Step(*this, 1, &CAppearancePanel::StepColour));

    m_pNameLabel = new CJStaticText(this, s_Name.GetCString());
    m_pNameLabel->SetHoverText(options.GetNameHoverText().GetCString(), true, false);
    AddChildAtBack(m_pNameLabel, 0, nullptr, 0, 0, kPlacePixels | kPlaceNoGrow);
    m_pNameLabel->MoveTo(0, 298);
    m_pNameEdit = new CJTextEdit(this, "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxx");
    m_pNameEdit->SetMaximumLength(kMaximumNameLength);
    AddChildAtBack(m_pNameEdit, 13, m_pNameLabel, 2, 0, kPlaceNoGrow);
    // The edit reaches from where the label left it to 5 pixels short of the panel's right edge,
    // so this must follow its placing beside the label.
    m_pNameEdit->SetWidth(GetWidth() - 5 - m_pNameEdit->GetRect().left);
    m_pNameEdit->SetCaption("");

    // StepColour works in a range that starts at 1, so a character without a hue gets the first
    // one here.
    if (profile->GetHueRemapper() == 0) profile->SetHueRemapper(1);
}

// Serves both the head arrows (-1 and 1) and the gender buttons (0). Heads wrap at both ends: 3 +
// 1 gives 0, and 0 - 1 gives 3.
void CAppearancePanel::StepHead(std::int32_t step)
{
    CAICharacterProfile* profile = GetProfile();
    const std::uint32_t gender = m_pMale->GetChecked() ? 0 : 1;
    std::int32_t head = profile->GetHead() + step;
    if (head > kLastHead) head = 0;
    if (head < 0) head = kLastHead;
    // A click on the gender already chosen changes nothing, and returning here spares a rebuild of
    // the preview.
    if (head == profile->GetHead() && gender == profile->GetGender()) return;
    profile->SetHead(head);
    profile->SetGender(gender);
    const CKeyboardState& keys = CKeyboardState::GetInstance();
    // With either Shift key down the preview slides against the direction of the step. A gender
    // change has no direction and uses -1.
    if (keys.IsKeyDown(kLeftShift) || keys.IsKeyDown(kRightShift)) m_pPreview->StartSlide(0.33f, step == 0 ? -1 : -step);
    RebuildPreview();
}

void CAppearancePanel::StepColour(std::int32_t step)
{
    CAICharacterProfile* profile = GetProfile();
    const auto count = static_cast<std::int32_t>(GetHueRemapHolderList().GetCount());
    // Entry 0 is left out of the choice. With 5 entries, last is 4, so 4 + 1 wraps to 1 and 1 - 1
    // wraps to 4. The lower limit of 1 keeps the range valid for a list of none or one, where the
    // hue stays at 1.
    const std::int32_t last = std::max(count - 1, 1);
    std::int32_t hue = static_cast<std::int32_t>(profile->GetHueRemapper()) + step;
    if (hue > last) hue = 1;
    if (hue < 1) hue = last;
    profile->SetHueRemapper(static_cast<std::uint32_t>(hue));
    RebuildPreview();
}

// Passing true carries the old model's turn over to the new one, so a change of head or colour
// does not swing the character back.
void CAppearancePanel::RebuildPreview() { ShowCharacterPreview(*m_pPreview, *GetProfile(), true); }

// The name is the one thing that can be incomplete here, as gender, head and colour always have a
// value. The error is written only on failure.
bool CAppearancePanel::Validate(CStr& error)
{
    if (!m_pNameEdit->GetCaption().IsEmpty()) return true;
    error = s_MustName.GetCString();
    BringChildToFront(m_pNameEdit);
    return false;
}

void CAppearancePanel::LoadFromProfile()
{
    CAICharacterProfile* profile = GetProfile();
    (profile->GetGender() == 0 ? m_pMale : m_pFemale)->SetChecked(1);
    m_pNameEdit->SetCaption(profile->GetUserAssignedName().GetCString());
    RebuildPreview();
}

// The name is stored at every change of the edit, so the character is up to date whenever the
// creator validates or closes. Other notices go on to the base class.
void CAppearancePanel::NotifyParent(CJWindow* sender, std::int32_t code)
{
    if (sender == m_pNameEdit && code == kNotifyChanged) {
        GetProfile()->SetUserAssignedName(m_pNameEdit->GetCaptionText());
        return;
    }
    CCharacterCreatorPanel::NotifyParent(sender, code);
}
