// Reads any text as the program's command line and any bytes as the settings file the host
// settings reset from: the options read are pieces of the line, the server name stays within its
// limit, and nothing else of the record changes but what a reset sets.
// Inputs up to 4 KiB: a command line and a settings file, split at the first 0 byte.
#include "rpg/core/shell/settings/OptionsServices.h"
#include "rpg/core/shell/system/HostServices.h"
#include "rpg/session/menus/NetworkCommandLine.h"
#include "rpg/session/net/hosting/HostSettings.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

bool IsPieceOf(const CStr& value, const std::string& line)
{
    return value.IsEmpty() || line.find(value.GetCString()) != std::string::npos;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > 4096) return 0;
    const std::string input(reinterpret_cast<const char*>(data), size);
    const std::size_t split = input.find('\0');
    const std::string line = input.substr(0, split);
    const std::string settings = split == std::string::npos ? "" : input.substr(split + 1);

    static const std::string file = "fuzz-settings-" + std::to_string(getpid()) + ".ini";
    std::ofstream(file, std::ios::binary | std::ios::trunc) << settings;
    SetConfigFileName(file.c_str());

    SetCommandLineText(line.c_str());
    const SNetworkCommandLine options = ReadNetworkCommandLine();
    if (!IsPieceOf(options.m_ConnectAddress, line) || !IsPieceOf(options.m_PlayerName, line) ||
        !IsPieceOf(options.m_ServerName, line))
        std::abort();
    if (!options.m_ConnectAddress.IsEmpty() && !options.m_bConnect) std::abort();

    SHostSettings record;
    record.m_Password = "kept";
    ResetHostSettings(record);
    if (record.m_ServerName.GetLength() > kMaxServerNameLength || record.m_nMaxPlayers != kHostDefaultMaxPlayers ||
        record.m_bPublish || record.m_nGameType != 0 || std::strcmp(record.m_Password.GetCString(), "kept") != 0)
        std::abort();
    return 0;
}
