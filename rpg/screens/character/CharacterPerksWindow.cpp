/*
 * Shows two list boxes over row arrays that the page owns, each row carrying a perk index as its
 * value, so that a selected row leads straight back to its perk. The fill methods copy the local
 * client sheet into those arrays and then reload the boxes; Refresh decides when that is due and
 * whether the button can be used. A choice runs from NotifyParent through SelectedAcquirablePerk
 * to SendPerkSelection, which changes nothing locally: the lists follow the sheet. The server
 * handler takes the player from the session, not from the message.
 */
#include "rpg/screens/character/CharacterPerksWindow.h"

#include "rpg/content/profile/AICharacterProfile.h"
#include "rpg/core/text/LocalizedCaption.h"
#include "rpg/rules/attributes/CharacterClientData.h"
#include "rpg/rules/modifiers/CharacterPerk.h"
#include "rpg/screens/character/BorderPicture.h"
#include "rpg/session/net/connections/GameSessionCallbacks.h"
#include "rpg/session/net/messages/MessageBlock.h"
#include "rpg/session/net/messages/RemoteCall.h"
#include "rpg/windows/controls/Button.h"
#include "rpg/windows/controls/StaticText.h"
#include "rpg/windows/lists/ListBox.h"
#include "rpg/world/holder/LayerHolder.h"

#include <string>

namespace {

// Binds the call's name to its handler, and also opens the outgoing block in SendPerkSelection, so
// both directions use the same name.
const CFunctionBlockReader s_SelectPerk("CCharacterPerksWindow::Server_HandlePerkSelectionFromClient",
                                        &CCharacterPerksWindow::Server_HandlePerkSelectionFromClient);

const CLocalizedCaption s_Perks("Perks");
const CLocalizedCaption s_Held("Perks you have:");
const CLocalizedCaption s_Acquirable("Perks you can acquire:");
const CLocalizedCaption s_Acquire("Acquire");
const CLocalizedCaption s_Ranked("%s[PerkName], Rank %d[Rank]", "For example 'Divine Protective, rank 3'");

constexpr std::int32_t kListWidth = 360;

// Replaces the first occurrence only. The field is matched as literal text, brackets included, and
// a text without it comes back unchanged.
std::string Replaced(std::string text, const char* field, const std::string& value)
{
    const std::size_t at = text.find(field);
    if (at != std::string::npos) text.replace(at, std::char_traits<char>::length(field), value);
    return text;
}

}  // namespace

CCharacterPerksWindow::CCharacterPerksWindow(CJWindow* parent) : CJPanelWindow(parent, "")
{
    SetCaption(s_Perks.GetCString());
    m_pHeldLabel = new CJStaticText(this, s_Held.GetCString());
    AddChildAtBack(m_pHeldLabel, 1, nullptr, kDefaultDistance, kDefaultDistance, 0);
    m_pHeldList = new CJListBox(this, &m_HeldRows, nullptr, 0, 0);
    m_pHeldList->SetVisibleRows(8);
    m_pHeldList->SetWidth(kListWidth);
    AddChildAtBack(m_pHeldList, 8, nullptr, 0, kDefaultDistance, 0);
    auto* border = new CBorderPicture(this, "Interface/Character Window/Borders/Big Horizontal");
    border->SetSize(GetWidth(), 2);
    AddChildAtBack(border, 8, nullptr, 0, kDefaultDistance, 0);
    // AddChildAtBack has chosen the vertical place; this keeps that top but starts the border at
    // the left edge and gives it the width the page has by now.
    border->SetRectXYWH(0, border->GetRect().top, GetWidth(), 2);
    m_pAcquirableLabel = new CJStaticText(this, s_Acquirable.GetCString());
    AddChildAtBack(m_pAcquirableLabel, 8, nullptr, 0, 0, kPlacePixels);
    m_pAcquirableList = new CJListBox(this, &m_AcquirableRows, nullptr, 0, 1);
    m_pAcquirableList->SetVisibleRows(7);
    m_pAcquirableList->SetWidth(kListWidth);
    AddChildAtBack(m_pAcquirableList, 8, nullptr, 0, kDefaultDistance, 0);
    m_pAcquire = new CJButton(this, s_Acquire.GetCString());
    m_pAcquire->FitToCaption();
    AddChildAtBack(m_pAcquire, 12, nullptr, 0, kDefaultDistance, 0);
    FillHeldPerks();
    FillAcquirablePerks();
    BringChildToFront(m_pAcquirableList);
    Refresh();
}

// Walks the sheet backwards; testing k before the decrement ends the unsigned loop cleanly, even
// for an empty array. With held perks 4, 7, 4 the rows are 4 at rank 2, then 7 without a rank,
// then 4 at rank 1.
void CCharacterPerksWindow::FillHeldPerks()
{
    m_HeldRows.UnloadAll();
    const TProfileArray<std::uint32_t>&  selected = GetLocalCharacterClientData().GetSelectedPerks();
    CNamedResourceList<CCharacterPerk>& perks = GetCharacterPerkList();
    for (std::uint32_t k = selected.GetCount(); k-- > 0;) {
        const std::uint32_t perk = selected[k];
        const CCharacterPerk* entry = perks.GetAt(perk);
        if (!entry) continue;
        std::uint32_t total = 0, rank = 0;
        for (std::uint32_t i = 0; i < selected.GetCount(); ++i)
            if (selected[i] == perk) {
                ++total;
                // Copies up to and including position k make the rank, while total counts the
                // copies on the whole sheet and decides whether a rank is shown at all.
                if (i <= k) ++rank;
            }
        std::string text = entry->GetDisplayName().GetCString();
        if (total > 1)
            text = Replaced(Replaced(s_Ranked.GetCString(), "%s[PerkName]", text), "%d[Rank]", std::to_string(rank));
        const std::uint32_t row = m_HeldRows.Add(text.c_str(), perk);
        m_HeldRows.SetItemDescription(row, entry->GetDescriptionText());
    }
    // The box was built on the address of m_HeldRows, so it is reloaded once the rows are
    // complete.
    m_pHeldList->Reload();
}

void CCharacterPerksWindow::FillAcquirablePerks()
{
    m_AcquirableRows.UnloadAll();
    const TProfileArray<std::uint32_t>&  available = GetLocalCharacterClientData().GetAvailablePerks();
    CNamedResourceList<CCharacterPerk>& perks = GetCharacterPerkList();
    for (std::uint32_t k = available.GetCount(); k-- > 0;) {
        const CCharacterPerk* entry = perks.GetAt(available[k]);
        if (!entry) continue;
        const std::uint32_t row = m_AcquirableRows.Add(entry->GetDisplayName(), available[k]);
        m_AcquirableRows.SetItemDescription(row, entry->GetDescriptionText());
    }
    m_pAcquirableList->Reload();
}

void CCharacterPerksWindow::Refresh()
{
    const CCharacterClientData& sheet = GetLocalCharacterClientData();
    // A change in either count refills both lists, since taking a perk can alter the two together.
    if (m_HeldRows.GetCount() != sheet.GetSelectedPerks().GetCount() ||
        m_AcquirableRows.GetCount() != sheet.GetAvailablePerks().GetCount()) {
        FillHeldPerks();
        FillAcquirablePerks();
    }
    const bool mayChoose = sheet.IsAllowedToSelectAnotherPerk();
    m_pAcquirableList->SetDimmed(!mayChoose);
    // Only the returned bool matters here; the perk itself is discarded.
    std::uint32_t perk = 0;
    m_pAcquire->SetEnabled(mayChoose && SelectedAcquirablePerk(perk));
}

// Leaves perk untouched when it returns false. The upper bound also rejects a row number that no
// longer fits the current rows.
bool CCharacterPerksWindow::SelectedAcquirablePerk(std::uint32_t& perk) const
{
    const std::int32_t row = m_pAcquirableList->GetSelectedId();
    if (row < 0 || static_cast<std::uint32_t>(row) >= m_AcquirableRows.GetCount()) return false;
    perk = m_AcquirableRows.GetValue(static_cast<std::uint32_t>(row));
    return true;
}

void CCharacterPerksWindow::NotifyParent(CJWindow* sender, std::int32_t code)
{
    if (code != 0 || (sender != m_pAcquire && sender != m_pAcquirableList)) return;
    std::uint32_t perk = 0;
    // The list is merely dimmed when no perk may be chosen, and its notification does not pass
    // through the button's enabled state, so the permission is tested again here.
    if (GetLocalCharacterClientData().IsAllowedToSelectAnotherPerk() && SelectedAcquirablePerk(perk))
        SendPerkSelection(perk);
}

void CCharacterPerksWindow::SendPerkSelection(std::uint32_t perk)
{
    if (CMessageBlock* block = s_SelectPerk.BeginBlockToServer())
        block->WriteListIndex(perk, GetCharacterPerkList());
}

void CCharacterPerksWindow::Server_HandlePerkSelectionFromClient(CMessageBlock& block)
{
    std::uint32_t perk = 0;
    const CGameSessionCallbacks* callbacks = CGameSessionCallbacks::GetCurrent();
    // The reference is read before the callbacks are tested; a failed read or no current session
    // ends the call without effect.
    if (!block.ReadListIndex(GetCharacterPerkList(), perk) || !callbacks) return;
    const std::uint32_t sender = callbacks->GetCurrentSender();
    CAICharacterProfile* profile = CAICharacterProfile::GetPlayerProfile(sender);
    if (profile) CCharacterPerk::GiveToCharacter(perk, CLayerHolder::GetPlayerCharacter(sender), *profile, true);
}
