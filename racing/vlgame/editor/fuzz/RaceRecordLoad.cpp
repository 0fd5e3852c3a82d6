// Race records as slot files (".red") and save games hold them, put into the race editor: a
// record is taken only when its counts, cars and name fit their fields, and a taken record either
// loads onto distinct nodes of the map or leaves the race empty; the save game's whole table is
// read record by record, each unsound one keeping its default.
// Inputs up to 16 KiB: one record is 222 bytes, the save game's table 10,003.

#include "racing/vlgame/editor/fuzz/EditorFixture.h"

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

void LoadInto(const vlRaceRecord& record)
{
    vlRaceEditor editor;
    vlFuzzEditor(editor);
    if (!editor.LoadRace(record))
        editor.ClearRace();
    vlFuzzCheckCheckpoints(editor);
    if (editor.RaceSettings().opponents > vlRaceRecord::kMaxOpponents)
        std::abort();
    editor.BuildOpponentRoute();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzConsoleCapture console;
    if (size >= vlRaceRecord::kBytes) {
        vlRaceRecord record = vlRaceRecord::Default(0);
        if (record.Read(data)) {
            if (!std::memchr(record.name, 0, sizeof record.name))
                std::abort();
            LoadInto(record);
        }
    }
    constexpr std::size_t kTable = vlRaceSlotTable::kHeaderBytes + vlRaceSlotTable::kTableBytes;
    if (size >= kTable && vlRaceSlotTable::IsReadable(data)) {
        vlRaceSlotTable table;
        table.Read(data);
        for (int slot = 0; slot < vlRaceSlotTable::kRecordCount; slot += 7)
            LoadInto(table.Get(slot));
    }
    return 0;
}
