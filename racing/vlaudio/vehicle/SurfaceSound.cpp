/*
 * Holds the global array of surface entries and fills it from the tune files, one entry per kind.
 * Load builds a new array each time, so a pointer from GetEntry is good only until the next Load,
 * Create or Destroy.
 */
#include "racing/vlaudio/vehicle/SurfaceSound.h"

#include "racing/zel/src/parse/Parser.h"

#include <cstdio>
#include <memory>

namespace {
// The position is the kind's index in GetEntry and GetKindName, and the text is the file name that
// Load asks for.
constexpr const char* kKinds[vlSurfaceSoundList::kKindCount] = {
    "dirt", "dust", "grass", "leaf", "smoke", "snow", "splash", "rock", "grate", "wood", "railroad", "cobble", "stairs",
};
std::unique_ptr<vlSurfaceSoundListEntry[]> g_entries;

void AddName(datParser& parser, const char* name, char* text)
{
    // The capacity tells the parser the size of the entry's array, so `text` must point to at
    // least kNameSize characters.
    parser.AddField(parString, name, text)->capacity = vlSurfaceSoundListEntry::kNameSize;
}
}  // namespace

void vlSurfaceSoundListEntry::AddFields(datParser& parser)
{
    AddName(parser, "DriveSample", DriveSample);
    AddName(parser, "SkidSample", SkidSample);
    parser.AddField(parFloat, "SkidVolume", &SkidVolume);
    AddName(parser, "OneShotSample", OneShotSample);
}

void vlSurfaceSoundList::Create() { Load(nullptr); }

void vlSurfaceSoundList::Destroy() { g_entries.reset(); }

void vlSurfaceSoundList::Load(const char* suffix)
{
    g_entries = std::make_unique<vlSurfaceSoundListEntry[]>(kKindCount);
    for (int kind = 0; kind < kKindCount; ++kind) {
        vlSurfaceSoundListEntry& entry = g_entries[kind];
        bool loaded = false;
        if (suffix) {
            char name[64];
            std::snprintf(name, sizeof name, "%s_%s", kKinds[kind], suffix);
            entry.SetName(name);
            loaded = entry.Load();
        }
        // The plain name is set again even after the suffixed file loaded, so GetName gives "dirt"
        // and not "dirt_wet".
        entry.SetName(kKinds[kind]);
        if (!loaded)
            entry.Load();
    }
}

const vlSurfaceSoundListEntry* vlSurfaceSoundList::GetEntry(int kind)
{
    return g_entries && kind >= 0 && kind < kKindCount ? &g_entries[kind] : nullptr;
}

const char* vlSurfaceSoundList::GetKindName(int kind) { return kind >= 0 && kind < kKindCount ? kKinds[kind] : ""; }
