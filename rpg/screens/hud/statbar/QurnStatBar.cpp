// The stat bar's construction, its per-frame update, its buttons and its side windows.
#include "rpg/screens/hud/statbar/QurnStatBar.h"

#include "rpg/core/maths/IntegerConversion.h"
#include "rpg/core/shell/AppShell.h"
#include "rpg/core/shell/messages/CannedAction.h"
#include "rpg/core/text/LocalizedCaption.h"
#include "rpg/graphics2d/screen/DirtyRectFrame.h"
#include "rpg/rules/attributes/CharacterClientData.h"
#include "rpg/rules/attributes/DerivedCharacterAttribute.h"
#include "rpg/screens/character/CharacterWindow.h"
#include "rpg/screens/hud/HudPictureButton.h"
#include "rpg/screens/hud/quickbar/QuickItemSlotButton.h"
#include "rpg/screens/hud/statbar/StatBarCrestWindow.h"
#include "rpg/screens/hud/statbar/StatBarGauge.h"
#include "rpg/screens/hud/statbar/StatBarHoverTextWindow.h"
#include "rpg/screens/hud/statbar/TargetAccuracyWindow.h"
#include "rpg/screens/hud/statbar/TargetBodyPartWindow.h"
#include "rpg/screens/inventory/InventoryWindow.h"
#include "rpg/screens/inventory/MerchantWindow.h"
#include "rpg/script/sequences/NonInteractiveSequence.h"
#include "rpg/session/holder/KivLayerHolder.h"
#include "rpg/session/holder/QURNLayerHolder.h"
#include "rpg/session/net/messages/RemoteCall.h"
#include "rpg/windows/base/ToolkitState.h"
#include "rpg/windows/controls/ClickHandler.h"
#include "rpg/windows/controls/FlashingButton.h"
#include "rpg/windows/controls/StaticText.h"
#include "rpg/world/holder/LayerHolder.h"

#include <cmath>

namespace {

// The bar constructed last, or null. The static members work through it, so they must cope with
// there being no bar.
CQurnStatBar* g_pStatBar = nullptr;

const CLocalizedCaption kTargetCaption("Target");
const CLocalizedCaption kInventoryCaption("Inventory");
const CLocalizedCaption kMenuCaption("Game Options");
const CLocalizedCaption kQuickLoadCaption("Quick Load");
const CLocalizedCaption kQuickSaveCaption("Quick Save");
const CLocalizedCaption kSneakCaption("Sneak");
const CLocalizedCaption kSearchCaption("Search for Traps and Secret Doors");
const CLocalizedCaption kPickLockCaption("Pick Lock");
const CLocalizedCaption kCompanionsStopCaption("Companions Stop");
const CLocalizedCaption kCompanionAttackCaption("Companion Attack");
const CLocalizedCaption kFollowCaption("Companion Follow / Stop Following");
const CLocalizedCaption kStopWalkingCaption("Stop Walking");
const CLocalizedCaption kCentreCaption("Center on Player");
const CLocalizedCaption kForceAttackCaption("Force Attack");
const CLocalizedCaption kPauseCaption("Pause");
const CLocalizedCaption kQuickStatusCaption("Quick Status");
const CLocalizedCaption kTalkCaption("Talk");
const CLocalizedCaption kManaText("Mana: Your level of spell casting energy");
const CLocalizedCaption kManaOverchargedText("Mana: Your level of spell casting energy is currently overcharged");
const CLocalizedCaption kHitPointText("Hit Points: Your life force");
const CLocalizedCaption kHitPointOverchargedText("Hit Points: Your life force is currently overcharged");
const CLocalizedCaption kSpellText(
    "This is your currently equipped spell.  To equip a spell, click on a spell from within a skill branch, or left "
    "click on a spell you have previously placed in the quick slots to the left.  To cast the currently equipped "
    "spell, move the attack cursor over a target and click the right mouse button.");
const CLocalizedCaption kPauseRequested("Pause requested.");

// A vital above this share of its maximum is overcharged.
constexpr float kOverchargedFraction = 1.05f;
constexpr std::int32_t kNumberWidth = 30;
constexpr std::int32_t kSpellSize = 39;
constexpr std::uint32_t kSpaceKey = 32;
constexpr std::uint32_t kTabKey = 9;

CStr WithSuffix(const char* text, const char* suffix)
{
    CStr joined(text);
    joined.Append(suffix);
    return joined;
}

// The modified value of a derived attribute of the local sheet, found by name once; `found` is
// false when the list lacks the name or the sheet's array is too short for it.
std::int32_t DerivedValue(const char* name, SKeptIndex& kept, bool& found)
{
    const std::uint32_t index = GetDerivedCharacterAttributeList().FindKept(name, kept);
    const std::int32_t* value = GetLocalCharacterClientData().GetDerivedAttributesModified().At(index);
    // A missing attribute and a stored 0 both return 0, and only `found` tells them apart.
    // ShowModes can ignore it because either one means that the mode is off.
    found = value != nullptr;
    return value ? *value : 0;
}

CStatBarHoverTextWindow* ButtonBar() { return CStatBarHoverTextWindow::GetInstance(); }

// Null both without a session and with a session of another type, so callers need a single test.
CKivLayerHolder* GetKivSession() { return dynamic_cast<CKivLayerHolder*>(CLayerHolder::GetSession()); }

}  // namespace

// ---- construction -------------------------------------------------------------------------------

CQurnStatBar::CQurnStatBar(CJWindow* parent) : CJFramedWindow(parent, "")
{
    // Registered before the children are made, so GetInstance already answers with this bar while
    // they are being built.
    g_pStatBar = this;
    SetSize(800, kHeight);
    MoveTo(0, kTop);
    CreateButtons();
    CreateVitals();
    CreateQuickSlots();
    m_pCrest = new CStatBarCrestWindow(this);
    m_pCrest->SetSize(89, 109);
    AddChildAtBack(m_pCrest, 0, nullptr, 0, 0, kPlaceNoGrow);
    m_pCrest->MoveTo(154, 71);
    // The bar keeps its first width of 800 until the children are in place. kWidth is also the x
    // position at which OpenCharacterWindow puts its window, so the two stay side by side.
    SetWidth(kWidth);
    SetMovable(false);
    RefreshScreen();
}

CQurnStatBar::~CQurnStatBar()
{
    m_pSpellIcon.reset();
    // Each window's end reports through OnWindowClosed, which clears its pointer.
    for (CJWindow* window : {static_cast<CJWindow*>(m_pRightWindow), m_pBodyPartWindow, m_pAccuracyWindow,
                             static_cast<CJWindow*>(m_pLeftWindow)})
        if (window) window->Destroy();
    // Cleared after the windows have ended, because OnWindowClosed reaches the bar through this
    // pointer and would otherwise leave the members set. The comparison keeps the registration of
    // a newer bar intact.
    if (g_pStatBar == this) g_pStatBar = nullptr;
}

CQurnStatBar* CQurnStatBar::GetInstance() { return g_pStatBar; }

template <typename Button>
Button* CQurnStatBar::AddHudButton(Button* button, const char* caption, const char* pictureBase, char hotKey)
{
    SetUpHudPictureButton(this, button, caption, pictureBase, 0, kTop);
    // A hotKey of 0 leaves the key unset here: menu, save and load only name theirs in the
    // caption, while pause and quick status set theirs afterwards by key code.
    if (hotKey) button->SetHotKeyFromCaption(static_cast<std::uint32_t>(hotKey));
    return button;
}

void CQurnStatBar::CreateQuickSlots()
{
    // Along the bar's arched top edge, in screen coordinates; each slot takes its digit, 1 to 7.
    constexpr std::int32_t kSlotX[] = {60, 101, 141, 180, 221, 261, 302};
    // Read in pairs with kSlotX: index 3 lies at (180, 415), the top of the arch, and both ends
    // lie at 438. MoveTo wants positions relative to the bar, so kTop is taken off each y.
    constexpr std::int32_t kSlotY[] = {438, 427, 419, 415, 418, 426, 438};
    for (std::uint32_t i = 0; i < 7; ++i) {
        auto* slot = new CQuickItemSlotButton(this, i);
        AddChildAtBack(slot, 0, nullptr, 0, 0, kPlaceNoGrow);
        slot->MoveTo(kSlotX[i], kSlotY[i] - kTop);
        // Kept for GetQuickSlot and for Update, which enables and disables the slots as a group.
        m_pQuickSlots[i] = slot;
    }
}

void CQurnStatBar::CreateButtons()
{
    using Handler = CJMemberClickHandler<CQurnStatBar>;
    const auto toggle = [this](const CStr& caption, const char* picture, char hotKey, void (CQurnStatBar::*action)()) {
        auto* button = new CFlashingButton(this, caption.GetCString());
        if (action) button->SetClickHandler(new Handler(*this, action));
        return AddHudButton(button, caption.GetCString(), picture, hotKey);
    };
    // Target and inventory get no click handler; their clicks arrive in NotifyParent, which
    // compares the sender with these two pointers.
    m_pTarget = toggle(kTargetCaption, "Target", 'T', nullptr);
    m_pInventory = toggle(kInventoryCaption, "Interface/HUD Pieces/Buttons/Inventory", 'I', nullptr);

    const CStr menu = WithSuffix(kMenuCaption.GetCString(), " (&ESC&)");
    m_pMenu = AddHudButton(new CJButton(this, menu), menu.GetCString(), "Menu", 0);
    m_pMenu->SetClickHandler(new Handler(*this, &CQurnStatBar::OnMenuClicked));
    const CStr save = WithSuffix(kQuickSaveCaption.GetCString(), " &F9&");
    m_pQuickSave = AddHudButton(new CJButton(this, save), save.GetCString(), "Quick Save", 0);
    const CStr load = WithSuffix(kQuickLoadCaption.GetCString(), " &F11&");
    m_pQuickLoad = AddHudButton(new CJButton(this, load), load.GetCString(), "Quick Load", 0);
    // The handlers call straight into the session that exists at this moment. Without a session of
    // this type both buttons are still created, but without a handler.
    if (auto* session = dynamic_cast<CQURNLayerHolder*>(CLayerHolder::GetSession())) {
        m_pQuickSave->SetClickHandler(new CJMemberClickHandler<CQURNLayerHolder>(*session, &CQURNLayerHolder::QuickSave));
        m_pQuickLoad->SetClickHandler(new CJMemberClickHandler<CQURNLayerHolder>(*session, &CQURNLayerHolder::QuickLoad));
    }

    m_pSearch = toggle(kSearchCaption, "Search Traps", 'D', &CQurnStatBar::OnSearchClicked);
    m_pPickLock = toggle(kPickLockCaption, "Pick Lock", 'L', &CQurnStatBar::OnPickLockClicked);
    m_pForceAttack = toggle(kForceAttackCaption, "Player Attack", 'K', &CQurnStatBar::OnForceAttackClicked);
    m_pPause = toggle(WithSuffix(kPauseCaption.GetCString(), " (&Space Bar&)"), "Paused", 0,
                      &CQurnStatBar::OnPauseClicked);
    // Space and Tab have no letter to pass as hotKey, so toggle gets 0 and the key code is set
    // directly.
    m_pPause->SetHotKey(kSpaceKey);
    m_pQuickStatus = toggle(WithSuffix(kQuickStatusCaption.GetCString(), " (&Tab&)"), "Show Quick Status", 0,
                            &CQurnStatBar::OnQuickStatusClicked);
    m_pQuickStatus->SetHotKey(kTabKey);
    m_pCentre = toggle(kCentreCaption, "Center on Character", 'C', &CQurnStatBar::OnCenterClicked);
    m_pSneak = toggle(kSneakCaption, "Sneak", 'N', &CQurnStatBar::OnSneakClicked);
    m_pFollow = toggle(kFollowCaption, "NonPlayer Follow", 'F', &CQurnStatBar::OnFollowClicked);
}

void CQurnStatBar::CreateVitals()
{
    CFont*     numbers = NumbersFont();
    const auto number = [this, numbers](std::int32_t x, std::int32_t y) {
        auto* label = new CJStaticText(this, "");
        label->SetAlignment(1);
        // Without a numbers font the label keeps the font it was created with.
        if (numbers) label->SetFont(numbers);
        label->SetWidth(kNumberWidth);
        AddChildAtBack(label, 1, nullptr, x, y, kPlacePixels | kPlaceNoGrow);
        return label;
    };
    m_pManaGauge = new CStatBarGauge(this, "Mana Effect", "Empty Mana", -kTop);
    AddChildAtBack(m_pManaGauge, 0, nullptr, 0, 0, kPlaceNoGrow);
    m_pManaNumber = number(301, 84);
    m_pHitPointGauge = new CStatBarGauge(this, "Blood Effect", "Empty Blood", -kTop);
    AddChildAtBack(m_pHitPointGauge, 0, nullptr, 0, 0, kPlaceNoGrow);
    m_pHitPointNumber = number(68, 84);
    m_pSpellHover = new CJStaticText(this, "");
    // The text is empty and serves only as a hover area, so automatic sizing is turned off before
    // the fixed 39 by 39 size is set.
    m_pSpellHover->SetAutoSize(false);
    m_pSpellHover->SetSize(kSpellSize, kSpellSize);
    m_pSpellHover->SetHoverText(kSpellText.GetCString(), true, false);
    AddChildAtBack(m_pSpellHover, 1, nullptr, 350, 39, kPlacePixels | kPlaceNoGrow);
}

// ---- queries ------------------------------------------------------------------------------------

bool CQurnStatBar::IsQuickStatusShown() const { return m_pQuickStatus->GetChecked() != 0; }

// The button's checked state is itself the quick status flag; there is no second copy to keep in
// step.
void CQurnStatBar::SetQuickStatusShown(bool shown) { m_pQuickStatus->SetChecked(shown ? 1 : 0); }

CJWindow* CQurnStatBar::GetLeftWindow() const { return m_pLeftWindow; }

CJWindow* CQurnStatBar::GetRightWindow() const { return m_pRightWindow; }

void CQurnStatBar::AdjustVisibleArea(RECT& area) const
{
    if (IsShown()) {
        area.bottom -= kSolidHeight;
        // The side window may cover 10 pixels of the area: with a window 310 wide, a right edge of
        // 800 moves to 500. The left edge moves inwards in the same way.
        if (m_pRightWindow) area.right -= m_pRightWindow->GetWidth() - 10;
        if (m_pLeftWindow) area.left += m_pLeftWindow->GetWidth() - 10;
    }
    if (const CStatBarHoverTextWindow* buttons = ButtonBar()) buttons->AdjustFreeArea(area);
    // Keeps the area at least one pixel wide when the side windows use up the width: left 400 and
    // right 390 become 400 and 401.
    if (area.right <= area.left) area.right = area.left + 1;
}

// ---- per frame ----------------------------------------------------------------------------------

void CQurnStatBar::Update(float elapsed)
{
    // Evaluated every frame, so the controls come back by themselves once the sequence ends. Key
    // relies on this too, since it asks the pause button whether it is enabled.
    const bool enabled = !CNonInteractiveSequence::IsPlaying();
    for (CJWindow* button : {m_pForceAttack, m_pPause, m_pQuickStatus, m_pCentre, m_pTarget, m_pInventory, m_pSneak,
                             m_pFollow, m_pSearch, m_pPickLock})
        button->SetEnabled(enabled);
    for (CQuickItemSlotButton* slot : m_pQuickSlots) slot->SetEnabled(enabled);
    GetToolkitState().keyboardNavigation = false;
    const CLayerHolder* session = CLayerHolder::GetSession();
    // The button follows the session's real state, whoever paused it. A click that did not lead to
    // a pause is thereby undone at the next update.
    m_pPause->SetChecked(session && session->IsPaused() ? 1 : 0);
    // Until the sheet has derived attributes there is nothing to compare with, and the gauges and
    // mode buttons keep their last look.
    if (GetLocalCharacterClientData().GetDerivedAttributesModified().GetCount() > 0) {
        ShowVitals();
        ShowModes();
    }
    CJFramedWindow::Update(elapsed);
}

void CQurnStatBar::ShowVitals()
{
    // Each attribute name needs its own kept index, because a shared one would hold the position
    // found for another name.
    static SKeptIndex manaCapacity, hitPointCapacity;
    const CCharacterClientData& sheet = GetLocalCharacterClientData();
    bool found = false;
    // A capacity of 0, or one the sheet does not carry, shows an empty gauge.
    const auto fraction = [](float value, std::int32_t capacity, bool known) {
        return known && capacity > 0 ? value / static_cast<float>(capacity) : 0.0f;
    };
    CStr number;

    // Negative mana is shown as 0, and so is NaN, for which the comparison is false.
    const float mana = sheet.GetMana() > 0.0f ? sheet.GetMana() : 0.0f;
    // `found` describes the latest lookup only, so the gauge has to be set before the hit point
    // lookup below overwrites it.
    const std::int32_t manaMost = DerivedValue("Mana Capacity", manaCapacity, found);
    m_pManaGauge->SetFraction(fraction(mana, manaMost, found));
    // Mana is cut off while hit points are rounded: 9.8 appears as 9 here and as 10 in the hit
    // point number.
    number.Format("%d", TruncateToInt32(mana));
    m_pManaNumber->SetCaption(number.GetCString());
    // Set again after each new caption so that the number keeps its fixed field and its alignment
    // does not depend on the count of digits.
    m_pManaNumber->SetWidth(kNumberWidth);
    // The fraction is read back from the gauge, so SetFraction must have run first. With a
    // capacity of 60, 62 mana gives about 1.03 and the normal text, 66 gives 1.1 and the
    // overcharged one.
    const char* manaText = (m_pManaGauge->GetFraction() > kOverchargedFraction ? kManaOverchargedText : kManaText)
                               .GetCString();
    m_pManaGauge->SetHoverText(manaText);
    m_pManaNumber->SetHoverText(manaText, true, false);

    const float hitPoints = sheet.GetHitPoints();
    const std::int32_t hitPointMost = DerivedValue("(HP) Hit Points", hitPointCapacity, found);
    m_pHitPointGauge->SetFraction(fraction(hitPoints, hitPointMost, found));
    number.Format("%d", RoundToInt32(hitPoints));
    m_pHitPointNumber->SetCaption(number.GetCString());
    m_pHitPointNumber->SetWidth(kNumberWidth);
    const char* hitPointText =
        (m_pHitPointGauge->GetFraction() > kOverchargedFraction ? kHitPointOverchargedText : kHitPointText).GetCString();
    m_pHitPointGauge->SetHoverText(hitPointText);
    m_pHitPointNumber->SetHoverText(hitPointText, true, false);
}

void CQurnStatBar::ShowModes()
{
    static SKeptIndex sneak, follow;
    const CCharacterClientData& sheet = GetLocalCharacterClientData();
    bool found = false;
    // All six buttons are overwritten from the local sheet each frame, so a click shows lastingly
    // only once the sheet reflects it. Sneak and follow come from derived attributes, the other
    // four from the sheet's own flags.
    m_pSneak->SetChecked(DerivedValue("Sneak Enabled", sneak, found) != 0 ? 1 : 0);
    m_pFollow->SetChecked(DerivedValue("Companion Follow Enabled", follow, found) != 0 ? 1 : 0);
    m_pSearch->SetChecked(sheet.IsSearchingForTraps() ? 1 : 0);
    m_pCentre->SetChecked(sheet.IsCameraTrackingPlayer() ? 1 : 0);
    m_pPickLock->SetChecked(sheet.IsPickingLocks() ? 1 : 0);
    m_pForceAttack->SetChecked(sheet.IsAttackOverride() ? 1 : 0);
}

// ---- buttons ------------------------------------------------------------------------------------

bool CQurnStatBar::Key(std::uint32_t code)
{
    if (code != kSpaceKey) return CJFramedWindow::Key(code);
    // Space counts as handled even while the button is disabled, so it never reaches the base
    // class from here.
    if (m_pPause->IsEnabledWithParent()) m_pPause->Click();
    return true;
}

void CQurnStatBar::OnMenuClicked()
{
    CLayerHolder* session = CLayerHolder::GetSession();
    if (session && session->CanOpenGameMenu()) session->OpenGameMenu();
}

void CQurnStatBar::OnPauseClicked()
{
    CKivLayerHolder* session = GetKivSession();
    if (!session) return;
    // A client in a network game may not pause by itself: it sends a chat line asking for it, and
    // Update then sets the button back to the real state.
    if (session->IsNetworkGame() && !IsSessionServer()) {
        session->SendChatToServer(kPauseRequested.GetCString());
        return;
    }
    // The click has already flipped the button, so its checked state is the wanted one. A running
    // game can be paused and a player's pause lifted, but a pause from any other source is left
    // alone.
    if (!session->IsPaused() || session->IsPlayerPaused()) session->SetPlayerPaused(m_pPause->GetChecked() != 0);
}

void CQurnStatBar::NotifyParent(CJWindow* sender, std::int32_t code)
{
    if (code == kNotifyClicked) {
        if (sender == m_pTarget) OnTargetClicked();
        if (sender == m_pInventory) OnInventoryClicked();
    }
    // The base class hears of every notification, including the two clicks already handled above.
    CJFramedWindow::NotifyParent(sender, code);
}

void CQurnStatBar::OnTargetClicked()
{
    // The button has toggled before this runs, so 0 means that targeting was just switched off.
    if (m_pTarget->GetChecked() == 0) {
        CloseTargetingWindows();
        return;
    }
    // A hidden bar is brought up first, because the body part window is placed on the crest, which
    // is part of the bar.
    if (!IsShown()) ToggleVisibility();
    // Both stay hidden until the crest has spun round to its target picture.
    m_pBodyPartWindow = new CTargetBodyPartWindow(this);
    m_pBodyPartWindow->MoveTo(0, 0);
    m_pBodyPartWindow->SetSize(m_pCrest->GetWidth(), m_pCrest->GetHeight());
    m_pBodyPartWindow->Show(false, 0);
    m_pCrest->AddChildAtBack(m_pBodyPartWindow, 0, nullptr, 0, 0, kPlaceNoGrow);
    // The crest starts to turn only after the body part window, in the crest's own size, has
    // become its child.
    m_pCrest->SetState(CStatBarCrestWindow::kSpinningToTarget);
    m_pAccuracyWindow = new CTargetAccuracyWindow(this);
    m_pAccuracyWindow->Show(false, 0);
    OpenWindowOnTop(m_pAccuracyWindow, 0);
}

void CQurnStatBar::CloseTargetingWindows()
{
    // Their ends report through OnWindowClosed, which clears the pointers.
    if (m_pBodyPartWindow) m_pBodyPartWindow->Destroy();
    if (m_pAccuracyWindow) m_pAccuracyWindow->Destroy();
    // OnWindowClosed clears the members of the registered bar only; these two lines also cover a
    // bar that a newer one has replaced.
    m_pBodyPartWindow = nullptr;
    m_pAccuracyWindow = nullptr;
}

void CQurnStatBar::OnInventoryClicked()
{
    if (m_pInventory->GetChecked() == 0) {
        CloseLeftWindow();
        return;
    }
    // The merchant window shows the inventory while the player trades.
    if (CMerchantWindow::GetCurrent()) {
        // The click has checked the button although no window opens, so the check is taken back.
        m_pInventory->SetChecked(0);
        return;
    }
    if (CStatBarHoverTextWindow* buttons = ButtonBar())
        buttons->ClosePanelsForInventory();
    else
        CloseLeftWindow();
    // The pointer is overwritten here, which is why the panels are closed first: a window still
    // open would no longer be recognised in OnWindowClosed.
    m_pLeftWindow = new CInventoryWindow(this);
    OpenWindowOnTop(m_pLeftWindow, 0);
    m_pLeftWindow->MoveTo(0, 0);
    RefreshScreen();
}

void CQurnStatBar::OpenCharacterWindow(std::int32_t page)
{
    if (m_pRightWindow) {
        // Asking for the page already shown closes the window, and asking for another one switches
        // to it: with page 2 open, 2 closes and 0 selects page 0.
        if (m_pRightWindow->GetSelectedPage() == page)
            CloseRightWindow();
        else
            m_pRightWindow->SelectPage(page);
        return;
    }
    if (CStatBarHoverTextWindow* buttons = ButtonBar()) buttons->ClosePanelsForCharacterWindow();
    m_pRightWindow = new CCharacterWindow(this);
    OpenWindowOnTop(m_pRightWindow, 0);
    m_pRightWindow->MoveTo(kWidth, 0);
    RefreshScreen();
    m_pRightWindow->SelectPage(page);
}

void CQurnStatBar::CloseRightWindow()
{
    // The pointer is not cleared here but in OnWindowClosed, once the window reports its end.
    // CloseLeftWindow works the same way.
    if (m_pRightWindow) m_pRightWindow->Close();
}

void CQurnStatBar::CloseLeftWindow()
{
    if (m_pLeftWindow) m_pLeftWindow->Close();
}

void CQurnStatBar::OnWindowClosed(CJWindow* window)
{
    if (!window) return;
    // The button bar hears of its own panels even without a stat bar, so that it never keeps a
    // pointer to a window that is gone.
    CStatBarHoverTextWindow* buttons = ButtonBar();
    if (buttons) buttons->OnPanelClosed(window);
    CQurnStatBar* bar = g_pStatBar;
    if (!bar) return;
    // A window that matches none of the four members changes nothing on the bar. Closing a side
    // window alters the area from AdjustVisibleArea, so those two branches also repaint the map.
    if (window == bar->m_pRightWindow) {
        bar->m_pRightWindow = nullptr;
        if (buttons) buttons->ReleaseCharacterPageButtons();
        RefreshScreen();
    } else if (window == bar->m_pBodyPartWindow) {
        bar->m_pBodyPartWindow = nullptr;
        bar->m_pTarget->SetChecked(0);
        // Button and crest are reset here so that they follow however the window ended, by a
        // click, by hiding the bar or by itself.
        bar->m_pCrest->SetState(CStatBarCrestWindow::kSpinningToRest);
    } else if (window == bar->m_pAccuracyWindow) {
        bar->m_pAccuracyWindow = nullptr;
    } else if (window == bar->m_pLeftWindow) {
        bar->m_pLeftWindow = nullptr;
        bar->m_pInventory->SetChecked(0);
        RefreshScreen();
    }
}

void CQurnStatBar::ToggleVisibility()
{
    // The button bar is toggled on its own state, before and independently of the stat bar, so the
    // two change together only if they were in step.
    if (CStatBarHoverTextWindow* buttons = ButtonBar()) buttons->ToggleShown();
    if (IsShown()) {
        Show(false, 0);
        // Hiding the bar ends targeting, and showing it again does not reopen those windows. The
        // side windows stay open, but AdjustVisibleArea leaves them out while the bar is hidden.
        CloseTargetingWindows();
    } else {
        Show(true, 0);
    }
    // The whole map frame is repainted, the part the bar leaves free or covers again included.
    RefreshScreen();
}

void CQurnStatBar::ShowBar()
{
    // Unlike ToggleVisibility this leaves the button bar as it is, and it may be called when the
    // bar is already shown.
    Show(true, 0);
    RefreshScreen();
}

void CQurnStatBar::RefreshScreen()
{
    // Windows that end during shutdown still arrive here through OnWindowClosed; returning first
    // means the session is not touched then.
    if (IsShuttingDown()) return;
    CLayerHolder* session = CLayerHolder::GetSession();
    if (CDirtyRectFrame* map = session ? session->GetDirtyRectFrame() : nullptr) map->SetAllDirty();
}

void CQurnStatBar::OnInventoryItemReceived()
{
    // The negative time asks for the button's default duration. The reaction below runs even when
    // there is no bar to flash.
    if (g_pStatBar) g_pStatBar->m_pInventory->FlashFor(-1.0f);
    // The text is the key by which the action is requested, so changing a letter would ask for a
    // different one.
    ExecuteCannedAction("Inventory Item Recived", CLayerHolder::GetPlayerCharacter(0));
}
