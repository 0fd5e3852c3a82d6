/*
 * Builds small models in memory and brings them in through the game's own model list. AddModel
 * makes the sequences and passes the model to InstallModel, which writes it as a compiled file,
 * has the list scan the folder and then sets the properties on the loaded copy.
 */
#include "rpg/world/tests/EntityTestModels.h"

#include "rpg/core/tests/ObjectStreamHelpers.h"
#include "rpg/graphics2d/Frame.h"
#include "rpg/models/Model.h"
#include "rpg/models/ModelList.h"
#include "rpg/models/sequences/RotationSequence.h"

#include <string>

void EntityModels::TearDown()
{
    // The list is not a member of the fixture, so the folder that InstallModel gave it has to be
    // reset before the base class tears down.
    GetModelList().SetFolder("Models", "", 0);
    DataFolderTest::TearDown();
}

void EntityModels::AddModel(const char* name, const std::vector<STestSequence>& sequences,
                            const std::vector<std::pair<const char*, const char*>>& properties)
{
    CModel model;
    model.ResetToDefaults();
    for (const STestSequence& entry : sequences) {
        auto* sequence = new CRotationSequence;
        sequence->ResetToDefaults();
        // The count covers all directions together; zero leaves a valid sequence without frames.
        for (std::uint32_t i = 0; i < entry.frames; ++i) {
            auto* frame = new CFrame;
            frame->Create(4, 2, 16);
            sequence->AppendFrame(frame);
        }
        sequence->SetRotationCount(entry.rotations);
        sequence->SetPropertyFromText("Frames Per Second", "4", nullptr);
        model.AddSequence(entry.name, sequence);
    }
    InstallModel(name, model, properties);
}

void EntityModels::InstallModel(const char* name, CModel& model,
                                const std::vector<std::pair<const char*, const char*>>& properties)
{
    model.SetCompiledName((std::string("-") + name).c_str());
    // The file has to be in place before SetFolder below, which is what makes the list find it.
    Put(std::string("Data/Cache/Models/") + name + ".mdl16",
        WriteToMemory(StreamMode::File, [&](CObjectFileStream& stream) { model.WriteBinary(stream); }));
    GetModelList().SetFolder("Models", "Models", 0);
    // Set on the loaded model: the compiled form keeps the sequences only.
    CModel* loaded = GetModelList().GetAt(FindModel(name));
    // On failure this returns from InstallModel only; the calling test runs on.
    ASSERT_NE(loaded, nullptr);
    for (const auto& [property, value] : properties) loaded->SetPropertyFromText(property, value, nullptr);
}

std::uint32_t EntityModels::FindModel(const char* name) { return GetModelList().FindIndexByName(name, kNoIndex); }
