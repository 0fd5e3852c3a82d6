// A model authored as folders of properties and TGA frames, compiled, packed into an archive that
// the file system mounts, listed, and made into an entity.

#include "rpg/ai/base/AnimationTrigger.h"
#include "rpg/core/files/devices/FileOpenFlags.h"
#include "rpg/core/files/devices/VirtualFileSystem.h"
#include "rpg/core/streams/TextObjectWriter.h"
#include "rpg/graphics2d/Frame.h"
#include "rpg/graphics2d/files/Tga.h"
#include "rpg/models/Model.h"
#include "rpg/models/ModelList.h"
#include "rpg/models/compiler/ModelCompiler.h"
#include "rpg/models/sequences/RotationSequence.h"
#include "rpg/models/tests/ModelTestSupport.h"
#include "rpg/world/entities/animated/EntityAnimated.h"

#include "rpg/core/tests/DataFolderTest.h"
#include "rpg/core/tests/ZipTestArchives.h"
#include "rpg/graphics2d/tests/GraphicsTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <numbers>
#include <vector>

namespace {

constexpr std::uint32_t kSide = 8;

// An 8 x 8 frame, transparent but for one white pixel at (marker, marker / 2).
void WriteMarkedFrame(const std::string& path, std::uint32_t marker)
{
    CFrame frame;
    frame.Create(kSide, kSide, 32);
    std::memset(frame.GetPixels(), 0, kSide * kSide * 4);
    std::uint32_t white = 0xFFFFFFFFu;
    std::memcpy(frame.GetPixels() + ((marker / 2) * kSide + marker) * 4, &white, 4);
    ASSERT_TRUE(TgaWriteImage(&frame, path.c_str(), kOpenMakeFolders));
}

class Goblin : public DataFolderTest {
protected:
    void TearDown() override
    {
        GetModelList().SetFolder("Models", "", 0);
        DataFolderTest::TearDown();
    }

    // Models/Monsters/-Goblin: Idle (8 rotations of 4 frames, each rotation marked at its own
    // pixel, frame 1 of every rotation moved by (2, 1)) and Spin (8 frames, a trigger on each).
    void Author()
    {
        CModel model;
        model.ResetToDefaults();
        ASSERT_TRUE(SaveObjectToFile(model, "Models/Monsters/-Goblin/Properties.txt", kOpenMakeFolders));

        CRotationSequence idle;
        MakeFrames(&idle, 32, 8);
        for (std::uint32_t r = 0; r < 8; ++r)
            idle.SetFrameDelta(r * 4 + 1, 2, 1);
        ASSERT_TRUE(SaveObjectToFile(idle, "Models/Monsters/-Goblin/Idle/Properties.txt", kOpenMakeFolders));
        for (std::uint32_t i = 0; i < 32; ++i)
            WriteMarkedFrame("Models/Monsters/-Goblin/Idle/" + std::to_string(100 + i) + ".tga", i / 4);

        CRotationSequence spin;
        MakeFrames(&spin, 8, 1);
        AttachRecordingTriggers(&spin, &m_fired);
        ASSERT_TRUE(SaveObjectToFile(spin, "Models/Monsters/-Goblin/Spin/Properties.txt", kOpenMakeFolders));
        for (std::uint32_t i = 0; i < 8; ++i)
            WriteMarkedFrame("Models/Monsters/-Goblin/Spin/" + std::to_string(100 + i) + ".tga", 0);
    }

    std::vector<int> m_fired;
};

}  // namespace

TEST_F(Goblin, CompiledIntoAMountedArchiveAndPlacedOnA32BitScreen)
{
    if (!HavePython())
        GTEST_SKIP() << "no Python to pack the archive";
    ScopedScreenDepth screen(32);
    Author();
    ASSERT_TRUE(CompileModel("Models", "Monsters/Goblin", 32));
    const std::string compiled = ReadBinaryFile("Data/Cache/Models/Monsters/-Goblin.mdl32");
    ASSERT_FALSE(compiled.empty());
    // Only the archive holds the model now.
    std::filesystem::remove_all("Data/Models");
    std::filesystem::remove_all("Data/Cache");
    ASSERT_TRUE(MakeZipWithPython("Data/Cache.zip", {{"Models/Monsters/-Goblin.mdl32", compiled}}));
    UnmountAll();
    MountArchives("Data", true, false);

    GetModelList().SetFolder("Models", "Models", 0);
    ASSERT_EQ(GetModelList().GetCount(), 2u);
    EXPECT_STREQ(GetModelList().GetItemName(0), "!Unknown Model");  // built by the list
    EXPECT_STREQ(GetModelList().GetItemName(1), "Monsters/Goblin");

    std::unique_ptr<CEntityBase> entity(CModel::CreateEntity(1, CEntityAnimated::GetStaticClassInfo(), nullptr));
    ASSERT_NE(entity, nullptr);
    EXPECT_TRUE(entity->HasFlags(LayerPartFlags::kStationary));
    EXPECT_STREQ(entity->GetCurrentSequenceName(), "Idle");

    // Facing π/2 shows rotation 2: its marker, pixel (2, 1) of an 8 x 8 frame whose hot spot is
    // its centre, lands at (-2, -3) from the entity.
    CRotationSequence* idle = entity->GetCurrentSequence();
    ASSERT_NE(idle, nullptr);
    ASSERT_EQ(idle->GetRotationCount(), 8u);
    const std::int32_t index = idle->GetFrameIndex(0, std::numbers::pi_v<float> / 2, 0, 0);
    ASSERT_EQ(index, 8);
    const CFrame* frame = idle->GetFrame(static_cast<std::uint32_t>(index));
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->GetXOffset(), -4);
    EXPECT_EQ(frame->GetYOffset(), -4);
    EXPECT_NE(frame->GetPixel(-2, -3), 0u);
    EXPECT_EQ(frame->GetPixel(-3, -3), 0u);
    // Frame 1 of the rotation is drawn back by its delta, so that the figure stays put.
    EXPECT_EQ(idle->GetFrame(9)->GetXOffset(), -6);
    EXPECT_EQ(idle->GetFrame(9)->GetYOffset(), -5);

    CModel*            model = entity->GetModel();
    CRotationSequence* spin  = model->GetSequence(static_cast<std::uint32_t>(model->FindSequenceIndex("Spin")));
    ASSERT_NE(spin, nullptr);
    CRecordingAction::s_pRecord = &m_fired;
    m_fired.clear();
    spin->FireTriggersForward(6.5f, 9.2f, entity.get());
    EXPECT_EQ(m_fired, (std::vector<int>{7, 0, 1}));
    CRecordingAction::s_pRecord = nullptr;
}
