#pragma once
// SetupState: the program-wide state of one setup or uninstall run, shared by the
// application, the driver, the wizard pages and the installation steps. Static data: every
// field starts with the value below at program start (`Reset` puts them back, for tests).
// Main thread only.

#include "platform/win32/Win32Types.h"

#include <cstdint>
#include <string>

// A program file's version, four parts as its version resource gives them.
struct FileVersion {
    WORD major   = 0;
    WORD minor   = 0;
    WORD release = 0;
    WORD build   = 0;

    // major × 1000000 + minor × 10000 + release × 100 + build, compared unsigned.
    std::uint32_t Packed() const
    {
        return major * 1000000u + minor * 10000u + release * 100u + build;
    }
};

struct SetupState {
    static inline std::string installFolder;      // destination, no trailing separator
    static inline std::string setupFolder;        // folder of the running program, no trailing separator
    static inline std::string groupName;          // program group, relative to the Programs folder
    static inline bool freshInstall      = false; // no installed copy was found
    static inline bool upgrade           = false; // the installed copy is older (or the run is silent)
    static inline bool allUsers          = false;
    static inline bool silent            = false;
    static inline bool addDesktopIcon    = true;
    static inline bool autoStart         = false;
    static inline bool agreementAccepted = false;
    static inline bool runAfterInstall   = false;
    static inline FileVersion newVersion;         // of "Pctrx5.exe" in the setup folder

    static void Reset();
};
