#pragma once
// CJFileOpenDialog: a replacing window for choosing one file. It lists the files that match a
// path pattern ("Levels/*.kiv"), loose ones and those inside mounted archives alike, sorted by
// name without regard to case, with " &Open " and "&Cancel" below the list. Enter opens the
// selected file, Escape cancels; a double click on a file opens it. When nothing matches, the
// list is replaced by "No Files Found" and Open is disabled. A derived dialog says what happens
// with the choice and may put its own controls above the list. Main thread only.

#include "rpg/core/files/lists/FileList.h"
#include "rpg/windows/dialogs/TreeListSource.h"
#include "rpg/windows/frames/ReplacingWindow.h"

#include <memory>

class CJButton;
class CJListBox;

class CJFileOpenDialog : public CJReplacingWindow {
public:
    using CJReplacingWindow::CJReplacingWindow;
    ~CJFileOpenDialog() override;

    void NotifyParent(CJWindow* sender, std::int32_t code) override;

    // Builds the contents; tree: folders of the names become branches of the list.
    virtual void      ShowFiles(bool tree, const char* pattern, UINT scanFlags);
    // The chosen name, or null for a cancel; the derived dialog acts and closes itself.
    virtual void      OnFileChosen(const char* name) = 0;
    // Adds the derived dialog's own controls; answers the window the list goes below, or null.
    virtual CJWindow* AddHeaderControls() { return nullptr; }

    CJListBox* GetList() const { return m_pList; }
    CJButton*  GetOpenButton() const { return m_pOpenButton; }
    CJButton*  GetCancelButton() const { return m_pCancelButton; }

private:
    void ChooseSelected();

    CJListBox*                       m_pList = nullptr;          // owned: a child; null when nothing was found
    CJButton*                        m_pOpenButton = nullptr;    // owned: a child
    CJButton*                        m_pCancelButton = nullptr;  // owned: a child
    std::unique_ptr<CFileList>       m_pFiles;
    std::unique_ptr<CTreeListSource> m_pTreeSource;
};
