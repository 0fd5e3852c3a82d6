/*
 * Fixes the numbers by which the setup code and its resources find each other. Strings, dialog
 * templates and controls are looked up separately, so a value may recur across the groups: 104 is
 * both IDS_UNINSTALL_SHORTCUT and IDD_AGREEMENT. Control ids need to differ only within one
 * dialog, since a lookup searches the children of a single window.
 */
#pragma once
// The setup program's resource ids: string table entries, dialog templates, controls and the
// side picture. The resources themselves are in SetupResources.cpp.

#include "platform/win32/Win32Types.h"

// Strings.
constexpr UINT IDS_ONE_COPY_RUNNING     = 1;
constexpr UINT IDS_SETUP_CAPTION        = 2;
constexpr UINT IDS_SETUP_ABORTED        = 3;
constexpr UINT IDS_COPIES_RUNNING       = 4;
constexpr UINT IDS_CONFIRM_UNINSTALL    = 6;
constexpr UINT IDS_ACCEPT_AGREEMENT     = 7;
constexpr UINT IDS_FINISH               = 8;
constexpr UINT IDS_INSTALLED            = 9;
constexpr UINT IDS_PRESS_FINISH         = 10;
constexpr UINT IDS_CONFIRM_CANCEL       = 11;
constexpr UINT IDS_BROWSE_TITLE         = 12;
constexpr UINT IDS_INVALID_FOLDER       = 13;
constexpr UINT IDS_OLD_VERSION_FOLDER   = 14;
constexpr UINT IDS_PRODUCT_NAME         = 15;
constexpr UINT IDS_OLDER_VERSION        = 16;
constexpr UINT IDS_SAME_VERSION         = 17;
constexpr UINT IDS_DAMAGED_SETUP        = 18;
constexpr UINT IDS_FOLDER_HAS_COPY      = 19;
constexpr UINT IDS_UNINSTALLED          = 20;
constexpr UINT IDS_HELP_SHORTCUT        = 101;
constexpr UINT IDS_README_SHORTCUT      = 102;
constexpr UINT IDS_UNINSTALL_SHORTCUT   = 104;
constexpr UINT IDS_APP_TITLE            = 57344;

// Dialog templates and the bitmap.
constexpr UINT IDB_SIDE_PICTURE = 101;
constexpr UINT IDD_WIZARD       = 103;
constexpr UINT IDD_AGREEMENT    = 104;
constexpr UINT IDD_WELCOME      = 105;
constexpr UINT IDD_FOLDER       = 106;
constexpr UINT IDD_GROUP        = 107;
constexpr UINT IDD_READY        = 108;

// Controls.
constexpr int IDC_BACK             = 3;
constexpr int IDC_AGREEMENT_TEXT   = 1000;
// First button of the agreement's radio group, handed to DDX_Radio, so it is choice 0 and
// IDC_ACCEPT is choice 1.
constexpr int IDC_DECLINE          = 1001;  // agreement page
constexpr int IDC_ACCEPT           = 1002;
constexpr int IDC_CURRENT_USER     = 1001;  // folder page
constexpr int IDC_ALL_USERS        = 1002;
// The frame looks this up among its own children, so the pages' 1002 buttons are not found
// instead.
constexpr int IDC_SIDE_PICTURE     = 1002;  // wizard frame
constexpr int IDC_VERSION          = 1003;
constexpr int IDC_BROWSE           = 1005;
constexpr int IDC_FOLDER_NOTE      = 1006;
constexpr int IDC_GROUP            = 1007;
constexpr int IDC_AUTO_START       = 1008;
constexpr int IDC_DESKTOP_ICON     = 1009;  // group page
constexpr int IDC_INSTALLING       = 1009;  // ready page
constexpr int IDC_READY_TEXT       = 1010;
constexpr int IDC_READY_HINT       = 1011;
constexpr int IDC_RUN_PRODUCT      = 1012;
constexpr int IDC_DESTINATION      = 1013;
