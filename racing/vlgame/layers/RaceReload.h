#pragma once
// Which of the race's world layers a new race has to reload. The city, its visibility data and
// its traffic are expensive to load, so a race reloads only the layers that the differences
// between the race to be played and the race the loaded layers were built from touch. A layer
// that is not loaded is always loaded.

class vlRaceConfig;

// One decision per world layer, indexed like the layer manager (city, cpvs, conditions,
// ambients, race).
struct vlRaceReloads {
    static constexpr int kLayers = 5;
    bool layer[kLayers] = {};

    bool Any() const;
};

// wanted: the race to be played; loaded: the race the loaded layers were built from;
// loadedNow: which of the five layers are loaded; frontEnd: whether the game is in the front end.
// forceUnloadAmbients adds the conditions and ambients to a race reload.
vlRaceReloads vlDecideRaceReloads(const vlRaceConfig& wanted, const vlRaceConfig& loaded,
                                  const bool (&loadedNow)[vlRaceReloads::kLayers], bool frontEnd,
                                  bool forceUnloadAmbients);
