#pragma once
// The wizard's pages: welcome, licence agreement, destination folder, program group and
// options, and ready (which also shows the installation's progress and result). Each is a
// modeless child dialog of the frame, made when shown and destroyed when the frame moves on;
// a page reads `SetupState` when it opens and writes its choices back when its window is
// destroyed, so Back and Next always find the latest choices. Main thread only.

#include "platform/mfc/Controls.h"
#include "platform/mfc/Dialog.h"
#include "platform/shell/FolderBrowser.h"

#include <string>

class CWelcomePage : public CDialog {
public:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;

private:
    CStatic m_version;
};

class CAgreementPage : public CDialog {
public:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    BOOL OnCommand(UINT id, UINT code) override;

    void OnDecline();
    void OnAccept();

private:
    CButton     m_decline;
    CEdit       m_text;
    std::string m_agreement;
    int         m_choice = -1;  // 0 declined, 1 accepted
};

class CFolderPage : public CDialog {
public:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    BOOL DestroyWindow() override;
    BOOL OnCommand(UINT id, UINT code) override;

    void OnBrowse();
    void CheckExistingCopy();

private:
    std::string m_note;
    CStatic     m_destination;
    int         m_choice = -1;  // 0 current user, 1 all users
};

class CGroupPage : public CDialog {
public:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    BOOL DestroyWindow() override;

private:
    CComboBox m_group;
    int       m_autoStart   = 0;
    int       m_desktopIcon = 0;
};

// The frame drives its controls.
class CReadyPage : public CDialog {};

// The folder browser's callback: selects the destination when the browser opens, and keeps
// it open (after saying so) when a typed folder name is not valid.
int BrowseFolderCallback(CFolderBrowser* browser, UINT message, LPARAM lParam, LPARAM data);
