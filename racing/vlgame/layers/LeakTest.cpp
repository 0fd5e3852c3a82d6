// The leak test (option leaktest): with every layer unloaded, loads the race's layers from the
// city up and unloads them again, measuring the heap around one of them (lt_unload: city,
// cpvs, conditions or race), then ends the program. lt_stopatcity, lt_stopatambients and
// lt_stopatconditions stop the climb early; lt_stopatfe loads and unloads only the front end.

#include "racing/vlgame/config/Config.h"
#include "racing/vlgame/layers/LayerManager.h"
#include "racing/vlgame/services/WorldServices.h"
#include "racing/zel/src/core/Output.h"
#include "racing/zel/src/dat/Args.h"
#include "racing/zel/src/gfx/NameTables.h"

#include <cstring>

namespace {

enum Measured { kMeasureCity, kMeasureCpvs, kMeasureConditions, kMeasureRace };

Measured MeasuredLayer()
{
    const char* name = "city";
    argGetString("lt_unload", 0, &name);
    static const char* const kNames[] = {"city", "cpvs", "conditions", "race"};
    for (int i = 0; i < 4; ++i)
        if (std::strcmp(name, kNames[i]) == 0)
            return Measured(i);
    coreErrorf("unknown -lt_unload option specified, %s, using 'city'", name);
    return kMeasureCity;
}

} // namespace

void vlLayerManager::RunLeakTest()
{
    UnloadAll();
    vlConfig::CommitRaceConfig();
    const bool     stopAtCity = argIsSet("lt_stopatcity");
    const bool     stopAtAmbients = argIsSet("lt_stopatambients");
    const bool     stopAtConditions = argIsSet("lt_stopatconditions");
    const bool     stopAtFrontEnd = argIsSet("lt_stopatfe");
    const Measured measured = MeasuredLayer();
    if (measured == kMeasureCity)
        SnapshotHeap();

    // Snapshot before and check after the measured layer's load and unload.
    auto snapshotFor = [&](Measured layer) {
        if (measured == layer)
            SnapshotHeap();
    };
    auto checkFor = [&](Measured layer) {
        if (measured == layer)
            CheckHeap();
    };

    if (stopAtFrontEnd && !argIsSet("nofe")) {
        LoadLayer(kFrontEnd);
        UnloadLayer(kFrontEnd);
    } else {
        LoadLayer(kCity);
        if (!stopAtCity) {
            snapshotFor(kMeasureCpvs);
            LoadLayer(kCpvs);
            LoadLayer(kAmbients);
            if (!stopAtAmbients) {
                snapshotFor(kMeasureConditions);
                LoadLayer(kConditions);
                if (!stopAtConditions) {
                    snapshotFor(kMeasureRace);
                    LoadLayer(kRace);
                    UnloadLayer(kRace);
                    checkFor(kMeasureRace);
                }
                UnloadLayer(kConditions);
                checkFor(kMeasureConditions);
            }
            UnloadLayer(kAmbients);
            UnloadLayer(kCpvs);
            checkFor(kMeasureCpvs);
        }
        UnloadLayer(kCity);
    }
    checkFor(kMeasureCity);
    gfxResetNameTables();
    coreFatalf(nullptr);   // ends the program with exit code 0
}
