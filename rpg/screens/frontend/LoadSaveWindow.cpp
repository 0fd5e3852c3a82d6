/*
 * Shows saved games in a sortable list and saves, loads or deletes them. Each list row is the text
 * of one statistics entry, and the row's id is the index of that entry, so the two are always
 * rebuilt together. In save mode a separate one-row list stands for the running game, with an edit
 * field over its description column. Control messages arrive in NotifyParent, which starts the
 * action or keeps the two selections exclusive. Update sets which buttons are enabled, and SetRect
 * passes size changes on to the children.
 */
#include "rpg/screens/frontend/LoadSaveWindow.h"

#include "rpg/core/files/devices/VirtualFileSystem.h"
#include "rpg/core/shell/GameBase.h"
#include "rpg/core/text/LocalizedCaption.h"
#include "rpg/graphics2d/fonts/FontList.h"
#include "rpg/screens/frontend/SavedGameList.h"
#include "rpg/session/holder/QURNLayerHolder.h"
#include "rpg/windows/controls/Button.h"
#include "rpg/windows/controls/StaticText.h"
#include "rpg/windows/controls/TextEdit.h"
#include "rpg/windows/frames/ConfirmWindow.h"
#include "rpg/windows/lists/Header.h"
#include "rpg/windows/lists/ListBox.h"
#include "rpg/world/saves/SaveGameStats.h"

#include <algorithm>
#include <cstring>

namespace {

// The sum of the three column widths: 130 + 190 + 160.
constexpr std::int32_t kHeaderWidth = 480;
constexpr std::int32_t kColumnWidths[] = {130, 190, 160};
constexpr std::int32_t kListHeight = 300;
constexpr std::int32_t kShotWidth = static_cast<std::int32_t>(CSaveGameStats::kShotWidth);
constexpr std::int32_t kShotHeight = static_cast<std::int32_t>(CSaveGameStats::kShotHeight);
constexpr std::int32_t kSaveButtonWidth = 250;
constexpr std::int32_t kMinimumWidth = 300;
// Together with everything in the window except the list, this makes the least height: the list
// may shrink from 300 to 195 pixels.
constexpr std::int32_t kMinimumHeightOverList = 195;
constexpr std::uint8_t kMaxDescriptionLength = 50;
// Zero-based, so it names the third column, the one the list is first sorted by.
constexpr std::int32_t kDateColumn = 2;
constexpr std::int32_t kSortByText = 1;
constexpr std::uint32_t kListWidthUnits = 999999;

// Each caption is a function with a static inside, so it is built when first asked for, not during
// start-up, and the reference stays valid afterwards.
#define LOAD_SAVE_CAPTION(name, text) \
    const CLocalizedCaption& name() { static const CLocalizedCaption caption(text); return caption; }
LOAD_SAVE_CAPTION(SaveGameTitle, "Save Game")
LOAD_SAVE_CAPTION(LoadGameTitle, "Load Game")
LOAD_SAVE_CAPTION(LocationColumn, "Location")
LOAD_SAVE_CAPTION(DescriptionColumn, "Description")
LOAD_SAVE_CAPTION(DateColumn, "Date & Time")
LOAD_SAVE_CAPTION(NoFilesFound, "No Files Found")
LOAD_SAVE_CAPTION(SaveButton, "&Save")
LOAD_SAVE_CAPTION(LoadButton, "&Load")
LOAD_SAVE_CAPTION(DeleteButton, "&Delete")
LOAD_SAVE_CAPTION(CancelButton, "&Cancel")
LOAD_SAVE_CAPTION(ConfirmationTitle, "Confirmation")
LOAD_SAVE_CAPTION(ConfirmDelete, "Are you sure you want to permanently delete this save game?")
LOAD_SAVE_CAPTION(DeleteGameButton, "&Delete Game")
LOAD_SAVE_CAPTION(ErrorTitle, "Error")
LOAD_SAVE_CAPTION(DeleteFailed, "Error deleting file.")
LOAD_SAVE_CAPTION(MapDescriptionLabel, "Map Description")
LOAD_SAVE_CAPTION(ElapsedTimeLabel, "Elapsed Time")
LOAD_SAVE_CAPTION(PlayerHealthLabel, "Player Health")
LOAD_SAVE_CAPTION(PercentUnit, "%")
#undef LOAD_SAVE_CAPTION

CLoadSaveWindow* g_pOpenWindow = nullptr;
// True from the start of a window's construction until the destructor of the window that is still
// registered.
bool             g_bOpen = false;
// True only while a constructor runs, so other code can tell a half-built window from a finished
// one.
bool             g_bBuilding = false;

// Gives null without a session or with one of another kind; callers have to check.
CKivLayerHolder* GetGameObject() { return dynamic_cast<CKivLayerHolder*>(CLayerHolder::GetSession()); }

// The game's HUD comes up with a saved or loaded game (the role-playing game's session only).
void ShowHud()
{
    if (auto* game = dynamic_cast<CQURNLayerHolder*>(CLayerHolder::GetSession())) game->CreateHud();
}

// The font of a health value: green when healthy, red when low.
const char* HealthFontName(float health)
{
    // Both limits belong to the better side or the middle: 80 is green, 79.9 gold, 35 gold and
    // 34.9 red.
    if (health >= 80.0f) return "Small Green";
    if (health < 35.0f) return "Small Red";
    return "Small Gold";
}

// A whole number of percent; the reader keeps health within 0 to 100, this saturates anyway.
std::uint32_t WholePercent(float health)
{
    // Written as a negated comparison so that NaN also ends here; converting NaN or a negative
    // number to an unsigned integer is undefined. Fractions are cut off, so 99.9 gives 99.
    if (!(health > 0.0f)) return 0;
    return health >= 100.0f ? 100u : static_cast<std::uint32_t>(health);
}

// Empties the middle column and keeps both tabs, so the third stays in its place: "Cave\tMy
// game\tMonday" becomes "Cave\t\tMonday".
CStr WithoutSecondColumn(const CStr& row)
{
    const char* text = row.GetCString();
    const char* first = std::strchr(text, '\t');
    const char* second = first ? std::strchr(first + 1, '\t') : nullptr;
    // With fewer than two tabs there is no closed middle column, so the row is returned as it is.
    if (!second) return row;
    CStr result;
    // The +1 takes the first tab along; the text from the second tab onwards is appended after it.
    result.AssignChars(text, static_cast<int>(first - text) + 1);
    result.Append(second);
    return result;
}

} // namespace

bool IsLoadSaveWindowOpen() { return g_bOpen; }
bool IsLoadSaveWindowBeingBuilt() { return g_bBuilding; }
CLoadSaveWindow* GetOpenLoadSaveWindow() { return g_pOpenWindow; }

// The order of the steps matters: the saved games are scanned before their list is made, the
// header comes before the lists that copy its width, and the list before the buttons placed under
// it.
CLoadSaveWindow::CLoadSaveWindow(CJWindow* parent, std::int32_t mode)
    : CJReplacingWindow(parent, mode == kSaveMode ? SaveGameTitle() : LoadGameTitle()), m_Mode(mode)
{
    // One window at a time: an older one is told to go before the pointer moves on to this one.
    if (g_pOpenWindow) g_pOpenWindow->Destroy();
    // Set this early because sorting, further down, finds the window's data through this pointer.
    g_pOpenWindow = this;
    g_bBuilding = true;
    g_bOpen = true;
    SetModal(true);
    // Paired with the Resume in the destructor.
    if (CGameBase* game = GetGame()) game->Pause(true);
    SetTransparentRecursive(false);

    ScanSavedGames();
    AddHeader();
    if (IsSaveMode()) AddNewSaveRow();
    AddSavedGamesList();

    m_pScreenShot = new CJButton(this, "");
    m_pScreenShot->SetFont(FindListedFont("Small Gold"));
    m_pScreenShot->SetSize(kShotWidth, kShotHeight);
    m_pScreenShot->SetEnabled(false);
    if (IsSaveMode()) {
        m_pScreenShot->SetPicture(&m_pRunningGameStats->m_ScreenShot, true, false);
        m_pScreenShot->SetDisabledPicture(&m_pRunningGameStats->m_ScreenShot);
    }
    AddChildAtBack(m_pScreenShot, 14, nullptr, kDefaultDistance, kDefaultDistance, 0);

    AddBottomButtons();

    // The current height minus the list's height is what the other parts need. With a window of
    // 480 and a list of 300, the least height is 480 - 300 + 195 = 375.
    SetMinimumSize(kMinimumWidth, GetHeight() - m_pSavedGames->GetHeight() + kMinimumHeightOverList);
    SetDefaultButton(IsSaveMode() ? m_pSaveButton : m_pLoadButton);
    SetCancelButton(m_pCancelButton);
    m_pHeader->SetSortColumn(kDateColumn);
    // Sorting moves the rows but not the statistics, which is why later lookups go by row id and
    // not by position.
    m_pSavedGames->SortAll();

    // No saved game is selected at first. In save mode the new-save row keeps its selection,
    // because NotifyParent clears it only for an index of 0 or more.
    m_pSavedGames->SelectIndex(-1, true);
    m_pSavedGames->SetEnabled(m_bFilesFound);
    if (IsSaveMode())
        BringChildToFront(m_pNewSaveRow);
    else
        BringChildToFront(m_bFilesFound ? static_cast<CJWindow*>(m_pSavedGames) : m_pCancelButton);

    RebuildStatisticsPanel();
    // Until now SetRect did no more than the base class, since the children that it resizes did
    // not all exist. From here on it lays them out.
    m_bLayoutReady = true;
    SetRect(GetRect());
    // Gives the buttons their enabled states before the window is first shown.
    Update(0.0f);
    g_bBuilding = false;
}

CLoadSaveWindow::~CLoadSaveWindow()
{
    // If a newer window has already taken over, the pointer and the open flag belong to it and
    // stay untouched.
    if (g_pOpenWindow == this) {
        g_pOpenWindow = nullptr;
        g_bOpen = false;
    }
    // The lists show the rows: they go before the rows do.
    if (m_pSavedGames) m_pSavedGames->Destroy();
    // Exists in save mode only.
    if (m_pNewSaveRow) m_pNewSaveRow->Destroy();
    if (CGameBase* game = GetGame()) game->Resume(true);
}

// Rows are made right after the statistics are read, which sets up the match between row ids and
// entries.
void CLoadSaveWindow::ScanSavedGames()
{
    m_Stats = ReadSavedGameStats(&m_bFilesFound);
    RebuildRows(!m_bFilesFound);
}

// Row i shows entry i, an order that GetRowStats relies on; call this after every change to the
// statistics.
void CLoadSaveWindow::RebuildRows(bool noFilesRow)
{
    m_Rows.UnloadAll();
    for (const auto& stats : m_Stats) m_Rows.AddItemString(stats->GetListText());
    // The tabs on both sides put the message in the middle column. The row has no statistics
    // behind it, so it can be neither loaded nor deleted.
    if (noFilesRow) m_Rows.AddItemString(CStr("\t").Append(NoFilesFound()).Append("\t"));
}

void CLoadSaveWindow::AddHeader()
{
    m_pHeader = new CJHeader(this);
    m_pHeader->SetWidth(kHeaderWidth);
    m_pHeader->AddColumn(LocationColumn().GetCString(), kColumnWidths[0], nullptr, 0, kSortByText, 0);
    m_pHeader->AddColumn(DescriptionColumn().GetCString(), kColumnWidths[1], nullptr, 0, kSortByText, 0);
    m_pHeader->AddColumn(DateColumn().GetCString(), kColumnWidths[2], nullptr, 0, kSortByText, 0);
    // The user cannot drag the last column.
    m_pHeader->SetResizable(2, false);
    m_pHeader->SetTotalWidth(kHeaderWidth);
    AddChildAtBack(m_pHeader, 1, nullptr, kDefaultDistance, kDefaultDistance, 0);
}

void CLoadSaveWindow::AddNewSaveRow()
{
    CKivLayerHolder* game = GetGameObject();
    // The window owns these substitute statistics; those of a real game belong to the game, and
    // m_pRunningGameStats only points at either.
    if (!game) m_pOwnStats = std::make_unique<CSaveGameStats>();  // nothing to save, but a row to show
    m_pRunningGameStats = game ? &game->GetSaveGameStats() : m_pOwnStats.get();
    // Filled before its list text and description are used below.
    m_pRunningGameStats->Fill();

    // The description column is left blank because the edit field lies over it; otherwise the old
    // text would show beneath.
    m_NewSaveRows.AddItemString(WithoutSecondColumn(m_pRunningGameStats->GetListText()));
    m_pNewSaveRow = new CJListBox(this, &m_NewSaveRows, nullptr, kListWidthUnits, 0);
    m_pNewSaveRow->SetVisibleRows(1);
    m_pNewSaveRow->SetWidth(m_pHeader->GetWidth());
    // Sharing the header gives both lists the same columns.
    m_pNewSaveRow->SetHeader(m_pHeader);
    AddChildAtBack(m_pNewSaveRow, 8, nullptr, kDefaultDistance, 0, 0);
    m_pNewSaveRow->SelectIndex(0, true);

    // The edit field is a child of the row, not of the window, so its position is counted from the
    // row's corner.
    m_pDescription = new CJTextEdit(m_pNewSaveRow, m_pRunningGameStats->GetDescriptionText().GetCString());
    m_pDescription->SetMaximumLength(kMaxDescriptionLength);
    m_pNewSaveRow->AddChildAtTop(m_pDescription, 0, nullptr, 0, 0, kPlaceNoGrow);
    PlaceDescriptionEdit();

    m_pSaveButton = new CJButton(this, SaveButton());
    m_pSaveButton->SetWidth(kSaveButtonWidth);
    AddChildAtBack(m_pSaveButton, 14, nullptr, kDefaultDistance, kDefaultDistance, 0);
}

void CLoadSaveWindow::PlaceDescriptionEdit()
{
    // Does nothing as long as there is no edit field, as in load mode.
    if (!m_pDescription) return;
    const std::int32_t left = m_pHeader->GetColumnWidth(0);
    // Covers exactly the second column: with the starting widths, from 130 to 130 + 190 = 320, one
    // row high.
    m_pDescription->SetRect({left, 0, left + m_pHeader->GetColumnWidth(1), m_pNewSaveRow->GetRowPitch()});
}

void CLoadSaveWindow::AddSavedGamesList()
{
    m_pSavedGames = new CJListBox(this, &m_Rows, nullptr, kListWidthUnits, 1);
    m_pSavedGames->SetSize(m_pHeader->GetWidth(), kListHeight);
    m_pSavedGames->SetHeader(m_pHeader);
    // Compares the entries behind the rows, so dates need not be sorted by the text shown.
    m_pSavedGames->SetCompareFunction(&CLoadSaveWindow::CompareRows);
    // The list goes under the new-save row in save mode and straight under the header otherwise.
    CJWindow* above = IsSaveMode() ? static_cast<CJWindow*>(m_pNewSaveRow) : m_pHeader;
    AddChildAtBack(m_pSavedGames, 7, above, kDefaultDistance, kDefaultDistance, 0);
}

void CLoadSaveWindow::AddBottomButtons()
{
    // Made in save mode as well, because the next two buttons are placed one after the other from
    // it; it is removed again once they stand.
    m_pLoadButton = new CJButton(this, LoadButton());
    m_pDeleteButton = new CJButton(this, DeleteButton());
    m_pCancelButton = new CJButton(this, CancelButton());
    AddChildAtBack(m_pLoadButton, 7, m_pSavedGames, kDefaultDistance, kDefaultDistance, 0);
    AddChildAtBack(m_pDeleteButton, 14, nullptr, kDefaultDistance, kDefaultDistance, 0);
    AddChildAtBack(m_pCancelButton, 14, nullptr, kDefaultDistance, kDefaultDistance, 0);
    PlaceBottomButtons();
    if (IsSaveMode()) {
        m_pLoadButton->Destroy();
        // Set to null because the later code takes a null pointer as "no load button".
        m_pLoadButton = nullptr;
    }
}

// Spreads three places evenly with about half a button free at each end. For a width of 716,
// margin 10 and spacing 8, w is (716 - 52) / 4 = 166 and the buttons start at 101, 275 and 449.
// The last ends at 615, which leaves 101 on the right as on the left.
void CLoadSaveWindow::PlaceBottomButtons()
{
    const std::int32_t margin = GetMargin(), spacing = GetSpacing();
    const std::int32_t w = (GetWidth() - 2 * (margin + 2 * spacing)) / 4;
    CJButton* const buttons[] = {m_pLoadButton, m_pDeleteButton, m_pCancelButton};
    for (std::int32_t i = 0; i < 3; ++i) {
        // The index still counts a missing load button, so Delete and Cancel stand in the same
        // places in both modes.
        if (!buttons[i]) continue;
        buttons[i]->SetWidth(w);
        buttons[i]->SetX((2 * i + 1) * w / 2 + margin + (i + 1) * spacing);
    }
}

// A plain function pointer carries no window, so the open window is looked up here. The texts are
// ignored in favour of the statistics behind the two ids.
int CLoadSaveWindow::CompareRows(std::uint32_t column, const CStr&, const CStr&, CJListSource*, std::int32_t idA,
                                 std::int32_t idB)
{
    const CLoadSaveWindow* window = g_pOpenWindow;
    const CSaveGameStats*  a = window ? window->GetRowStats(idA) : nullptr;
    const CSaveGameStats*  b = window ? window->GetRowStats(idB) : nullptr;
    // A row without statistics, such as "No Files Found", counts as equal to any other.
    if (!a || !b) return 0;
    return a->Compare(*b, static_cast<int>(column));
}

const CSaveGameStats* CLoadSaveWindow::GetRowStats(std::int32_t row) const
{
    // The sign is tested before the cast, since -1 would turn into a huge index. Null means that
    // no saved game belongs to the row.
    return row >= 0 && static_cast<std::size_t>(row) < m_Stats.size() ? m_Stats[static_cast<std::size_t>(row)].get()
                                                                      : nullptr;
}

// Turns a position on screen into a row id. After sorting, position 0 may well have id 4; a
// position past the end gives -1, which GetRowStats answers with null.
std::int32_t CLoadSaveWindow::GetRowAt(std::uint32_t position) const
{
    return position < m_pSavedGames->GetItemCount() ? m_pSavedGames->GetItem(position).id : -1;
}

void CLoadSaveWindow::Update(float elapsed)
{
    // While the user is typing a description, the new-save row has to be the selected one. Each
    // selection is changed only if it is wrong, so that typing doesn't set off a rebuild on every
    // update.
    if (m_pDescription && m_pDescription->IsActive() && m_pNewSaveRow->IsActive()) {
        if (m_pNewSaveRow->GetSelectedIndex() != 0) m_pNewSaveRow->SelectIndex(0, true);
        if (m_pSavedGames->GetSelectedIndex() >= 0) m_pSavedGames->SelectIndex(-1, true);
    }
    // Asks for statistics, not just for a selection, so the "No Files Found" row enables nothing.
    const bool savedGameSelected = GetRowStats(m_pSavedGames->GetSelectedId()) != nullptr;
    if (m_pSaveButton) m_pSaveButton->SetEnabled(m_pNewSaveRow->GetSelectedIndex() == 0);
    if (m_pLoadButton) m_pLoadButton->SetEnabled(savedGameSelected);
    m_pDeleteButton->SetEnabled(savedGameSelected);
    CJReplacingWindow::Update(elapsed);
}

// Messages handled with a return do not reach the base class; selection changes and unknown
// senders do.
void CLoadSaveWindow::NotifyParent(CJWindow* sender, std::int32_t code)
{
    // The check on `sender` matters for the comparisons below: the save button, the load button
    // and the confirmation can be null, and a null sender would match them.
    if (code == kNotifyClicked && sender) {
        if (sender == m_pSaveButton) return Save();
        // In load mode, a click message from the list loads just as the button does; in save mode
        // the next line swallows it.
        if (sender == m_pLoadButton || (sender == m_pSavedGames && !IsSaveMode())) return LoadSelected();
        if (sender == m_pSavedGames) return;
        if (sender == m_pDeleteButton) return AskToDeleteSelected();
        // This is the answer to AskToDeleteSelected; deletion happens only here.
        if (sender == m_confirmation.Get()) return DeleteSelected();
        if (sender == m_pCancelButton) return RequestClose();
    }
    if (code == kNotifyChanged && sender) {
        // Dragging a column edge moves the description column, so the edit field has to follow.
        if (sender == m_pHeader && IsSaveMode()) return PlaceDescriptionEdit();
        if (sender == m_pSavedGames) {
            // Selecting in one list clears the other. The test for 0 or more ignores the message
            // that such clearing may cause; without it the two lists would clear each other and
            // leave nothing selected.
            if (m_pNewSaveRow && m_pSavedGames->GetSelectedIndex() >= 0) m_pNewSaveRow->SelectIndex(-1, true);
            RebuildStatisticsPanel();
        } else if (sender == m_pNewSaveRow) {
            if (m_pNewSaveRow->GetSelectedIndex() >= 0) m_pSavedGames->SelectIndex(-1, true);
            RebuildStatisticsPanel();
        }
    }
    CJReplacingWindow::NotifyParent(sender, code);
}

// Takes what it needs from the window first, then closes it, and saves last.
void CLoadSaveWindow::Save()
{
    // The typed description goes in before the file name is made, so the statistics are complete
    // by then.
    m_pRunningGameStats->SetDescription(m_pDescription->GetCaption());
    m_pRunningGameStats->MakeSaveFileName();
    // A copy, because the path is used after RequestClose, when the window's own statistics may no
    // longer be there.
    const CStr path = m_pRunningGameStats->m_SaveGameFileName;
    // The window that was replaced is given up, so closing does not bring the menu back over the
    // running game.
    DiscardReplaced();
    ShowHud();
    RequestClose();
    // Uses only the local path and a free function, no member. Without a game the window has
    // closed and nothing is written.
    if (CKivLayerHolder* game = GetGameObject()) game->SaveGame(path.GetCString());
}

void CLoadSaveWindow::LoadSelected()
{
    const CSaveGameStats* stats = GetRowStats(m_pSavedGames->GetSelectedId());
    if (!stats) return;
    // Copied because the statistics belong to this window, which is closed before the load.
    const CStr path = stats->m_SaveGameFileName;
    // The opener (the main menu, the game-over window) is back before the load, so a load that
    // fails leaves it under the error box; a load that succeeds closes it.
    CWindowRef<CJWindow> opener;
    // Has to be noted before GiveBackReplaced, after which this window no longer holds the opener.
    // It is asked for again through the reference because the load may have destroyed it.
    opener.Set(GetReplaced());
    GiveBackReplaced();
    RequestClose();
    CKivLayerHolder* game = GetGameObject();
    // On failure, return here: the opener is already back in place and the HUD is left alone.
    if (!game || !game->LoadGame(path.GetCString())) return;
    ShowHud();
    if (CJWindow* window = opener.Get()) {
        // Whatever the opener had itself replaced is given up first, so that destroying the opener
        // doesn't bring that back.
        window->DiscardReplaced();
        window->Destroy();
    }
}

// Only opens the question. The answer comes back through NotifyParent, so the saved game stays
// selected in the meantime.
void CLoadSaveWindow::AskToDeleteSelected()
{
    // Does nothing without a saved game or while a question is already open.
    if (!GetRowStats(m_pSavedGames->GetSelectedId()) || m_confirmation.Get()) return;
    auto* confirmation = new CJConfirmWindow(GetParent(), this, ConfirmationTitle().GetCString(),
                                             ConfirmDelete().GetCString(), DeleteGameButton().GetCString(),
                                             CancelButton().GetCString());
    confirmation->SetModal(true);
    m_confirmation.Set(confirmation);
    // Placed in this window's parent, on top, so it is a neighbour of this window and not confined
    // to it.
    GetParent()->AddChildAtTop(confirmation, 6, nullptr, kDefaultDistance, kDefaultDistance, 0);
}

void CLoadSaveWindow::DeleteSelected()
{
    // Read again when the answer comes; if no saved game is selected by then, nothing is deleted.
    const std::int32_t row = m_pSavedGames->GetSelectedId();
    const CSaveGameStats* stats = GetRowStats(row);
    if (!stats) return;
    if (DeletePath(stats->m_SaveGameFileName.GetCString(), 0)) {
        // `row` is a valid index because GetRowStats found an entry for it. `stats` points to
        // freed memory from here on and is not used again.
        m_Stats.erase(m_Stats.begin() + row);
        // Later entries have moved down by one, so the ids have to be made anew: of entries 0, 1
        // and 2, removing 1 makes the old 2 the new 1.
        RebuildRows(m_Stats.empty());
        // The list reads the new rows first and is sorted afterwards, since rebuilding puts them
        // back in entry order.
        m_pSavedGames->Reload();
        m_pSavedGames->SortAll();
    } else {
        ShowMessageBox(ErrorTitle().GetCString(), DeleteFailed().GetCString());
    }
    // After a failure too the selection is cleared, so another attempt starts with choosing a game
    // again.
    m_pSavedGames->SelectIndex(-1, true);
    m_pSavedGames->SetEnabled(!m_Stats.empty());
    // The button was showing the frame of the entry just deleted, so the picture is taken off.
    m_pScreenShot->SetPicture(nullptr, true, false);
    m_pScreenShot->SetDisabledPicture(nullptr);
    RebuildStatisticsPanel();
}

// The new-save row goes first; otherwise the selected saved game is shown, or null if there is
// none.
const CSaveGameStats* CLoadSaveWindow::GetShownStats() const
{
    if (m_pNewSaveRow && m_pNewSaveRow->GetSelectedIndex() == 0) return m_pRunningGameStats;
    return GetRowStats(m_pSavedGames->GetSelectedId());
}

// Builds the panel from scratch for the current selection. It needs the list and the screenshot
// button, whose sizes and places it uses.
void CLoadSaveWindow::RebuildStatisticsPanel()
{
    const CSaveGameStats* stats = GetShownStats();
    CFrame* shot = stats ? const_cast<CFrame*>(&stats->m_ScreenShot) : nullptr;
    m_pScreenShot->SetPicture(shot, true, false);
    m_pScreenShot->SetDisabledPicture(shot);

    // The old panel takes its labels with it, so nothing has to be updated one by one.
    if (m_pStatisticsPanel) m_pStatisticsPanel->Destroy();
    m_pStatisticsPanel = new CJWindow(this, "");
    // Screenshot, spacing and panel together are as high as the list.
    m_pStatisticsPanel->SetSize(kShotWidth, m_pSavedGames->GetHeight() - GetSpacing() - kShotHeight);
    m_pStatisticsPanel->SetScrollable(true);
    // Once laid out, the window keeps its size: the panel fits into the room it had.
    AddChildAtBack(m_pStatisticsPanel, 7, m_pScreenShot, kDefaultDistance, kDefaultDistance,
                   m_bLayoutReady ? kPlaceNoGrow : 0);
    // Without statistics the panel stays empty, but it exists, because SetRect moves it without a
    // check.
    if (!stats) return;

    const std::int32_t margin = GetMargin(), step = GetSpacing() / 3;
    const std::int32_t textWidth = kShotWidth - 2 * margin - step;
    // The text width is split 45 to 55 between label and value: 200 pixels give 90 and 110.
    const auto labelWidth = static_cast<std::int32_t>(0.45 * textWidth);
    const auto valueWidth = static_cast<std::int32_t>(0.55 * textWidth);
    CStr elapsed;
    elapsed.FormatDuration(stats->m_fElapsedTime);
    CStr health;
    health.AppendNumber(static_cast<int>(WholePercent(stats->m_fPlayerHealth)));
    health.Append(PercentUnit());
    // Labels are held by reference, which works because the captions are statics; the values are
    // copies.
    const struct {
        const CStr& label;
        CStr        value;
        const char* font;
    } rows[] = {
        {MapDescriptionLabel(), stats->m_MapDescription, "Small Gold"},
        {ElapsedTimeLabel(), elapsed, "Small Gold"},
        {PlayerHealthLabel(), health, HealthFontName(stats->m_fPlayerHealth)},
    };
    std::int32_t y = margin;
    for (const auto& row : rows) {
        auto* label = new CJStaticText(m_pStatisticsPanel, row.label);
        label->SetFont(FindListedFont("Small Blue"));
        label->SetWrapWidth(labelWidth);
        label->SetAutoSize(true);
        label->SetCaption(row.label.GetCString());
        m_pStatisticsPanel->AddChildAtBack(label, 0, nullptr, 0, 0, kPlaceNoGrow);
        label->MoveTo(margin, y);
        auto* value = new CJStaticText(m_pStatisticsPanel, row.value);
        value->SetFont(FindListedFont(row.font));
        value->SetWrapWidth(valueWidth);
        value->SetCaption(row.value.GetCString());
        m_pStatisticsPanel->AddChildAtBack(value, 0, nullptr, 0, 0, kPlaceNoGrow);
        // The value's first line stands level with the label's last line.
        const std::int32_t lineHeight = value->GetHeight() > 0 ? std::min(value->GetHeight(), label->GetHeight()) : 0;
        value->MoveTo(margin + step + labelWidth, y + std::max(0, label->GetHeight() - lineHeight));
        // The next row starts below the taller of the two, so wrapped text doesn't run into it.
        y = std::max(label->GetRect().bottom, value->GetRect().bottom) + step + 1;
    }
    // `y` is the height of all rows, so the panel can scroll when they need more than it has.
    m_pStatisticsPanel->SetVirtualSize(kShotWidth, y);
}

// Passes a change of size on to the children by difference, so each keeps its distance from the
// edge it belongs to.
void CLoadSaveWindow::SetRect(const RECT& rect)
{
    const RECT before = GetRect();
    CJReplacingWindow::SetRect(rect);
    if (!m_bLayoutReady) return;
    // Measured after the base call, from the size the window really got, which may differ from the
    // one asked for.
    const std::int32_t dw = GetWidth() - (before.right - before.left);
    const std::int32_t dh = GetHeight() - (before.bottom - before.top);
    // A mere move ends here.
    if (dw == 0 && dh == 0) return;
    // The total is set while GetWidth still gives the old width; in the other order dw would be
    // counted twice.
    m_pHeader->SetTotalWidth(m_pHeader->GetWidth() + dw);
    m_pHeader->SetWidth(m_pHeader->GetWidth() + dw);
    if (m_pNewSaveRow) {
        m_pNewSaveRow->SetWidth(m_pNewSaveRow->GetWidth() + dw);
        // The columns may have changed along with the header, so the edit field is placed anew.
        PlaceDescriptionEdit();
    }
    // The list takes up the whole change, in width and height.
    m_pSavedGames->SetSize(m_pSavedGames->GetWidth() + dw, m_pSavedGames->GetHeight() + dh);
    // These stand to the right of the list and only shift sideways; in load mode there is no save
    // button.
    for (CJWindow* right : {static_cast<CJWindow*>(m_pSaveButton), static_cast<CJWindow*>(m_pScreenShot)})
        if (right) right->SetX(right->GetRect().left + dw);
    // The panel shifts with the screenshot above it and grows only in height, like the list beside
    // it.
    m_pStatisticsPanel->MoveTo(m_pStatisticsPanel->GetRect().left + dw, m_pStatisticsPanel->GetRect().top);
    m_pStatisticsPanel->SetHeight(m_pStatisticsPanel->GetHeight() + dh);
    for (CJButton* button : {m_pLoadButton, m_pDeleteButton, m_pCancelButton})
        if (button) button->SetY(button->GetRect().top + dh);
    // The loop above moved the buttons vertically; their widths and horizontal places follow from
    // the new window width.
    PlaceBottomButtons();
    // A new height changes the room for the panel, so its contents are laid out again; a change in
    // width alone only shifts it.
    if (dh != 0) RebuildStatisticsPanel();
}
