/*
 * Lets the player trade attack speed against accuracy with a slider and sends the choice to the
 * server. The constructor places the slider from the local character sheet; after that, each
 * change arrives in NotifyParent, which updates the label and sends the accuracy as the bits of a
 * float. The server half checks the value's range before writing it to the sender's profile.
 */
#include "rpg/screens/hud/statbar/TargetAccuracyWindow.h"

#include "rpg/content/profile/AICharacterProfile.h"
#include "rpg/core/text/LocalizedCaption.h"
#include "rpg/graphics2d/blits/NormalBlitType.h"
#include "rpg/graphics2d/lists/FrameList.h"
#include "rpg/graphics2d/proxies/ProxyFrame.h"
#include "rpg/rules/attributes/CharacterClientData.h"
#include "rpg/rules/combat/TargetBodyPart.h"
#include "rpg/screens/hud/statbar/QurnStatBar.h"
#include "rpg/session/net/connections/GameSessionCallbacks.h"
#include "rpg/session/net/messages/MessageBlock.h"
#include "rpg/session/net/messages/RemoteCall.h"
#include "rpg/windows/controls/Slider.h"
#include "rpg/windows/controls/StaticText.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

const CFunctionBlockReader s_Accuracy("CTargetAccuracyWindow::Server_HandleAttackAccuracyChangeFromClient",
                                      &CTargetAccuracyWindow::Server_HandleAttackAccuracyChangeFromClient);

// Turns a slider position into an accuracy: 0 gives 0.0, 2 gives 0.5 and 4 gives 1.0.
constexpr float kNotchStep = 0.25f;

struct SNotch {
    CLocalizedCaption caption;
    CLocalizedCaption tip;
};
// Indexed by slider position, so the order must run from fastest to most accurate.
const SNotch kNotchTexts[CTargetAccuracyWindow::kNotches] = {
    {CLocalizedCaption("Hectic"),
     CLocalizedCaption("Attack Speed: Hectic - Gain greater attack speed but sacrifice combat accuracy")},
    {CLocalizedCaption("Quick"),
     CLocalizedCaption("Attack Speed: Quick - Gain some attack speed but sacrifice some combat accuracy")},
    {CLocalizedCaption("Normal"), CLocalizedCaption("Attack Speed: Normal - Combat accuracy and attack speed are balanced")},
    {CLocalizedCaption("Planned"),
     CLocalizedCaption("Attack Speed: Planned - Gain some combat accuracy but lose attack speed")},
    {CLocalizedCaption("Calculated"),
     CLocalizedCaption("Attack Speed: Calculated - Gain greater combat accuracy but sacrifice attack speed")}};
// Registered with the string table for the character window.
const CLocalizedCaption kAttackSpeedCaption("Attack Speed");

}  // namespace

CTargetAccuracyWindow::CTargetAccuracyWindow(CJWindow* parent) : CJPanelWindow(parent)
{
    m_pSlider = new CJSlider(this, kNotches, 0);
    m_pSlider->SetPosition(2, true);
    m_pSlider->MoveTo(12, 11);
    m_pSlider->SetWidth(180);
    AddChildAtBack(m_pSlider, 0, nullptr, 0, 0, kPlacePixels | kPlaceNoGrow);
    m_pLabel = new CJStaticText(this, "");
    m_pLabel->SetAlignment(1);
    AddChildAtBack(m_pLabel, 8, nullptr, 0, -2, kPlaceNoGrow);
    const float accuracy = GetLocalCharacterClientData().GetAttackAccuracy();
    // The reverse of kNotchStep: 0.75 gives notch 3, and 0.6 gives 2.4, rounded to 2. Values
    // outside the range go to the nearest end, and one that is not finite takes the middle notch,
    // as it cannot be rounded.
    const std::int32_t notch =
        std::isfinite(accuracy) ? std::clamp(static_cast<std::int32_t>(std::lround(accuracy * 4.0f)), 0, kNotches - 1) : 2;
    m_pSlider->SetPosition(notch, true);
    // Needs both the slider and the label, so it comes after they are created and the position is
    // set.
    ShowNotch();
    SetSize(199, 76);
    MoveTo(0, kScreenY);
}

// Tells the stat bar that this window is gone.
CTargetAccuracyWindow::~CTargetAccuracyWindow() { CQurnStatBar::OnWindowClosed(this); }

void CTargetAccuracyWindow::ShowNotch()
{
    // The clamp keeps the index inside kNotchTexts whatever the slider reports.
    const std::int32_t notch = std::clamp(m_pSlider->GetPosition(), 0, kNotches - 1);
    m_pLabel->SetCaption(kNotchTexts[notch].caption.GetCString());
    m_pLabel->SetHoverText(kNotchTexts[notch].tip.GetCString(), true, false);
    m_pLabel->SetWidth(m_pSlider->GetWidth());
}

void CTargetAccuracyWindow::Draw(COffsetClippedProxyFrame& frame)
{
    static std::uint32_t s_nBackground = kNoIndex;
    CFrameList&          frames = GetFrameList();
    // The name is looked up only while the kept index lies outside the frame list; if it still
    // does afterwards, the background is left out.
    if (s_nBackground >= frames.GetCount()) s_nBackground = frames.FindIndexByName("Target Window Slider Background", 0);
    if (s_nBackground < frames.GetCount())
        if (CFrame* background = frames.GetAt(s_nBackground)) frame.BlitAt(background, 0, -kScreenY, GetNormalBlitType());
    CJPanelWindow::Draw(frame);
}

void CTargetAccuracyWindow::NotifyParent(CJWindow* sender, std::int32_t code)
{
    // Notices from other children, or of another kind, go to the base class unchanged.
    if (sender != m_pSlider || code != kNotifyChanged) return CJPanelWindow::NotifyParent(sender, code);
    ShowNotch();
    const float accuracy = static_cast<float>(std::clamp(m_pSlider->GetPosition(), 0, kNotches - 1)) * kNotchStep;
    std::uint32_t bits = 0;
    // Copies the float's bit pattern, not its rounded value: 0.75 travels as 0x3F400000, and the
    // server copies it back the same way.
    std::memcpy(&bits, &accuracy, sizeof bits);
    if (CMessageBlock* block = s_Accuracy.BeginBlockToServer()) block->WriteU32(bits);
}

void CTargetAccuracyWindow::Server_HandleAttackAccuracyChangeFromClient(CMessageBlock& block)
{
    std::uint32_t                bits = 0;
    const CGameSessionCallbacks* callbacks = CGameSessionCallbacks::GetCurrent();
    if (!block.ReadU32(bits) || !callbacks) return;
    float accuracy = 0.0f;
    std::memcpy(&accuracy, &bits, sizeof accuracy);
    // The negated test also turns away a value that is not a number, for which both comparisons
    // are false. Values between the notches are accepted.
    if (!(accuracy >= 0.0f && accuracy <= 1.0f)) return;
    if (CAICharacterProfile* profile = CAICharacterProfile::GetPlayerProfile(callbacks->GetCurrentSender()))
        SetAttackAccuracy(*profile, accuracy);
}
