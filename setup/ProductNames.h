#pragma once
// The names of the product's files, folders and keys, and the maker's values, as the setup
// program and the installed product agree on them.

namespace product {

constexpr const char* kProgramFile     = "Pctrx5.exe";
constexpr const char* kOldProgramFile  = "Pctrx.exe";        // the major version 4
constexpr const char* kUninstaller     = "PcqUnInst.exe";
constexpr const char* kInstallLog      = "PcqUnInst.log";     // also the setup folder's file list
constexpr const char* kOlderInstallLog = "install.log";
constexpr const char* kHelpFile        = "Pctrx5Man.chm";
constexpr const char* kReadme          = "readme.txt";
constexpr const char* kOptionsFile     = "Pctrx5.ini";
constexpr const char* kHomePageFile    = "HomePage.url";
constexpr const char* kAgreementFile   = "agreement.txt";
constexpr const char* kFolderName      = "Pictorex-QL 5";     // default folder and fixed group name
constexpr const char* kShortcutName    = "Pictorex-QL 5.lnk"; // the fixed name the uninstaller sweeps
constexpr const char* kInstanceList    = "Lumivane.Pictorex-QL.v4";

constexpr const char* kMaker          = "Lumivane";
constexpr const char* kProductKey     = "Pictorex-QL v.5";
constexpr const char* kUninstallName  = "Pictorex-QL 5";
constexpr const char* kCompanyName    = "Lumivane Software";
// The maker's web site: the home page, and the host of the after-install pages.
constexpr const char* kWebAddress     = "http://www.lumivane.example";

} // namespace product
