#pragma once
// The race editor over a generated grid city (intersections 100 m apart from (0, 0)), its map
// bounds 50 m beyond the grid, and the user-data folder inside the scratch folder.

#include "racing/vlgame/editor/RaceEditor.h"
#include "racing/vlgame/game/Keys.h"
#include "racing/vlgame/tests/UserDataTestSupport.h"
#include "racing/vlgame/world/roads/GridCity.h"
#include "racing/vlgame/world/roads/RailNetwork.h"
#include "racing/zel/src/file/Stream.h"
#include "racing/zel/src/parse/AsciiTokenizer.h"

#include <memory>
#include <set>
#include <string>

// A tokenizer over a text that it keeps.
class TextTokenizer {
public:
    explicit TextTokenizer(std::string text) : m_text(std::move(text))
    {
        m_stream = Stream::OpenMemory(m_text.data(), static_cast<int>(m_text.size()), false);
        m_tokenizer.Init("text", m_stream);
    }
    ~TextTokenizer() { m_stream->Close(); }
    datAsciiTokenizer& Get() { return m_tokenizer; }

private:
    std::string       m_text;
    Stream*           m_stream = nullptr;
    datAsciiTokenizer m_tokenizer;
};

// Keys held as a test says, none held before.
class HeldKeys : public vlKeys {
public:
    bool Held(int key) const override { return held.count(key) != 0; }
    std::set<int> held;

protected:
    bool WasHeld(int) const override { return false; }
};

class RaceEditorTest : public UserDataTest {
protected:
    void SetUp() override
    {
        UserDataTest::SetUp();
        vlRaceSlots() = vlRaceSlotTable();
        vlRaceSlots().SelectCurrent(0);
    }
    // A grid of columns x rows intersections, its map placed, no checkpoints.
    vlRaceEditor& Build(int columns, int rows, const char* shortcuts = nullptr)
    {
        vlGridCity city;
        city.columns = columns;
        city.rows = rows;
        TextTokenizer roads(city.Text());
        network.Read(roads.Get());
        editor = std::make_unique<vlRaceEditor>();
        editor->BuildNodes(network, 0);
        if (shortcuts) {
            TextTokenizer t(shortcuts);
            editor->ReadShortcutFile(t.Get());
        }
        TextTokenizer bounds("cityMinX: -50 cityMinZ: -50 cityMaxX: " + std::to_string(columns * 100 - 50) +
                             " cityMaxZ: " + std::to_string(rows * 100 - 50));
        EXPECT_TRUE(editor->ReadCityBounds(bounds.Get()));
        editor->PlaceNodesOnMap(Vector2{0.0f, 20.0f});
        return *editor;
    }
    // One update of the editor for each key, pressed alone.
    void Press(std::initializer_list<int> keys)
    {
        for (const int key : keys) {
            HeldKeys held;
            held.held = {key};
            editor->Update(held);
        }
    }
    // Updates without a key, as many as given.
    void Idle(int updates)
    {
        const HeldKeys none;
        for (int i = 0; i < updates; ++i)
            editor->Update(none);
    }
    // Opens the race options and waits until they have slid in.
    void OpenOptions()
    {
        Press({19});   // R
        Idle(vlRaceEditor::kSlideUpdates);
    }
    // Puts checkpoints on the given nodes in order.
    void Place(std::initializer_list<int> nodes)
    {
        for (const int node : nodes) {
            editor->Select(node);
            editor->ToggleCheckpoint();
        }
    }

    aiRailNetwork                 network;
    std::unique_ptr<vlRaceEditor> editor;
};
