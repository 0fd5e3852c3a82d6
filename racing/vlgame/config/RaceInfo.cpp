/*
 * Finds the record of a named race and reads its opening values into the race configuration it is
 * called on. LoadRaceInfo needs the race name and city set beforehand: it builds the folder from
 * the city, opens the record and hands a tokenizer over the stream to ReadRaceInfo, which takes
 * the keys in one fixed order.
 */
#include "platform/win32/files/paths/WindowsPath.h"
#include "racing/vlgame/config/Data.h"
#include "racing/vlgame/config/RaceConfig.h"
#include "racing/zel/src/core/Output.h"
#include "racing/zel/src/core/StringUtil.h"
#include "racing/zel/src/dat/AssetManager.h"
#include "racing/zel/src/file/Stream.h"
#include "racing/zel/src/parse/AsciiTokenizer.h"


namespace {

// The identifier after a key matched without regard to case.
const char* Identifier(datAsciiTokenizer& t, const char* key, char* buffer, int size)
{
    t.MatchIToken(key);
    t.GetToken(buffer, size);
    return buffer;
}

} // namespace

bool vlRaceConfig::LoadRaceInfo()
{
    if (!mRaceName[0])
        return false;
    // The city set beforehand only picks the folder; the record's own City value then goes through
    // vlData::SetCity on this same configuration.
    const char* city = vlNameOf(vlCityNames, mCity);
    if (!city || !IsPlainFileName(mRaceName)) {
        coreErrorf("vlRaceConfig:LoadRaceInfo - race file not found '%s'", mRaceName);
        return false;
    }
    char folder[64];
    coreFormatf(folder, sizeof folder, "tune/race/%s", city);
    datAssetManager* assets = datAssetManager::GetCurrent();
    // With no current asset manager the file stays null and ends in the same report as a missing
    // record.
    Stream* file = assets ? assets->Open(folder, mRaceName, "rinf") : nullptr;
    if (!file) {
        coreErrorf("vlRaceConfig:LoadRaceInfo - race file not found '%s'", mRaceName);
        return false;
    }
    datAsciiTokenizer tokenizer(mRaceName, file);
    ReadRaceInfo(tokenizer);
    file->Close();
    return true;
}

void vlRaceConfig::ReadRaceInfo(datAsciiTokenizer& t)
{
    char word[128];
    // One buffer serves all four identifiers, so each is handed on before the next is read.
    vlData::SetCity(*this, Identifier(t, "City", word, sizeof word));
    vlData::SetTOD(*this, Identifier(t, "Time", word, sizeof word));
    vlData::SetWeather(*this, Identifier(t, "Weather", word, sizeof word));
    vlData::SetRaceType(*this, Identifier(t, "RaceType", word, sizeof word));
    // The optional densities and forced car are read past; the race's own record decides them.
    if (t.CheckIToken("AmbientDensity", true))
        t.GetFloat();
    if (t.CheckIToken("PedDensity", true))
        t.GetFloat();
    if (t.CheckIToken("ForcedCar", true))
        t.GetToken(word, sizeof word);
    ClearCustomRace();
}
