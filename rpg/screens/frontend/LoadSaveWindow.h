#pragma once
// CLoadSaveWindow: the one window that saves the running game and loads or deletes saved games.
// It lists every readable "*.sav" of "SaveGames/" with its map, description and date (newest
// first until the player sorts by another column), shows the selected game's screen shot and
// statistics, and in save mode offers a row for the new save with an editable description. It
// never reads or writes a saved game itself: it reads each file's statistics at the head of the
// file and asks the game object to save and to load. A load that fails gives the window's
// opener back under the game's error box; one that succeeds closes the opener too.
//
// At most one exists: opening another closes the older one first. While it is open the game
// holds one pause that network games ignore. Saves never overwrite a file: each gets a name no
// file has yet. Files reach the window only through the folder listing and open through the
// game's file system, which follows no link out of the data folder.
//
// Bad input: a file whose statistics cannot be read is left out; when the folder holds files
// but none reads, the list is empty yet enabled. Main thread only.

#include "rpg/core/text/StringList.h"
#include "rpg/windows/frames/ReplacingWindow.h"

#include <cstdint>
#include <memory>
#include <vector>

class CJButton;
class CJHeader;
class CJListBox;
class CJListSource;
class CJTextEdit;
class CSaveGameStats;

class CLoadSaveWindow : public CJReplacingWindow {
public:
    enum EMode : std::int32_t { kSaveMode = 0, kLoadMode = 1 };

    // parent: the themed container the caller adds the window to.
    CLoadSaveWindow(CJWindow* parent, std::int32_t mode);
    ~CLoadSaveWindow() override;

    void Update(float elapsed) override;
    void NotifyParent(CJWindow* sender, std::int32_t code) override;
    void SetRect(const RECT& rect) override;

    // The saved-games list's order: the two rows' statistics by the header's column.
    static int CompareRows(std::uint32_t column, const CStr& a, const CStr& b, CJListSource* source, std::int32_t idA,
                           std::int32_t idB);

    std::int32_t GetMode() const { return m_Mode; }
    bool       IsSaveMode() const { return m_Mode == kSaveMode; }
    CJListBox* GetSavedGamesList() const { return m_pSavedGames; }
    CJListBox* GetNewSaveRow() const { return m_pNewSaveRow; }
    CJTextEdit* GetDescriptionEdit() const { return m_pDescription; }
    CJButton*  GetSaveButton() const { return m_pSaveButton; }
    CJButton*  GetLoadButton() const { return m_pLoadButton; }
    CJButton*  GetDeleteButton() const { return m_pDeleteButton; }
    CJButton*  GetCancelButton() const { return m_pCancelButton; }
    CJButton*  GetScreenShotButton() const { return m_pScreenShot; }
    CJWindow*  GetStatisticsPanel() const { return m_pStatisticsPanel; }
    // The listed row's text and its statistics (null for the "No Files Found" row).
    const CStringList& GetRows() const { return m_Rows; }
    const CSaveGameStats* GetRowStats(std::int32_t row) const;
    // The listed row at a display position, from the top.
    std::int32_t GetRowAt(std::uint32_t position) const;

private:
    // Reads the statistics of every readable save into m_Stats and rebuilds the rows.
    void ScanSavedGames();
    // One row per statistics object; noFilesRow: the "No Files Found" row when there are none.
    void RebuildRows(bool noFilesRow);
    void AddHeader();
    void AddNewSaveRow();
    void AddSavedGamesList();
    void AddBottomButtons();
    // Puts the description edit over the "Description" column of the new-save row.
    void PlaceDescriptionEdit();
    void PlaceBottomButtons();
    void RebuildStatisticsPanel();
    // The statistics the panel shows: the running game's while the new-save row is selected.
    const CSaveGameStats* GetShownStats() const;

    void Save();
    void LoadSelected();
    void AskToDeleteSelected();
    void DeleteSelected();

    std::int32_t m_Mode;
    CJHeader*    m_pHeader = nullptr;           // children, owned by the window tree
    CJListBox*   m_pNewSaveRow = nullptr;       // save mode only
    CJTextEdit*  m_pDescription = nullptr;      // save mode only, a child of the new-save row
    CJButton*    m_pSaveButton = nullptr;       // save mode only
    CJListBox*   m_pSavedGames = nullptr;
    CJButton*    m_pScreenShot = nullptr;
    CJWindow*    m_pStatisticsPanel = nullptr;
    CJButton*    m_pLoadButton = nullptr;       // load mode only
    CJButton*    m_pDeleteButton = nullptr;
    CJButton*    m_pCancelButton = nullptr;
    CWindowRef<CJWindow> m_confirmation;        // the open delete question, if any

    CStringList                                  m_Rows;
    std::vector<std::unique_ptr<CSaveGameStats>> m_Stats;  // in m_Rows' order
    CStringList                                  m_NewSaveRows;
    CSaveGameStats*                              m_pRunningGameStats = nullptr;  // the session's, else m_pOwnStats
    std::unique_ptr<CSaveGameStats>              m_pOwnStats;  // without a game object only
    bool                                         m_bFilesFound = false;  // the folder held "*.sav" files
    bool                                         m_bLayoutReady = false;
};

// True while a load and save window exists.
bool IsLoadSaveWindowOpen();
// True while a load and save window is being built: no other may be opened meanwhile.
bool IsLoadSaveWindowBeingBuilt();
// The open load and save window, or null.
CLoadSaveWindow* GetOpenLoadSaveWindow();
