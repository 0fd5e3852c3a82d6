// The race editor's map files: the city bounds ("<city>_dim") and the player-only shortcut file.
// Bounds the editor takes place every node at a finite point; the shortcut file adds at most its
// bound of points. Malformed numbers end in the tokenizer's caught fatal report. The first byte
// chooses the file.
// Inputs up to 4 KiB: both files are a few lines.

#include "racing/vlgame/editor/fuzz/EditorFixture.h"

#include "platform/win32/system/processes/Process.h"

#include <cmath>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    FuzzConsoleCapture console;
    FuzzMemoryStream   input(data + 1, size - 1);
    datAsciiTokenizer  reader("fuzz", input.Get());
    vlRaceEditor       editor;
    editor.BuildNodes(vlFuzzEditorRoads(), 0);
    const std::size_t roadNodes = editor.Nodes().size();
    CatchProcessExit([&] {
        if (data[0] & 1) {
            editor.ReadShortcutFile(reader);
            if (editor.Nodes().size() > roadNodes + vlRaceEditor::kMaxShortcutNodes)
                std::abort();
            return;
        }
        if (!editor.ReadCityBounds(reader))
            return;
        editor.PlaceNodesOnMap(Vector2{0.0f, 20.0f});
        for (const vlRaceEditorNode& node : editor.Nodes())
            if (!std::isfinite(node.mapX) || !std::isfinite(node.mapY))
                std::abort();
    });
    return 0;
}
