/*
 * Builds the inventory side window from the shared parts, then refreshes and paints it. The
 * constructor creates the children once; after that Update polls the local inventory for the two
 * readouts, and Draw paints in two passes, layer 0 below the background picture and layer 1 above
 * it. Clicks leave through handler objects bound to this window, to the item list or to a plain
 * function, so the window itself keeps no item state.
 */
#include "rpg/screens/inventory/InventoryWindow.h"

#include "rpg/core/arrays/VirtualArray.h"
#include "rpg/core/text/LocalizedCaption.h"
#include "rpg/graphics2d/Frame.h"
#include "rpg/graphics2d/blits/NormalBlitType.h"
#include "rpg/graphics2d/fonts/Font.h"
#include "rpg/graphics2d/lists/FrameList.h"
#include "rpg/graphics2d/proxies/ProxyFrame.h"
#include "rpg/screens/inventory/CharacterInventoryWindow.h"
#include "rpg/windows/controls/Button.h"
#include "rpg/windows/controls/ClickHandler.h"

namespace {

constexpr std::uint32_t kEscapeKey = 27;
constexpr std::int32_t  kCentred = 1;  // the fonts' centred alignment

const CLocalizedCaption kDropGoldCaption("Drop Gold");
const CLocalizedCaption kCloseCaption("Close Inventory");
const CLocalizedCaption kTitle("Inventory");

}  // namespace

CInventoryWindow::CInventoryWindow(CJWindow* parent) : CHudSideWindow(parent, "")
{
    MoveTo(0, 0);
    m_pClose = new CJButton(this, "");
    m_pClose->SetClickHandler(new CJMemberClickHandler<CInventoryWindow>(*this, &CInventoryWindow::OnCloseClicked));
    SetUpPictureButton(*this, *m_pClose, kCloseCaption.GetCString(), "Close Inventory Button");
    m_pClose->SetHotKey(kEscapeKey);
    // Without its picture the button has no offsets to place it, so it goes to the top right
    // corner, 8 pixels from both edges.
    if (!FindInterfaceFrame("Close Inventory Button Pressed")) m_pClose->MoveTo(kWidth - m_pClose->GetWidth() - 8, 8);

    m_pItemList = new CCharacterInventoryWindow(this, CCharacterInventoryWindow::kPlayersInventory,
                                                CCharacterInventoryWindow::kInventoryMode);
    AddChildAtBack(m_pItemList, 0, nullptr, 0, 0, kPlaceNoGrow);
    m_pItemList->MoveTo(24, 61);
    // The item list must exist by now: the handlers are made during this call and each binds a
    // reference to it.
    AddInventoryFilterButtons(*this, m_pFilters, [this](InventoryItemFilter filter) -> CJClickHandler* {
        return new CJMemberClickHandlerWithArg<CCharacterInventoryWindow, InventoryItemFilter>(
            *m_pItemList, filter, &CCharacterInventoryWindow::SetFilter);
    });

    m_pDropGold = new CJButton(this, "");
    m_pDropGold->SetHoverText(kDropGoldCaption.GetCString(), true);
    m_pDropGold->SetClickHandler(new CJFunctionClickHandler(&CCharacterInventoryWindow::SendGoldDrop));
    AddChildAtBack(m_pDropGold, 0, nullptr, 0, 0, kPlaceNoGrow);
    m_pDropGold->SetRect(RECT{313, 349, 341, 372});
    // Needed before the first Update, which writes through the gold and weight pointers without
    // checking them.
    m_Readouts = AddInventoryReadouts(*this);
    AddEquippedItemSlotWindows(*this);
}

void CInventoryWindow::OnCloseClicked() { RequestClose(); }

void CInventoryWindow::Update(float elapsed)
{
    UpdateInventoryReadouts(m_Readouts);
    CHudSideWindow::Update(elapsed);
}

void CInventoryWindow::Draw(COffsetClippedProxyFrame& frame)
{
    // The theme's frame and the skin's frame round the item list, the list under the background
    // picture (seen where the picture is transparent), the title, then the buttons, labels and
    // slots on top.
    DrawFrame(frame);
    DrawItemListFrame(*this, frame, *m_pItemList);
    DrawChildren(frame, 0);
    static SKeptIndex   kept;
    CFrameList&         frames = GetFrameList();
    const std::uint32_t background = frames.FindKept("Inventory Background", kept);
    // An index not below the frame count stands for a missing picture, and the blit is then
    // skipped.
    if (CFrame* picture = background < frames.GetCount() ? frames.GetAt(background) : nullptr)
        frame.BlitAt(picture, 0, 0, GetNormalBlitType());
    if (CFont* font = GetHeadingFont()) font->DrawText(&frame, kWidth / 2, 4, CStr(kTitle.GetCString()), kCentred, 0);
    DrawChildren(frame, 1);
}

bool CInventoryWindow::Key(std::uint32_t code) { return CHudSideWindow::Key(code); }
