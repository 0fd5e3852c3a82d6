// The map AIs of a busy scene against a frame:
//   - one map update with 100 idle walkers, 20 doors that keep opening and closing and a landscape
//     AI that keeps reshaping its ground, against the 1/30 s a frame's update may take.
#include "rpg/ai/base/control/IdleAI.h"
#include "rpg/ai/bench/FrameBudget.h"
#include "rpg/ai/paths/tests/WalkerModel.h"
#include "rpg/core/files/devices/VirtualFileSystem.h"
#include "rpg/core/tests/ObjectStreamHelpers.h"
#include "rpg/graphics2d/Frame.h"
#include "rpg/models/Model.h"
#include "rpg/models/ModelList.h"
#include "rpg/models/sequences/RotationSequence.h"
#include "rpg/world/entities/ai/DoorAI.h"
#include "rpg/world/entities/ai/LandscapeAI.h"
#include "rpg/world/entities/characters/EntityWalking.h"
#include "rpg/world/map/Layer.h"
#include "rpg/world/parts/SimpleLayerPart.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// A door whose motions have 10 frames at 10 a second.
std::string CompiledDoorModel()
{
    CModel model;
    model.ResetToDefaults();
    // A door at rest has one frame; a turn has ten, which at 10 frames a second lasts 1 s. The
    // sequences and frames made here are handed on to the model and not deleted in this function.
    for (const auto& [name, frames] : {std::pair{"Closed", 1}, {"Opening", 10}, {"Open", 1}, {"Closing", 10}}) {
        auto* sequence = new CRotationSequence;
        sequence->ResetToDefaults();
        for (int i = 0; i < frames; ++i) {
            auto* frame = new CFrame;
            frame->Create(4, 2, 16);
            sequence->AppendFrame(frame);
        }
        sequence->SetRotationCount(1);
        sequence->SetPropertyFromText("Frames Per Second", "10", nullptr);
        model.AddSequence(name, sequence);
    }
    model.SetCompiledName("-Door");
    return WriteToMemory(StreamMode::File, [&](CObjectFileStream& stream) { model.WriteBinary(stream); });
}

// The walker and door models in a data folder of their own, mounted for the run.
struct SSceneData {
    SSceneData() : folder(std::filesystem::temp_directory_path() / ("map-ais-bench-" + std::to_string(getpid())))
    {
        SetScreenBitsPerPixel(16);
        std::filesystem::create_directories(folder / "Cache/Models");
        // Both model files are on disk before the folder is mounted and the door is looked up by
        // name.
        std::ofstream(folder / "Cache/Models/Walker.mdl16", std::ios::binary) << CompiledWalkerModel();
        std::ofstream(folder / "Cache/Models/Door.mdl16", std::ios::binary) << CompiledDoorModel();
        UnmountAll();
        MountArchives(folder.c_str(), true, true);
        walker = InstallWalkerModel();
        door = GetModelList().FindIndexByName("Door", kNoIndex);
    }
    ~SSceneData()
    {
        // Undone in this order so that the model list and the mounts let go of the folder before
        // its files are deleted.
        GetModelList().SetFolder("Models", "", 0);
        UnmountAll();
        std::filesystem::remove_all(folder);
    }

    std::filesystem::path folder;
    std::uint32_t         walker = 0, door = 0;
};

void BM_IdlersDoorsAndLandscapeAgainstAFrame(benchmark::State& state)
{
    // Declared before the map and so destroyed after it: the map is torn down while the models are
    // still installed and their folder is still mounted.
    SSceneData data;
    CLayer map;
    map.SetSize(1024, 1024);
    for (int i = 0; i < 100; ++i) {
        auto* walker = new CEntityWalking;
        walker->ResetToDefaults();
        walker->SetModel(data.walker);
        // A 10 x 10 grid from 40 to 850 each way, inside the 1024 map: walker 37 stands at (670,
        // 310).
        walker->SetPosition(static_cast<float>(40 + (i % 10) * 90), static_cast<float>(40 + (i / 10) * 90));
        map.AddLayerPart(walker);
        auto* idle = new CIdleAI;
        idle->ResetToDefaults();
        walker->AddAI(idle);
    }
    std::vector<CEntityAnimated*> doors;
    for (int i = 0; i < 20; ++i) {
        auto* door = new CEntityAnimated;
        door->ResetToDefaults();
        door->SetModel(data.door);
        // Half the doors start open and half closed, so a toggle does not send them all the same
        // way.
        door->SetSequence(i % 2 ? "Open" : "Closed");
        // Five doors to a row and four rows, from (80, 80) to (880, 830).
        door->SetPosition(static_cast<float>(80 + (i % 5) * 200), static_cast<float>(80 + (i / 5) * 250));
        map.AddLayerPart(door);
        auto* ai = new CDoorAI;
        ai->ResetToDefaults();
        door->AddAI(ai);
        doors.push_back(door);
    }
    auto* ground = new CSimpleLayerPart;
    ground->ResetToDefaults();
    ground->SetPosition(512.0f, 512.0f);
    map.AddLayerPart(ground);
    auto* landscape = new CLandscapeAI;
    // Stop When=Never keeps the landscape AI from ending, so the last iterations carry the same
    // load as the first.
    LoadText(*landscape, "CLandscapeAI\r\n{\r\n\tWidth=256\r\n\tHeight=256\r\n\tStop When=Never\r\n}\r\n");
    ground->AddAI(landscape);

    const std::vector<POINT> views{{112, 212}};
    // Counts steps across iterations for the toggling below. Fifteen steps of 1/30 s make 0.5 s of
    // map time, while a door's turn lasts 1 s, so the next toggle arrives before a turn has run
    // its full length. Sending the toggles is part of the timed step.
    int step = 0;
    CMessage toggle(CDoorAI::ToggleDoorTypeId());
    ReportAgainstFrame(state, [&] {
        // Every door turns round twice a second, so the motions never settle.
        if (++step % 15 == 0)
            for (CEntityAnimated* door : doors) door->HandleMessage(&toggle);
        map.Update(views, 1.0f / 30);
    });
}
BENCHMARK(BM_IdlersDoorsAndLandscapeAgainstAFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
