#pragma once
// zelInit: the engine start-up that reads the engine options and acts on them.
//
// flat/hier and addext/noaddext choose the asset manager kind (made unless one exists), path
// sets the base path, nowarnings turns warnings off, checkmemslow/checkmemfast warn about
// their cost, rfs connects the remote file server (host "server" and port 9000 by default), and
// frametime, miniframetime, barframetime and framestats set the frame-time display switches.
// Main thread only.

struct zelDisplaySwitches {
    bool frameTime = false;
    bool miniFrameTime = false;
    bool barFrameTime = false;
    bool frameStats = false;
};

void                      zelInit(const char* basePath, bool flatDefault, bool addExtensionDefault);
const zelDisplaySwitches& zelGetDisplaySwitches();
// Destroys the asset manager zelInit made (engine shut-down and tests).
void                      zelShutdownAssets();
