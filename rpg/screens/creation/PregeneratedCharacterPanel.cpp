/*
 * Offers ready-made and imported characters in one list box, whose contents two tabs swap through
 * SetMode. Selecting a row copies that character into the creator's working character and reloads
 * the creator; clicking a row confirms the page. The custom button moves the creator on without
 * using the list. The creator is looked up at each use, and these actions do nothing to it when
 * none is open.
 */
#include "rpg/screens/creation/CharacterCreatorPages.h"

#include "rpg/content/profile/AICharacterProfile.h"
#include "rpg/content/profile/PreexistingCharacter.h"
#include "rpg/core/text/LocalizedCaption.h"
#include "rpg/core/text/StringList.h"
#include "rpg/screens/creation/CharacterCreatorWindow.h"
#include "rpg/screens/creation/CharacterFile.h"
#include "rpg/screens/creation/OffsetPictureButton.h"
#include "rpg/windows/controls/Button.h"
#include "rpg/windows/controls/ClickHandler.h"
#include "rpg/windows/controls/LatchingPictureButton.h"
#include "rpg/windows/lists/ListBox.h"

namespace {

const CLocalizedCaption s_Pregenerated("Pregenerated");
const CLocalizedCaption s_Import("Import");
const CLocalizedCaption s_Custom("Custom");

// The panel's place in its page: the tab pictures are drawn in page coordinates.
constexpr std::int32_t kPanelX = 10, kPanelY = 67;

std::unique_ptr<CAICharacterProfile> ReadyMadeProfile(std::uint32_t index)
{
    CNamedResourceList<CPreexistingCharacter>& list = GetPreexistingCharacterList();
    const CPreexistingCharacter* character = index < list.GetCount() ? list.GetAt(index) : nullptr;
    if (!character) return nullptr;
    // TakeProfile takes the profile out of the object it is called on, so it is used on a clone
    // and the shared list entry keeps its own. The clone is destroyed on return, and the caller
    // owns the profile. A bad index, an empty entry or a clone of another type gives null.
    std::unique_ptr<CObject> clone(character->Clone(0, 0));
    auto* saved = dynamic_cast<CSavedCharacter*>(clone.get());
    return std::unique_ptr<CAICharacterProfile>(saved ? saved->TakeProfile() : nullptr);
}

std::unique_ptr<CAICharacterProfile> ImportedProfile(const char* name)
{
    // The row's text is turned into a file path; if no character is loaded, the result is null.
    std::unique_ptr<CSavedCharacter> saved = LoadCharacterFile(MakeCharacterFilePath(name).GetCString());
    return std::unique_ptr<CAICharacterProfile>(saved ? saved->TakeProfile() : nullptr);
}

}  // namespace

CPregeneratedCharacterPanel::CPregeneratedCharacterPanel(CJWindow* parent, CAICharacterProfile* profile)
    : CCharacterCreatorPanel(parent, profile)
{
    SetSize(257, 384);
    m_pPregeneratedTab = new CJLatchingPictureButton(this, "");
    SetUpOffsetPictureButton(this, m_pPregeneratedTab, s_Pregenerated.GetCString(), "PreGenerated Tab", kPanelX, kPanelY);
    // Passing the first tab puts both in one group.
    m_pImportTab = new CJLatchingPictureButton(this, "", m_pPregeneratedTab);
    SetUpOffsetPictureButton(this, m_pImportTab, s_Import.GetCString(), "Load Character Tab", kPanelX, kPanelY);
    m_pPregeneratedTab->SetChecked(1);
    m_pPregeneratedTab->SetClickHandler(
        new CJMemberClickHandlerWithArg<CPregeneratedCharacterPanel, std::int32_t>(*this, 0, &CPregeneratedCharacterPanel::SetMode));
    m_pImportTab->SetClickHandler(
        new CJMemberClickHandlerWithArg<CPregeneratedCharacterPanel, std::int32_t>(*this, 1, &CPregeneratedCharacterPanel::SetMode));

    CNamedResourceList<CPreexistingCharacter>& list = GetPreexistingCharacterList();
    for (std::uint32_t i = 0; i < list.GetCount(); ++i) {
        const CPreexistingCharacter* character = list.GetAt(i);
        const CAICharacterProfile* readyMade = character ? character->GetProfile() : nullptr;
        // The list index i is stored as the row's value, and ReadyMadeProfile later uses it to
        // find the entry. An entry without a profile is still listed, under its item name.
        const std::uint32_t row = m_ReadyMade.Add(readyMade ? readyMade->GetUserAssignedName() : CStr(list.GetItemName(i)), i);
        if (character) m_ReadyMade.SetItemDescription(row, character->GetDescriptionText());
    }
    m_pList = new CJListBox(this, &m_ReadyMade, nullptr, 0, 0);
    m_pList->SetBevel(false);
    m_pList->SetSize(236, 286);
    AddChildAtBack(m_pList, 0, nullptr, 0, 0, kPlacePixels | kPlaceNoGrow);
    // Centres the list across the panel: (257 - 236) / 2 gives 10.
    m_pList->MoveTo((GetWidth() - 236) / 2, 44);

    m_pCustomButton = new CJButton(this, s_Custom.GetCString());
    m_pCustomButton->SetClickHandler(new CJFunctionClickHandler([] {
        if (CCharacterCreatorWindow* creator = CCharacterCreatorWindow::GetOpen()) creator->Advance();
    }));
    m_pCustomButton->FitToCaption();
    // Placed against the list, so it has to come after the list has its final size and place.
    AddChildAtBack(m_pCustomButton, 11, m_pList, 0, 10, kPlaceNoGrow);
}

CPregeneratedCharacterPanel::~CPregeneratedCharacterPanel() = default;

// Rows count from 0, and a negative id means that none is selected.
bool CPregeneratedCharacterPanel::HasSelection() const { return m_pList->GetSelectedId() >= 0; }

std::unique_ptr<CAICharacterProfile> CPregeneratedCharacterPanel::TakeSelectedProfile() const
{
    const std::int32_t row = m_pList->GetSelectedId();
    if (row < 0) return nullptr;
    // The row means different things in the two modes: in mode 0 it leads to a stored list index,
    // in mode 1 to the text of a file name. m_nMode must therefore match the array that the list
    // box shows.
    if (m_nMode == 0) return ReadyMadeProfile(m_ReadyMade.GetValue(static_cast<std::uint32_t>(row)));
    return m_pFileNames ? ImportedProfile(m_pFileNames->GetText(static_cast<std::uint32_t>(row))) : nullptr;
}

void CPregeneratedCharacterPanel::SetMode(std::int32_t mode)
{
    m_nMode = mode;
    // The files are listed on the first switch to import, and that list is reused on later
    // switches.
    if (mode == 1 && !m_pFileNames) {
        m_pFileNames = std::make_unique<CStringList>();
        ListCharacterFiles(*m_pFileNames);
    }
    // The cast gives both branches one pointer type. The list box only borrows the array, which
    // stays a member of this panel.
    m_pList->SetArray(mode == 1 ? static_cast<CVirtualArrayBase*>(m_pFileNames.get()) : &m_ReadyMade, nullptr);
    // A row number from the other array would name a different character, so the selection is
    // cleared.
    m_pList->SelectId(-1, true);
    (mode == 1 ? m_pImportTab : m_pPregeneratedTab)->SetChecked(1);
    CCharacterCreatorWindow* creator = CCharacterCreatorWindow::GetOpen();
    if (!creator) return;
    // Drops the character taken from the other list before the pages reload, so that they show the
    // fresh one.
    creator->ResetWorkingCharacter();
    creator->ReloadAll();
}

void CPregeneratedCharacterPanel::ShowSelectedForALook()
{
    CCharacterCreatorWindow* creator = CCharacterCreatorWindow::GetOpen();
    if (!creator) return;
    // A separate copy owned here; it is freed on return, once its properties have been copied.
    std::unique_ptr<CAICharacterProfile> chosen = TakeSelectedProfile();
    if (chosen) {
        // Reset first, so that the copy starts from a fresh character and not from the last one
        // looked at. The working character is fetched after the reset, not held across it.
        creator->ResetWorkingCharacter();
        creator->GetWorkingCharacter()->CopyPropertiesFrom(*chosen);
    }
    creator->SetProfileWasLoaded(true);
    // Comes last, so that the pages read the copied properties and the loaded flag.
    creator->ReloadAll();
}

void CPregeneratedCharacterPanel::NotifyParent(CJWindow* sender, std::int32_t code)
{
    // Notices from other children go to the base class; those from the list end here, and codes
    // other than the two below are ignored.
    if (sender != m_pList) {
        CCharacterCreatorPanel::NotifyParent(sender, code);
        return;
    }
    // A changed selection only shows the character, while a click goes on to confirm the first
    // page.
    if (code == kNotifyChanged) {
        ShowSelectedForALook();
    } else if (code == kNotifyClicked) {
        if (CCharacterCreatorWindow* creator = CCharacterCreatorWindow::GetOpen()) creator->ConfirmPageOne();
    }
}
