/*
 * Lets the player save the character to a file under a chosen name, either directly or by way of
 * the server. Without a remote server, Export saves the profile of player 0 on the spot. A network
 * client instead sends a request and remembers the target path; the server saves its profile to a
 * temporary file, sends the content back and deletes the file, and the client writes the bytes to
 * the remembered path. That path is a global and not a member, because the window closes before
 * the answer arrives.
 */
#include "rpg/screens/character/CharacterExportWindow.h"

#include "rpg/content/profile/AICharacterProfile.h"
#include "rpg/core/files/devices/FileOpenFlags.h"
#include "rpg/core/files/devices/VirtualFileSystem.h"
#include "rpg/core/text/LocalizedCaption.h"
#include "rpg/screens/creation/CharacterFile.h"
#include "rpg/session/net/connections/GameSessionCallbacks.h"
#include "rpg/session/net/messages/MessageBlock.h"
#include "rpg/session/net/messages/RemoteCall.h"
#include "rpg/windows/controls/Button.h"
#include "rpg/windows/controls/ClickHandler.h"
#include "rpg/windows/controls/StaticText.h"
#include "rpg/windows/controls/TextEdit.h"
#include "rpg/windows/controls/ThemedWindow.h"
#include "rpg/windows/frames/MessageBox.h"
#include "rpg/windows/lists/ListBox.h"
#include "rpg/world/holder/LayerHolder.h"

#include <string>

namespace {

// Each reader ties a message name to the static function that handles it. The same objects also
// start the messages: s_ExportRequest towards the server, s_ExportResults towards one client.
const CFunctionBlockReader s_ExportRequest("CCharacterExportWindow::Server_HandleExportRequestFromClient",
                                           &CCharacterExportWindow::Server_HandleExportRequestFromClient);
const CFunctionBlockReader s_ExportResults("CCharacterExportWindow::Client_HandleExportResultsFromServer",
                                           &CCharacterExportWindow::Client_HandleExportResultsFromServer);

const CLocalizedCaption s_Title("Export Character");
const CLocalizedCaption s_FileName("File Name:");
const CLocalizedCaption s_Export("Export");
const CLocalizedCaption s_Cancel("Cancel");
const CLocalizedCaption s_ErrorTitle("Export Error");
const CLocalizedCaption s_EmptyName("You must enter a file name to export a character.");
const CLocalizedCaption s_WriteFailed("Could not export file.  Disk error or invalid file name.");

// Slashes and the colon are among these, so typed text stays a plain file name inside the
// character folder.
constexpr const char* kRefusedCharacters = "/\\:;*?\"><|";
constexpr const char* kPrimaryTheme = "QURN Primary Skin Theme";
constexpr UINT        kWriteFlags = kOpenMakeFolders | kOpenClearReadOnly;
constexpr std::int32_t kListWidth = 280;
constexpr std::uint32_t kListRows = 10;

// The path the server's answer goes to; empty while no answer is awaited.
CStr g_PendingExportPath;

// True only while a session exists and this side is not its server. A host and a game without a
// session therefore save directly.
bool IsNetworkClient()
{
    const CGameSessionCallbacks* callbacks = CGameSessionCallbacks::GetCurrent();
    return callbacks && callbacks->GetSession() && !callbacks->IsServer();
}

// Null and all-blank text give an empty string, and blanks inside the name stay. For "  Bob " the
// first kept character is at 2 and the last at 4, so 4 - 2 + 1 = 3 characters are returned.
std::string Trimmed(const char* text)
{
    std::string name(text ? text : "");
    const char* blanks = " \t\r\n";
    const std::size_t first = name.find_first_not_of(blanks);
    if (first == std::string::npos) return std::string();
    return name.substr(first, name.find_last_not_of(blanks) - first + 1);
}

}  // namespace

CCharacterExportWindow::CCharacterExportWindow(CJWindow* parent) : CJReplacingWindow(parent, s_Title.GetCString())
{
    SetModal(true);
    SetMovable(false);
    // Filled before the list box is made, which is given the address of m_Names.
    ListCharacterFiles(m_Names);
    m_pList = new CJListBox(this, &m_Names, nullptr, 0, 0);
    m_pList->SetVisibleRows(kListRows);
    m_pList->SetWidth(kListWidth);
    AddChildAtBack(m_pList, 1, nullptr, kDefaultDistance, kDefaultDistance, 0);
    auto* label = new CJStaticText(this, s_FileName.GetCString());
    AddChildAtBack(label, 8, nullptr, 0, kDefaultDistance, 0);
    m_pName = new CJTextEdit(this, "");
    m_pName->SetForbiddenCharacters(kRefusedCharacters);
    m_pName->SetMaximumLength(kMaximumNameLength);
    AddChildAtBack(m_pName, 14, nullptr, kDefaultDistance, 0, 0);
    // Stretches the field so that its right edge meets the list's, which needs both to be placed
    // already. With the list ending at 290 and the field starting at 90 it becomes 200 wide.
    m_pName->SetWidth(m_pList->GetRect().right - m_pName->GetRect().left);
    m_pExport = new CJButton(this, s_Export.GetCString());
    m_pExport->SetClickHandler(new CJMemberClickHandler<CCharacterExportWindow>(*this, &CCharacterExportWindow::Export));
    AddChildAtBack(m_pExport, 8, nullptr, 0, kDefaultDistance, 0);
    m_pCancel = new CJButton(this, s_Cancel.GetCString());
    m_pCancel->SetClickHandler(new CJMemberClickHandler<CJWindow>(*this, &CJWindow::RequestClose));
    AddChildAtBack(m_pCancel, 0, nullptr, 0, 0, 0);
    ArrangeChildren(m_pExport, m_pCancel, 0, true, true, kDefaultSpacing);
    SetDefaultButton(m_pExport);
    SetCancelButton(m_pCancel);
}

// Code 1 from the list copies the selected name into the field, and code 0 exports. Export reads
// the field, not the list. Everything else goes to the base class.
void CCharacterExportWindow::NotifyParent(CJWindow* sender, std::int32_t code)
{
    if (sender == m_pList && code == 1) {
        CStr selected;
        m_pList->GetSelectedText(selected);
        m_pName->SetCaption(selected.GetCString());
        return;
    }
    if (sender == m_pList && code == 0) {
        Export();
        return;
    }
    CJReplacingWindow::NotifyParent(sender, code);
}

void CCharacterExportWindow::ShowError(const char* text)
{
    auto* box = new CJMessageBox(this, s_ErrorTitle, text, this, nullptr, nullptr);
    box->SetModal(true);
}

void CCharacterExportWindow::Export()
{
    // A name made only of blanks is treated like an empty one.
    const std::string name = Trimmed(m_pName->GetCaptionText());
    if (name.empty()) {
        ShowError(s_EmptyName.GetCString());
        return;
    }
    const CStr path = MakeCharacterFilePath(name.c_str());
    if (IsNetworkClient()) {
        // The character lives on the server, which sends its copy. An empty file proves that a
        // new name can be written; a file already there is left until the copy replaces it.
        if (!FileExists(path.GetCString(), 0)) {
            if (!ReplaceWholeFile(path.GetCString(), "", 0, kWriteFlags)) {
                ShowError(s_WriteFailed.GetCString());
                return;
            }
            // Removes the trial file again, so no empty character file is left if the server never
            // answers.
            DeletePath(path.GetCString(), 0);
        }
        RequestClose();
        // The path is remembered only if the request could be started; otherwise no answer is
        // awaited.
        if (s_ExportRequest.BeginBlockToServer()) g_PendingExportPath = path;
        return;
    }
    // On failure the window stays open behind the error, so another name can be tried.
    CAICharacterProfile* profile = CAICharacterProfile::GetPlayerProfile(0);
    if (!profile || !SaveCharacterFile(*profile, path.GetCString())) {
        ShowError(s_WriteFailed.GetCString());
        return;
    }
    RequestClose();
}

const CStr& CCharacterExportWindow::GetPendingExportPath() { return g_PendingExportPath; }

// The request carries no data that is read here. The player is taken from the session's current
// sender, so a client gets the profile of its own player number. When a check fails, no answer is
// sent.
void CCharacterExportWindow::Server_HandleExportRequestFromClient(CMessageBlock&)
{
    const CGameSessionCallbacks* callbacks = CGameSessionCallbacks::GetCurrent();
    if (!callbacks) return;
    const std::uint32_t  sender = callbacks->GetCurrentSender();
    CAICharacterProfile* profile = CAICharacterProfile::GetPlayerProfile(sender);
    if (!profile || !CLayerHolder::GetPlayerCharacter(sender)) return;
    // A name of its own for each request, so that no player's character file is overwritten.
    CStr temporary;
    MakeUniqueFileName(temporary, (std::string(kCharacterFolder) + "/Export %d.tmp").c_str(), 0);
    if (temporary.IsEmpty() || !SaveCharacterFile(*profile, temporary.GetCString())) return;
    if (CMessageBlock* answer = s_ExportResults.BeginBlockToClient(sender)) answer->WriteEmbeddedFile(temporary.GetCString(), kOpenRead);
    // Reached whether or not the answer could be started, so the temporary file does not stay
    // behind.
    DeletePath(temporary.GetCString(), 0);
}

void CCharacterExportWindow::Client_HandleExportResultsFromServer(CMessageBlock& block)
{
    std::uint32_t size = 0;
    if (!block.ReadU32(size)) return;
    // The size is compared with the limit before any bytes are read.
    const std::uint8_t* bytes = size <= kMaxCharacterFileBytes ? block.ReadBytes(size) : nullptr;
    if (!bytes) {
        // Too large or cut short: skips what the block holds of it, keeping the request open.
        block.Skip(size);
        return;
    }
    // The path is copied and cleared before writing, so one request accepts one answer. A further
    // answer finds an empty path and writes nothing.
    const CStr path = g_PendingExportPath;
    g_PendingExportPath = CStr();
    if (path.IsEmpty() || size == 0) return;
    ReplaceWholeFile(path.GetCString(), bytes, static_cast<int>(size), kWriteFlags);
}

void OpenCharacterExportWindow()
{
    CLayerHolder* game = CLayerHolder::GetSession();
    if (!game) return;
    // The theme is a local that serves as parent while the window is constructed, so the window is
    // handed to the game before this function returns.
    CJThemedWindow theme(kPrimaryTheme);
    game->AddWindow(new CCharacterExportWindow(&theme), true);
}
