/*
 * Checks the switch functions against real model files instead of stubs. AddModel builds a model
 * and writes it to the data folder, MakeEntity points the shared model list at that folder and
 * makes an entity from it, and Run passes time so that a flip can finish. A test therefore writes
 * all its models before it makes its first entity.
 */
#include "rpg/core/tests/DataFolderTest.h"
#include "rpg/core/tests/ObjectStreamHelpers.h"
#include "rpg/graphics2d/Frame.h"
#include "rpg/graphics2d/tests/GraphicsTestSupport.h"
#include "rpg/models/Model.h"
#include "rpg/models/ModelList.h"
#include "rpg/models/sequences/RotationSequence.h"
#include "rpg/script/parts/Switches.h"
#include "rpg/script/tests/ScriptTestSupport.h"
#include "rpg/world/entities/animated/EntityAnimated.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Switch models in the game's model list: each sequence has two frames in one rotation at 4
// frames a second, so playing it once takes half a second.
class Switches : public DataFolderTest {
protected:
    // The model list outlives the fixture, so its folder is changed before the base class tears
    // down its own part.
    void TearDown() override
    {
        GetModelList().SetFolder("Models", "", 0);
        DataFolderTest::TearDown();
    }

    // Frames go to their sequence and sequences to the model, so nothing is deleted here. The
    // model itself is only needed until its bytes are written.
    void AddModel(const char* name, const std::vector<const char*>& sequences)
    {
        CModel model;
        model.ResetToDefaults();
        for (const char* sequenceName : sequences) {
            auto* sequence = new CRotationSequence;
            sequence->ResetToDefaults();
            for (int i = 0; i < 2; ++i) {
                auto* frame = new CFrame;
                frame->Create(4, 2, 16);
                sequence->AppendFrame(frame);
            }
            sequence->SetRotationCount(1);
            sequence->SetPropertyFromText("Image/Frames Per Second", "4", nullptr);
            model.AddSequence(sequenceName, sequence);
        }
        model.SetCompiledName((std::string("-") + name).c_str());
        Put(std::string("Data/Cache/Models/") + name + ".mdl16",
            WriteToMemory(StreamMode::File, [&](CObjectFileStream& stream) { model.WriteBinary(stream); }));
    }

    // An animated entity of the named model showing `shown`.
    std::unique_ptr<CEntityAnimated> MakeEntity(const char* model, const char* shown)
    {
        GetModelList().SetFolder("Models", "Models", 0);
        auto entity = std::make_unique<CEntityAnimated>();
        entity->ResetToDefaults();
        entity->SetModel(GetModelList().FindIndexByName(model, kNoIndex));
        // EXPECT and not ASSERT, because a fatal check cannot be used in a function that returns a
        // value.
        EXPECT_TRUE(entity->SetSequence(shown));
        return entity;
    }

    // Returns a string, so that EXPECT_EQ compares the text and not two pointers.
    static std::string Shows(const CEntityAnimated& entity) { return entity.GetCurrentSequenceName(); }
    static void        Run(CEntityAnimated& entity, float seconds)
    {
        // Steps at 30 updates a second: 0.6 seconds take about 18 of them, safely past the half
        // second a sequence lasts.
        for (float t = 0.0f; t < seconds; t += 1.0f / 30) entity.UpdateAIs(1.0f / 30);
    }

    // Holds the screen at 16 bits during each test, the depth the frames are created with.
    ScopedScreenDepth m_depth{16};
};

TEST_F(Switches, FlipBetweenRestStatesAndRefuseWhileMoving)
{
    AddModel("Lever", {"Idle", "Switching", "Switched"});
    std::unique_ptr<CEntityAnimated> lever = MakeEntity("Lever", "Idle");
    EXPECT_TRUE(IsSwitch(lever.get()));
    EXPECT_TRUE(IsSwitchAtRest(lever.get()));

    EXPECT_TRUE(FlipSwitch(lever.get()));
    // The moving sequence shows as soon as FlipSwitch returns, without an update. That is why a
    // second flip in the same frame is refused.
    EXPECT_EQ(Shows(*lever), "Switching");
    EXPECT_FALSE(IsSwitchAtRest(lever.get()));
    EXPECT_FALSE(FlipSwitch(lever.get()));
    Run(*lever, 0.6f);
    EXPECT_EQ(Shows(*lever), "Switched");
    EXPECT_TRUE(IsSwitchAtRest(lever.get()));

    EXPECT_TRUE(FlipSwitch(lever.get()));
    // Both directions play "Switching", so only the sequence reached at the end shows that this
    // flip went back.
    EXPECT_EQ(Shows(*lever), "Switching");
    Run(*lever, 0.6f);
    EXPECT_EQ(Shows(*lever), "Idle");
}

TEST_F(Switches, ModelsDecideWhatASwitchIsAndWhereItEnds)
{
    // "idle" is in lower case on purpose: lookups ignore case, while the entity reports the name
    // as the model spells it.
    AddModel("Button", {"idle", "Switch"});
    AddModel("Door", {"Idle", "Open"});
    AddModel("Jammed", {"Switching", "Switched"});

    // Without "Switched" the switch plays towards "Idle" again; "Switch" stands in for "Switching".
    std::unique_ptr<CEntityAnimated> button = MakeEntity("Button", "Idle");
    EXPECT_TRUE(IsSwitch(button.get()));
    EXPECT_TRUE(FlipSwitch(button.get()));
    EXPECT_EQ(Shows(*button), "Switch");
    Run(*button, 0.6f);
    EXPECT_EQ(Shows(*button), "idle");

    std::unique_ptr<CEntityAnimated> door = MakeEntity("Door", "Idle");
    EXPECT_FALSE(IsSwitch(door.get()));
    // Showing "Idle" is enough to be at rest. The flip then gets past that test and stops because
    // the model has no moving sequence.
    EXPECT_TRUE(IsSwitchAtRest(door.get()));
    EXPECT_FALSE(FlipSwitch(door.get()));

    std::unique_ptr<CEntityAnimated> jammed = MakeEntity("Jammed", "Switched");
    // The way back from "Switched" needs "Idle", which this model lacks, so the flip is refused
    // although a moving sequence exists.
    EXPECT_FALSE(FlipSwitch(jammed.get()));

    // A part that is not an animated entity takes the same way out as a null pointer.
    CTestScriptPart plain;
    EXPECT_FALSE(IsSwitch(&plain));
    EXPECT_FALSE(IsSwitchAtRest(&plain));
    EXPECT_FALSE(FlipSwitch(&plain));
    EXPECT_FALSE(FlipSwitch(nullptr));
}

}  // namespace
