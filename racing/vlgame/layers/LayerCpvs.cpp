// The cpvs layer: the city's per-vertex colours for the time of day and weather, read whole
// from a zip file on the local disk (past the archives and the loading screen's hook) and
// served to the city level from memory.

#include "racing/vlgame/config/Config.h"
#include "racing/vlgame/layers/Layers.h"
#include "racing/vlgame/services/WorldServices.h"
#include "racing/vlgame/world/city/CityWorld.h"
#include "racing/zel/src/core/Output.h"
#include "racing/zel/src/dat/Args.h"
#include "racing/zel/src/dat/AssetManager.h"
#include "racing/zel/src/file/LocalDevice.h"
#include "racing/zel/src/file/Stream.h"
#include "racing/zel/src/file/ZipFile.h"
#include "racing/zel/src/gfx/model/CpvChannel.h"
#include "racing/zel/src/memory/New.h"

#include <cstdio>
#include <string>

namespace {

constexpr UINT kCpvBufferBytes = 4727936;   // the vertex colours of the largest city

const vlRaceConfig& Loaded() { return VLCONFIG.mLoadedRaceConfig; }

// The whole file from the local disk; empty when it cannot be read.
std::uint8_t* ReadLocal(const char* name, std::uint32_t* size)
{
    Stream* stream = Stream::OpenOn(name, &fiLocalDevice(), true);
    if (!stream)
        return nullptr;
    const int length = stream->Size();
    auto* bytes = length > 0 ? new ("vlLayerCpvs", 1) std::uint8_t[length] : nullptr;
    const bool ok = bytes && stream->Read(bytes, length) == length;
    stream->Close();
    if (!ok) {
        delete[] bytes;
        return nullptr;
    }
    *size = static_cast<std::uint32_t>(length);
    return bytes;
}

} // namespace

bool vlLayerCpvs::LoadColours(const std::uint8_t* bytes, std::uint32_t size, const char* city)
{
    zipFile archive;
    if (!archive.MountMemory("City Cpvs", bytes, size)) {
        coreErrorf("vlLayerCpvs:Load - 'City Cpvs' is not a sound archive, default colours kept");
        return false;
    }
    const FileDevice* previous = Stream::GetReadOnlyDevice();
    const std::string basePath = datAssetManager::GetBasePath();
    Stream::SetReadOnlyDevice(&zipFile::GetDevice());
    datAssetManager::SetBasePath("");
    if (vlCityLevel* level = vlCityLevel::GetInstance())
        level->LoadVertexColours(city);
    datAssetManager::SetBasePath(basePath.c_str());
    Stream::SetReadOnlyDevice(previous);
    return true;
}

void vlLayerCpvs::Load()
{
    gfxCreateCPVBuffer(kCpvBufferBytes);
    const vlRaceConfig& race = Loaded();
    if (race.mCPVS && vlCityLevel::GetInstance()) {
        const char* path = ".";
        argGetString("path", 0, &path);
        const char* city = vlNameOf(vlCityNames, race.mCity);
        const char* tod = vlNameOf(vlTimeOfDayNames, race.mTimeOfDay);
        const char* weather = vlNameOf(vlWeatherNames, race.mWeather);
        char name[512];
        std::snprintf(name, sizeof name, "%s/city/%s/%s_%s/%s_%s_%s_cpvs.dat", path, city, tod, weather, city, tod,
                      weather);
        std::uint32_t size = 0;
        if (std::uint8_t* bytes = ReadLocal(name, &size)) {
            LoadColours(bytes, size, city);
            delete[] bytes;
        }
    }
    coreDisplayf("Used CPV buffer size = %x\n", gfxCPVBufferUsed());
    vlLayer::Load();
}

void vlLayerCpvs::Unload()
{
    if (vlCityLevel* city = vlCityLevel::GetInstance())
        city->DropVertexColours();
    gfxReleaseCPVBuffer();
    vlLayer::Unload();
}
