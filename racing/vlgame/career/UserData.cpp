/*
 * Places user files in a private folder and passes whole-file reads, writes and listings to the
 * private-file helpers, checking the name before the folder is looked up.
 */
#include "platform/win32/files/paths/WindowsPath.h"
#include "racing/vlgame/career/UserData.h"

#include "platform/win32/files/private/PrivateFiles.h"
#include "platform/win32/files/private/PrivateFolder.h"


std::string vlUserDataFolder(bool make)
{
    const std::string wanted = UserConfigFolder("vl2");
    // When making folders, the parent is taken first so that the game folder has somewhere to go.
    const std::size_t slash = wanted.rfind('/');
    if (make && slash != std::string::npos && slash > 0)
        TakePrivateFolder(wanted.substr(0, slash), true);   // the configuration folder itself
    const std::string game = TakePrivateFolder(wanted, make);
    // An empty result is passed on, so "/userdata" is never tried at the root.
    return game.empty() ? game : TakePrivateFolder(game + "/userdata", make);
}

bool vlReadUserFile(const char* name, std::vector<std::uint8_t>& bytes, std::size_t limit)
{
    bytes.clear();
    return IsPlainFileName(name) && ReadPrivateFile(vlUserDataFolder(false), name, bytes, limit);
}

bool vlWriteUserFile(const char* name, const void* bytes, std::size_t size)
{
    return IsPlainFileName(name) && ReplacePrivateFile(vlUserDataFolder(true), name, bytes, size);
}

std::vector<PrivateFileInfo> vlListUserFiles(const char* suffix, std::size_t limit)
{
    return ListPrivateFiles(vlUserDataFolder(false), suffix, limit);
}
