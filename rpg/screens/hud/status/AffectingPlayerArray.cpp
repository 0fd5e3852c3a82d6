/*
 * Keeps a character's status items in an array that hangs on its layer part as a dynamic property,
 * and draws them as a row of icons. RegisterProperties sets the two property pointers through
 * which the array is resized and found, so the class info has to exist before either is used. On
 * the server side items are added, removed and counted down in place; CopyForClient fills a second
 * array from them, and drawing starts from the one the local sheet holds.
 */
#include "rpg/screens/hud/status/AffectingPlayerArray.h"

#include "rpg/content/profile/AICharacterProfile.h"
#include "rpg/core/properties/arrays/ArrayProperty.h"
#include "rpg/core/properties/references/ObjectPointerProperty.h"
#include "rpg/graphics2d/Color.h"
#include "rpg/graphics2d/Frame.h"
#include "rpg/graphics2d/lists/FrameList.h"
#include "rpg/rules/attributes/CharacterClientData.h"
#include "rpg/screens/common/PictureScaling.h"
#include "rpg/screens/hud/status/AffectingPlayerItem.h"
#include "rpg/world/holder/LayerHolder.h"
#include "rpg/world/parts/LayerPart.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

const CArrayProperty*         g_pItems = nullptr;           // "Items" of the arrays
const CObjectPointerProperty* g_pAffectingPlayer = nullptr;  // "Affecting Player" of layer parts

// The remaining-time bar's height at a full icon, and its place beside the icon.
constexpr float        kBarLength = 23.0f;
constexpr std::int32_t kBarRight = 26;
constexpr std::int32_t kBarBottom = 29;

// A vertical line `length` pixels up from (x, y); a partial last pixel is drawn at that part of
// the colour's opacity.
void DrawRemainingTimeBar(CFrameInterface& frame, std::int32_t x, std::int32_t y, float length, const CColor& colour)
{
    // At fraction 0.5 the length is 11.5: from y 29 a line runs up to 18, and the half left over
    // fills the pixel from 17 to 18 at half the alpha.
    const auto whole = static_cast<std::int32_t>(length);
    if (whole > 0) frame.DrawLine(x, y, x, y - whole, &colour);
    const float part = length - static_cast<float>(whole);
    if (part <= 0.05f) return;
    CColor faded = colour;
    faded.SetRGBA(colour.GetRed(), colour.GetGreen(), colour.GetBlue(),
                  static_cast<std::uint8_t>(static_cast<float>(colour.GetAlpha()) * part));
    frame.FillRectXY(x, y - whole - 1, x + 1, y - whole, &faded);
}

}  // namespace

IMPLEMENT_CLASS_INFO(CAffectingPlayerArray, CObject, 1.0f)

void CAffectingPlayerArray::RegisterProperties(CClassInfo& info)
{
    using C = CAffectingPlayerArray;
    auto* items = new CArrayProperty(
        "Items", MemberOffset(&C::m_nItems), 16, MemberOffset(&C::m_nItemsAlloc), MemberOffset(&C::m_Items),
        MemberOffset(&C::m_Items), true,
        new CObjectPointerProperty("Affecting Item", 0, sizeof(CObject*), 1, CAffectingPlayerItem::GetStaticClassInfo(),
                                   nullptr, nullptr),
        1, nullptr);
    items->SetSecondaryName("m_Items");
    info.AddProperty(items);
    g_pItems = items;

    // The slot belongs to CLayerPart, not to this class, so a layer part can carry an array
    // without a field for it.
    auto* affecting = new CObjectPointerProperty("Affecting Player", 0, sizeof(CObject*), 1, &info, &info, nullptr);
    affecting->AddAsDynamicProperty(CLayerPart::GetStaticClassInfo(), 0);
    g_pAffectingPlayer = affecting;
}

CAffectingPlayerItem* CAffectingPlayerArray::ItemAt(std::uint32_t index) const
{
    return index < m_nItems ? static_cast<CAffectingPlayerItem*>(m_Items[index]) : nullptr;
}

const CAffectingPlayerItem* CAffectingPlayerArray::GetItem(std::uint32_t index) const { return ItemAt(index); }

void CAffectingPlayerArray::AddOrRefresh(std::uint32_t icon, float seconds, const CStr& description)
{
    CAffectingPlayerItem* item = nullptr;
    for (std::uint32_t i = 0; i < m_nItems && !item; ++i)
        if (ItemAt(i) && ItemAt(i)->GetIcon() == icon) item = ItemAt(i);
    if (!item) {
        item = new CAffectingPlayerItem;
        item->ResetToDefaults();
        g_pItems->AppendElement(this);
        // AppendElement has raised the count and may have moved the storage, so the new place is
        // looked up after it, at the last index.
        m_Items[m_nItems - 1] = item;
    }
    item->Set(icon, description);
    item->Refresh(seconds);
    SortLongestFirst();
}

void CAffectingPlayerArray::Remove(std::uint32_t icon)
{
    for (std::uint32_t i = 0; i < m_nItems; ++i)
        if (ItemAt(i) && ItemAt(i)->GetIcon() == icon) {
            g_pItems->RemoveAt(this, i);
            return;
        }
}

void CAffectingPlayerArray::CountDown(float seconds)
{
    // The index stays put after a removal, because the next item has moved into that place;
    // stepping on would skip its count-down. Empty entries are removed here as well.
    for (std::uint32_t i = 0; i < m_nItems;) {
        CAffectingPlayerItem* item = ItemAt(i);
        if (item && item->CountDown(seconds))
            ++i;
        else
            g_pItems->RemoveAt(this, i);
    }
}

void CAffectingPlayerArray::SortLongestFirst()
{
    // Plain remaining times: a comparison of times rounded to whole seconds would call 4.4 and
    // 4.0 equal but 4.4 and 3.6 not, which is no ordering a sort may rely on. Empty entries of a
    // list read from text, and times that are no number, go last.
    const auto key = [](const CObject* item) {
        const float time = item ? static_cast<const CAffectingPlayerItem*>(item)->GetRemainingTime() : 0.0f;
        // Times 2, empty, 5 and NaN come out as 5, 2, empty, NaN: the two odd ones get minus
        // infinity and keep their order.
        return item && !std::isnan(time) ? time : -std::numeric_limits<float>::infinity();
    };
    std::stable_sort(m_Items, m_Items + m_nItems, [&key](const CObject* a, const CObject* b) { return key(a) > key(b); });
}

void CAffectingPlayerArray::CopyForClient(CLayerPart* character)
{
    const CAffectingPlayerArray* source = GetAffectingPlayerArray(character);
    // Emptied before the check, so that a part that is no character leaves no icons from an
    // earlier copy.
    g_pItems->Resize(this, 0, kNoIndex, true);
    if (!source) return;
    CopyPropertiesFrom(*source);
    for (std::uint32_t i = 0; i < m_nItems; ++i)
        if (CAffectingPlayerItem* item = ItemAt(i)) item->RoundRemainingTimeForClient();
}

void CAffectingPlayerArray::Draw(CFrameInterface& frame) const
{
    static const CColor s_BarColour(255, 100, 100, 255);
    std::int32_t        x = kIconLeft;
    // x moves on for skipped entries too, so an item without a picture leaves a gap: the third
    // item is drawn at 5 + 2 * 30 = 65 whatever the second holds.
    for (std::uint32_t i = 0; i < m_nItems; ++i, x += kIconSpacing) {
        const CAffectingPlayerItem* item = ItemAt(i);
        const CFrame*               icon = item ? GetFrameList().GetAt(item->GetIcon()) : nullptr;
        if (!icon) continue;
        const float fraction = item->GetFraction();
        DrawStatusIcon(*icon, fraction, frame, x, kIconTop);
        DrawRemainingTimeBar(frame, x + kBarRight, kBarBottom, kBarLength * fraction, s_BarColour);
    }
}

CAffectingPlayerArray* GetAffectingPlayerArray(CLayerPart* part)
{
    if (!part || !CAICharacterProfile::GetFromLayerPart(part)) return nullptr;
    // Called for its effect: g_pAffectingPlayer is set when the class registers its properties,
    // and the next line dereferences it.
    CAffectingPlayerArray::GetStaticClassInfo();
    auto* slot = static_cast<CObject**>(part->GetOrCreateDynamicValue(*g_pAffectingPlayer));
    if (!*slot) {
        auto* array = new CAffectingPlayerArray;
        array->ResetToDefaults();
        *slot = array;
    }
    return static_cast<CAffectingPlayerArray*>(*slot);
}

void UpdateAffectingPlayerIcons(float seconds)
{
    if (CLayerHolder::IsNetworkClient()) return;
    // A null character in a player's place is passed over, since GetAffectingPlayerArray returns
    // null for it.
    for (std::uint32_t player = 0; player < CLayerHolder::GetNumPlayers(); ++player)
        if (CAffectingPlayerArray* items = GetAffectingPlayerArray(CLayerHolder::GetPlayerCharacter(player)))
            items->CountDown(seconds);
}

void DrawAffectingPlayerIcons(CFrameInterface& frame)
{
    const CCharacterClientData& sheet = GetLocalCharacterClientData();
    if (const CAffectingPlayerArray* icons = sheet.GetAffectingIcons(); icons && sheet.IsAlive()) icons->Draw(frame);
}
