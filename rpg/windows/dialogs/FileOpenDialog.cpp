/*
 * Builds a file dialog from a path pattern and turns its clicks into calls of OnFileChosen.
 * ShowFiles splits the pattern, scans for files and places a list box or a notice, then the
 * buttons. The list reads its rows from m_pFiles, or from a tree source over that object's name
 * tree, so both must outlive it. The id of the selected row serves as an index into the file list.
 */
#include "rpg/windows/dialogs/FileOpenDialog.h"

#include "rpg/core/files/lists/FileSearch.h"
#include "rpg/windows/controls/Button.h"
#include "rpg/windows/controls/StaticText.h"
#include "rpg/windows/lists/ListBox.h"

#include <cstring>

namespace {

constexpr std::uint32_t kListWidthUnits = 999999;
constexpr std::int32_t  kSortByText     = 1;
constexpr std::uint32_t kVisibleRows    = 10;
constexpr std::int32_t  kButtonGapUnits = 6;

// "Folder/*.ext" -> folder "Folder/" and extension "ext"; without a "*." any extension matches.
void SplitPattern(const char* pattern, CStr& folder, CStr& extension)
{
    const char* slash = std::strrchr(pattern, '/');
    const char* name  = slash ? slash + 1 : pattern;
    folder.AssignChars(pattern, static_cast<int>(name - pattern));
    const char* dot = std::strrchr(name, '.');
    extension = dot ? dot + 1 : "";
    if (std::strcmp(extension.GetCString(), "*") == 0) extension.Empty();
}

} // namespace

// Members are destroyed before the base class part, so a list left to the base class would outlive
// its sources.
CJFileOpenDialog::~CJFileOpenDialog()
{
    // The list shows the file list's names: it goes first.
    if (m_pList) m_pList->Destroy();
}

void CJFileOpenDialog::ShowFiles(bool tree, const char* pattern, UINT scanFlags)
{
    // The header controls come first because the list is placed below the window returned here.
    CJWindow* header = AddHeaderControls();

    CStr folder, extension;
    SplitPattern(pattern ? pattern : "", folder, extension);
    CFileSearchSpec spec;
    spec.SetFolderAndExtension(folder.GetCString(), extension.GetCString());
    m_pFiles = std::make_unique<CFileList>();
    const bool found = m_pFiles->Scan(spec, CFileList::kScanOrder, nullptr, scanFlags) > 0;

    if (found) {
        // Without a name tree the dialog falls back to the flat list, even when a tree was asked
        // for.
        if (tree && m_pFiles->GetNameTree()) {
            m_pTreeSource = std::make_unique<CTreeListSource>(*m_pFiles->GetNameTree());
            m_pList = new CJListBox(this, m_pTreeSource.get(), nullptr, kListWidthUnits, kSortByText);
        } else {
            m_pList = new CJListBox(this, m_pFiles.get(), nullptr, kListWidthUnits, kSortByText);
        }
        m_pList->SetVisibleRows(kVisibleRows);
        if (header)
            AddChildAtBack(m_pList, 7, header, kDefaultDistance, kDefaultDistance, 0);
        else
            AddChildAtBack(m_pList, 1, nullptr, kDefaultDistance, kDefaultDistance, 0);
    } else {
        AddChildAtBack(new CJStaticText(this, "No Files Found"), 1, nullptr, kDefaultDistance, kDefaultDistance, 0);
    }

    m_pOpenButton = new CJButton(this, " &Open ");
    AddChildAtBack(m_pOpenButton, 12, nullptr, kButtonGapUnits, kDefaultDistance, 0);
    // Moves the button so that its centre lies two font units right of where its left edge was
    // placed: with left 40, unit 2 and width 30 the new left is 40 + 4 - 15 = 29 and the centre
    // 44.
    m_pOpenButton->SetX(m_pOpenButton->GetRect().left + 2 * GetFontUnit() - m_pOpenButton->GetWidth() / 2);
    m_pOpenButton->SetEnabled(found);
    m_pCancelButton = new CJButton(this, "&Cancel");
    AddChildAtBack(m_pCancelButton, 14, nullptr, kDefaultDistance, kDefaultDistance, 0);

    SetDefaultButton(m_pOpenButton);
    SetCancelButton(m_pCancelButton);
    if (m_pList) BringChildToFront(m_pList);
}

void CJFileOpenDialog::ChooseSelected()
{
    if (!m_pList || !m_pFiles) return;
    // The cast turns a negative id into a very large number, so the one comparison below refuses
    // it as well as an id past the end.
    const auto id = static_cast<std::uint32_t>(m_pList->GetSelectedId());
    if (id < m_pFiles->GetCount()) OnFileChosen(m_pFiles->GetName(id));
}

void CJFileOpenDialog::NotifyParent(CJWindow* sender, std::int32_t code)
{
    // The sender is tested for null first because m_pList is null when nothing was found, and a
    // null sender would match it.
    if (code == kNotifyClicked && sender && (sender == m_pOpenButton || sender == m_pList)) {
        ChooseSelected();
        return;
    }
    if (code == kNotifyClicked && sender && sender == m_pCancelButton) {
        OnFileChosen(nullptr);
        return;
    }
    CJReplacingWindow::NotifyParent(sender, code);
}
