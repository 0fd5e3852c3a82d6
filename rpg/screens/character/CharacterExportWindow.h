#pragma once
// CCharacterExportWindow: writes the local player's character to "Characters/<name>.RPG" under a
// name the player types or picks from the character files there, so that character creation can
// offer it later. On a network client the character lives on the server (the client holds no
// profile of it): the client proves that the name can be written, asks the server through the
// remote call
// "CCharacterExportWindow::Server_HandleExportRequestFromClient", and writes the file the server
// sends back through "CCharacterExportWindow::Client_HandleExportResultsFromServer".
//
// Bad input: the name may not hold a path separator or any of : ; * ? " > < | and is at most 40
// characters; the client writes only an answer to its own outstanding request (once, no more
// than a character file's limit, to the name chosen for it), and the server writes its copy to
// a temporary file of its own name for that player, removed again once sent. Main thread only.

#include "rpg/core/text/StringList.h"
#include "rpg/windows/frames/ReplacingWindow.h"

#include <cstdint>

class CJButton;
class CJListBox;
class CJTextEdit;
class CMessageBlock;

class CCharacterExportWindow : public CJReplacingWindow {
public:
    static constexpr std::uint8_t kMaximumNameLength = 40;

    explicit CCharacterExportWindow(CJWindow* parent);

    void NotifyParent(CJWindow* sender, std::int32_t code) override;
    // Writes the file (or asks the server for it); an error box on an empty or unwritable name.
    void Export();

    CJListBox*  GetList() const { return m_pList; }
    CJTextEdit* GetNameEdit() const { return m_pName; }

    // The path that the server's answer will be written to; empty when no answer is awaited.
    static const CStr& GetPendingExportPath();
    static void Server_HandleExportRequestFromClient(CMessageBlock& block);
    static void Client_HandleExportResultsFromServer(CMessageBlock& block);

private:
    void ShowError(const char* text);

    CStringList m_Names;
    CJListBox*  m_pList = nullptr;  // children
    CJTextEdit* m_pName = nullptr;
    CJButton*   m_pExport = nullptr;
    CJButton*   m_pCancel = nullptr;
};

// The character window's Export button: the export window, centred in front of the game's
// windows (nothing without a game session).
void OpenCharacterExportWindow();
