/*
 * Writes the compiled walker model to a temporary folder named by process id, mounts that folder
 * and installs the model; the destructor resets the model list and unmounts before it deletes the
 * files.
 */
#include "rpg/ai/bench/BenchWalkerData.h"

#include "rpg/ai/paths/tests/WalkerModel.h"
#include "rpg/core/files/devices/VirtualFileSystem.h"
#include "rpg/graphics2d/Frame.h"
#include "rpg/models/ModelList.h"

#include <unistd.h>

#include <fstream>
#include <string>

CWalkerData::CWalkerData() : m_Folder(std::filesystem::temp_directory_path() / ("walker-bench-" + std::to_string(getpid())))
{
    SetScreenBitsPerPixel(16);
    std::filesystem::create_directories(m_Folder / "Cache/Models");
    std::ofstream(m_Folder / "Cache/Models/Walker.mdl16", std::ios::binary) << CompiledWalkerModel();
    // Drops whatever was mounted before; the destructor does not mount it again.
    UnmountAll();
    MountArchives(m_Folder.c_str(), true, true);
    m_nModel = InstallWalkerModel();
}

CWalkerData::~CWalkerData()
{
    GetModelList().SetFolder("Models", "", 0);
    UnmountAll();
    std::filesystem::remove_all(m_Folder);
}
