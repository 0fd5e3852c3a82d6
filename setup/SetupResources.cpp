// The setup program's resources: its string table, its dialog templates and the side picture
// of the wizard, handed to the framework at program start.

#include "setup/SetupResources.h"

#include "platform/mfc/Resources.h"
#include "platform/win32/system/processes/Module.h"
#include "platform/win32/ui/MessageBox.h"
#include "platform/win32/ui/Window.h"
#include "setup/ProductNames.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace {

// A named string rather than a temporary, because kStrings stores only its c_str() pointer. It
// must stay above that table, as objects in one file are initialized in the order of their
// definition, and must not be changed afterwards.
const std::string kDamagedSetupText = std::string("This setup files are damaged, installation aborted.\n\n"
                                                  "Please download the product again from ") +
                                      product::kWebAddress + " and re-try the setup.";

const StringResource kStrings[] = {
    {IDS_ONE_COPY_RUNNING, "1 instance of Pictorex-QL is currently opened. If you click \"Yes\" button, SETUP will "
                           "try to close it without saving any editing work you may have done. \n\nContinue "
                           "installation?"},
    {IDS_SETUP_CAPTION, "Pictorex-QL Setup"},
    {IDS_SETUP_ABORTED, "Setup of Pictorex-QL aborted. Please close other instances of PX-QL manually, saving any "
                        "editing work you have done in them, then restart this setup program."},
    {IDS_COPIES_RUNNING, "%d instances of Pictorex-QL are currently opened. ff you click \"Yes\" button, SETUP will "
                         "try to close them without saving any editing work you may have done. \n\nContinue "
                         "installation?"},
    {IDS_CONFIRM_UNINSTALL, "This will completely uninstall Pictorex-QL 5.\nDo you want to continue?"},
    {IDS_ACCEPT_AGREEMENT, "Please accept the License Agreement"},
    {IDS_FINISH, "&Finish >"},
    {IDS_INSTALLED, "Pictorex-QL 5 has been successfully installed."},
    {IDS_PRESS_FINISH, "Press the Finish button to exit this installation."},
    {IDS_CONFIRM_CANCEL, "Do you really want to cancel Pictorex-QL 5 setup?"},
    {IDS_BROWSE_TITLE, "Select the folder where where Pictorex-QL 5 should be installed."},
    {IDS_INVALID_FOLDER, "You have entered and invalid folder name. Please correct.\nIf you want to create a new "
                         "folder, select its parent folder in the list and click \"Make New Foilder\" button."},
    {IDS_OLD_VERSION_FOLDER, "Pictorex-QL ver. 5 can not be installed into the same folder where the old version "
                             "4.xx is installed. Please select a different folder."},
    {IDS_PRODUCT_NAME, "Pictorex-QL 5"},
    {IDS_OLDER_VERSION, "Pictorex-QL v. %d.%02d.%02d.%02d is already installed on this machine. You are trying to "
                        "install an older version %d.%02d.%02d.%02d .\n\nDo you still want to continue?"},
    {IDS_SAME_VERSION, "Pictorex-QL ver. %d.%02d.%02d.%02d is already installed on this machine.\n\nWould you like "
                       "to run this setup again to select different options or repair the files?"},
    {IDS_DAMAGED_SETUP, kDamagedSetupText.c_str()},
    {IDS_FOLDER_HAS_COPY, "This folder already contains a previous copy of Pictorex-QL 5. To upgrade or re-install "
                          "that copy, please do not change the destination folder."},
    {IDS_UNINSTALLED, "Pictorex-QL 5 has been completely uninstalled from this computer."},
    {IDS_HELP_SHORTCUT, "Pictorex-QL 5 Help"},
    {IDS_README_SHORTCUT, "Read about Pictorex-QL 5"},
    {IDS_UNINSTALL_SHORTCUT, "Uninstall Pictorex-QL 5"},
    {IDS_APP_TITLE, "Pictorex-QL 5 Setup"},
};

constexpr DWORD kShown = WS_VISIBLE;
// WS_GROUP on a text also ends the group of the controls listed before it, which closes a run of
// radio buttons.
constexpr DWORD kText  = WS_VISIBLE | WS_GROUP;  // static text starts a group, as resource scripts make it

// The numbers are x, y, width and height in dialog units. Back ends at 197 where Next begins, and
// Cancel ends at 307, level with the right end of the etched line (11 + 296). Next carries IDOK as
// the default button, so Enter presses it.
constexpr DialogControl kWizardControls[] = {
    {IDC_BACK, ControlKind::PushButton, "< &Back", 147, 184, 50, 14, kShown | WS_TABSTOP | WS_GROUP},
    {IDOK, ControlKind::DefPushButton, "&Next >", 197, 184, 50, 14, kShown | WS_TABSTOP},
    {IDCANCEL, ControlKind::PushButton, "Cancel", 257, 184, 50, 14, kShown | WS_TABSTOP},
    {IDC_SIDE_PICTURE, ControlKind::Picture, nullptr, 11, 8, 81, 161, SS_SUNKEN, IDB_SIDE_PICTURE},
    {IDC_STATIC, ControlKind::EtchedLine, nullptr, 11, 176, 296, 1, kShown},
};

// WS_GROUP stands only on the first radio button, so both choices form one group and the arrow
// keys move between them.
constexpr DialogControl kAgreementControls[] = {
    {IDC_AGREEMENT_TEXT, ControlKind::Edit, "", 0, 0, 313, 147,
     kShown | WS_TABSTOP | WS_BORDER | WS_VSCROLL | ES_MULTILINE | ES_AUTOVSCROLL | ES_READONLY},
    {IDC_DECLINE, ControlKind::RadioButton, "I DO NOT accept this agreement", 10, 150, 302, 10,
     kShown | WS_GROUP | WS_TABSTOP},
    {IDC_ACCEPT, ControlKind::RadioButton, "I ACCEPT the above agreement", 10, 162, 302, 10, kShown},
};

// Takes three numbers and then a string, unlike the version messages with their four numbers. The
// welcome page holds this raw format, so the label needs its values filled in before it is shown.
const std::string kVersionFormat = "Pictorex-QL ver. %d.%02d.%02d %s\n"
                                   "Copyright (C) Lumivane Software. All rights reserved.\n"
                                   "Unauthorised copying or distribution is prohibited.";

// Not constexpr like its neighbours, because it takes a pointer from kVersionFormat, which is
// built at run time and must be defined above it.
const DialogControl kWelcomeControls[] = {
    {IDC_STATIC, ControlKind::Static,
     "Welcome to Pictorex-QL 5 Setup! This program will install Pictorex-QL 5 on your computer.", 5, 0, 207, 28, kText},
    {IDC_STATIC, ControlKind::Static,
     "Please click the \"Next >\" button to continue setup, or \"Cancel\" button to abort.", 5, 32, 207, 18, kText},
    {IDC_VERSION, ControlKind::Static, kVersionFormat.c_str(), 18, 72, 191, 25, kText},
    {IDC_STATIC, ControlKind::Static, product::kWebAddress, 18, 100, 191, 10, kText},
};

// The two radio buttons form one group, opened by WS_GROUP on the first and closed by the text
// after them. BS_MULTILINE lets the long second label wrap within its height of 17.
constexpr DialogControl kFolderControls[] = {
    {IDC_STATIC, ControlKind::Static, "Please select how to install Pictorex-QL 5:", 5, 0, 207, 10, kText},
    {IDC_CURRENT_USER, ControlKind::RadioButton, "Install for the Current User only", 8, 12, 205, 9,
     kShown | WS_GROUP | WS_TABSTOP},
    {IDC_ALL_USERS, ControlKind::RadioButton,
     "Install for All Users of this computer (you should be an Administrator to install that way)", 8, 23, 205, 17,
     kShown | BS_MULTILINE},
    {IDC_STATIC, ControlKind::Static, "Setup will install Pictorex-QL 5 into the following folder.", 5, 71, 207, 10,
     kText},
    {IDC_FOLDER_NOTE, ControlKind::Static,
     "To install into a different folder, Click Browse, and select another forder.", 5, 83, 205, 27, kText},
    {IDC_STATIC, ControlKind::GroupBox, "Destination Folder", 5, 111, 207, 51, kShown},
    {IDC_DESTINATION, ControlKind::Static, "", 11, 122, 197, 17, kText},
    {IDC_BROWSE, ControlKind::PushButton, "B&rowse...", 134, 141, 71, 16, kShown | WS_TABSTOP},
};

// A drop-down combo box's height includes its opened list: 125 units from 18 reach 143, over the
// check box at 141, but only while the list is open. CBS_DROPDOWN also lets the user type a name
// that is not listed.
constexpr DialogControl kGroupControls[] = {
    {IDC_STATIC, ControlKind::Static,
     "Enter the name of the Program Manager group to add Pictorex-QL 5 icons to:", 5, 0, 207, 17, kText},
    {IDC_GROUP, ControlKind::ComboBox, "", 5, 18, 207, 125, kShown | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWN | CBS_SORT},
    {IDC_AUTO_START, ControlKind::CheckBox, "Auto-start PX-QL 5 when Windows starts", 5, 141, 207, 10,
     kShown | WS_TABSTOP},
    {IDC_DESKTOP_ICON, ControlKind::CheckBox, "Add PX-QL 5 icon to the desktop", 5, 152, 207, 10, kShown | WS_TABSTOP},
};

// The "Installing" text and the run check box lack WS_VISIBLE, so they start hidden and appear
// only when code shows them.
constexpr DialogControl kReadyControls[] = {
    {IDC_READY_TEXT, ControlKind::Static, "You are now ready to install Pictorex-QL 5.", 5, 0, 207, 16, kText},
    {IDC_READY_HINT, ControlKind::Static,
     "Press the Next button to begin the installation or the Back button to change your selections.", 5, 19, 207, 28,
     kText},
    {IDC_INSTALLING, ControlKind::Static, "Installing Pictorex-QL 5, please wait...", 5, 80, 207, 20,
     WS_GROUP | SS_CENTER},
    {IDC_RUN_PRODUCT, ControlKind::CheckBox, "Run Pictorex-QL 5", 5, 66, 206, 11, WS_TABSTOP},
};

// Dialog units are derived from the font, so another face or size rescales every position and
// width in the tables above.
constexpr const char* kFont = "MS Sans Serif";
// Without WS_VISIBLE a page stays hidden until it is shown, and as a child window it needs a
// parent.
constexpr DWORD kPage = WS_CHILD;

// The pages 217 wide fit beside the side picture, which ends at 92 of the wizard's 318 units; the
// agreement page, at 313, needs nearly the whole width. The tallest page is 174 high, just short
// of the etched line at 176.
const DialogTemplate kDialogs[] = {
    {IDD_WIZARD, "Pictorex-QL 5 Setup", 318, 204, WS_POPUP | WS_CAPTION | WS_SYSMENU, kFont, 8, kWizardControls},
    {IDD_AGREEMENT, nullptr, 313, 174, kPage, kFont, 8, kAgreementControls},
    {IDD_WELCOME, nullptr, 217, 161, kPage, kFont, 8, kWelcomeControls},
    {IDD_FOLDER, nullptr, 217, 163, kPage, kFont, 8, kFolderControls},
    {IDD_GROUP, nullptr, 217, 163, kPage, kFont, 8, kGroupControls},
    {IDD_READY, nullptr, 217, 163, kPage, kFont, 8, kReadyControls},
};

// The side picture: a night-blue fall to violet with a lens of light, drawn once.
constexpr int kPictureWidth  = 122;
// The size matches the picture control of 81 by 161 dialog units at 6 by 13 pixel base units,
// usual for this font at 96 dpi: 81 * 6 / 4 is about 122 and 161 * 13 / 8 about 262. Change
// control and picture together.
constexpr int kPictureHeight = 262;

std::vector<std::uint32_t> DrawSidePicture()
{
    std::vector<std::uint32_t> pixels(kPictureWidth * kPictureHeight);
    for (int y = 0; y < kPictureHeight; ++y) {
        for (int x = 0; x < kPictureWidth; ++x) {
            const int dx = x - kPictureWidth / 2, dy = y - kPictureHeight / 3;
            // The light is centred at (61, 87) and falls with the squared distance, so no root is
            // needed: 255 at the centre, 3 at 55 pixels, 0 from 56 on. It therefore fades out
            // before the side edges.
            const int glow = 255 - std::min(255, (dx * dx + dy * dy) / 12);
            // Multiplying before dividing matters in whole numbers, since y / kPictureHeight alone
            // would be 0 in every row. Red climbs from 20 in the top row to 109 in the last,
            // before the light is added.
            const int red = std::min(255, 20 + y * 90 / kPictureHeight + glow / 3);
            const int green = std::min(255, 30 + glow / 2);
            // Blue reaches at most 90 + 99 + 63 = 252, so the cap is not met with these numbers.
            // It keeps brighter constants from spilling into the green bits when the channels are
            // packed.
            const int blue = std::min(255, 90 + y * 100 / kPictureHeight + glow / 4);
            // Rows run from the top, one pixel as 0x00RRGGBB. The top left corner gets no light
            // and becomes 20, 30, 90, or 0x141E5A.
            pixels[static_cast<size_t>(y * kPictureWidth + x)] =
                static_cast<std::uint32_t>(red << 16 | green << 8 | blue);
        }
    }
    return pixels;
}

// Must be defined before kBitmaps, which keeps a bare pointer into this vector; resizing or
// replacing it would leave that pointer dangling.
const std::vector<std::uint32_t> kSidePicture = DrawSidePicture();
const BitmapResource kBitmaps[] = {{IDB_SIDE_PICTURE, kPictureWidth, kPictureHeight, kSidePicture.data()}};
const ResourceTable kResources{kDialogs, kBitmaps};

// The initializer exists for its call: it runs before main, and the comma expression merely
// supplies the value. It stays last so that the tables it passes on are already built.
// Initializers in other source files have no fixed order relative to it and must not count on the
// resources.
const bool kRegistered = (AfxSetResourceTable(&kResources), true);

} // namespace
