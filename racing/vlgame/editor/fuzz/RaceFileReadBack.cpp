// The race editor's race file read back by the game's race-file reader: the input plays edits on
// the map (each byte a command: toggle a node, move or time a checkpoint, opponents, laps, order,
// a random race), then the race is saved as text and read as a race file; the reader must take
// it without a fatal report and find as many checkpoints as the editor had.
// Inputs up to 1 KiB: a few hundred edits reach every state of a 12-node map.

#include "racing/vlgame/editor/fuzz/EditorFixture.h"
#include "racing/vlrace/race/RaceBase.h"

#include "platform/win32/system/processes/Process.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzConsoleCapture console;
    vlRaceEditor       editor;
    vlFuzzEditor(editor);
    const int nodes = static_cast<int>(editor.Nodes().size());
    for (std::size_t i = 0; i < size; ++i) {
        const int value = data[i] & 31;
        switch (data[i] >> 5) {
        case 0:
        case 1:
            editor.Select(value % nodes);
            editor.ToggleCheckpoint();
            break;
        case 2: editor.MoveCheckpoint(value & 1 ? 1 : -1); break;
        case 3: editor.ChangeTime(value - 16); break;
        case 4: editor.SetOpponents(value % 5, value % 32, (value * 7) % 32); break;
        case 5: editor.RaceSettings().laps = 1 + value % 4; editor.RebuildPaths(); break;
        case 6: editor.RaceSettings().raceType = (value & 1 ? 4 : 7) + value % 3; editor.RebuildPaths(); break;
        default: editor.GenerateRandomRace(value); break;
        }
    }
    vlFuzzCheckCheckpoints(editor);
    const int count = vlRaceEditor::GetNumCheckpoints();
    if (count < 2)
        return 0;
    vlRaceRecord& current = vlRaceSlots().Current();
    current = vlRaceRecord::Default(0);
    editor.ToRecord(current);
    const std::string text = editor.RaceFileText();
    FuzzMemoryStream  input(text.data(), text.size());
    datAsciiTokenizer reader("myRaceFile", input.Get());
    vlRaceBase        race;
    if (CatchProcessExit([&] { race.Load(reader, nullptr); }))
        std::abort();
    if (race.GetCheckpointCount() != count)
        std::abort();
    return 0;
}
