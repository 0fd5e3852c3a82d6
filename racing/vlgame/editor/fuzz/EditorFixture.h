#pragma once
// The race editor over a 4 x 3 grid city (12 intersections, 100 m apart from (0, 0)) for the
// fuzz targets, built once per process; each input starts from an empty race.

#include "racing/vlgame/editor/RaceEditor.h"
#include "racing/vlgame/world/roads/GridCity.h"
#include "racing/vlgame/world/roads/RailNetwork.h"
#include "racing/zel/src/file/fuzz/FuzzInput.h"
#include "racing/zel/src/parse/AsciiTokenizer.h"

#include <cstdlib>
#include <string>

inline aiRailNetwork& vlFuzzEditorRoads()
{
    static aiRailNetwork roads = [] {
        vlGridCity city;
        city.columns = 4;
        const std::string text = city.Text();
        FuzzMemoryStream  input(text.data(), text.size());
        datAsciiTokenizer reader("grid", input.Get());
        aiRailNetwork     network;
        network.Read(reader);
        return network;
    }();
    return roads;
}

// A fresh editor over the grid with its map placed.
inline vlRaceEditor& vlFuzzEditor(vlRaceEditor& editor)
{
    editor.BuildNodes(vlFuzzEditorRoads(), 0);
    const std::string bounds = "cityMinX: -50 cityMinZ: -50 cityMaxX: 350 cityMaxZ: 250";
    FuzzMemoryStream  input(bounds.data(), bounds.size());
    datAsciiTokenizer reader("bounds", input.Get());
    if (!editor.ReadCityBounds(reader))
        std::abort();
    editor.PlaceNodesOnMap(Vector2{0.0f, 20.0f});
    return editor;
}

// The editor's checkpoint list must name distinct nodes of its map, in order.
inline void vlFuzzCheckCheckpoints(const vlRaceEditor& editor)
{
    const int count = vlRaceEditor::GetNumCheckpoints();
    if (count < 0 || count > vlRaceEditor::kMaxCheckpoints)
        std::abort();
    for (int i = 0; i < count; ++i) {
        const int node = editor.CheckpointAt(i);
        if (node < 0 || node >= static_cast<int>(editor.Nodes().size()) || editor.Nodes()[static_cast<std::size_t>(node)].order != i)
            std::abort();
    }
}
