// A map drawn through the session's frame loop: a walking figure (8 directions of 8 frames at 8
// frames a second), a still crate and an explosion, authored as TGA folders and compiled by the
// model compiler. Frame 30 is compared with the picture kept in tests/data (written anew with
// UPDATE_WORLD_RENDER_REFERENCE set); later frames redraw only the cells under what moves; the
// crate stays baked in its tile and is found under its pixels.

#include "rpg/core/files/devices/FileOpenFlags.h"
#include "rpg/core/streams/TextObjectWriter.h"
#include "rpg/core/tests/DataFolderTest.h"
#include "rpg/graphics2d/Color.h"
#include "rpg/graphics2d/Frame.h"
#include "rpg/graphics2d/blits/BlitTables.h"
#include "rpg/graphics2d/files/Tga.h"
#include "rpg/graphics2d/tests/GraphicsTestSupport.h"
#include "rpg/models/Model.h"
#include "rpg/models/ModelList.h"
#include "rpg/models/compiler/ModelCompiler.h"
#include "rpg/models/sequences/RotationSequence.h"
#include "rpg/world/entities/animated/EntityAnimated.h"
#include "rpg/world/entities/animated/EntityDestructable.h"
#include "rpg/world/holder/LayerHolder.h"
#include "rpg/world/holder/tests/TestLayerHolder.h"
#include "rpg/world/map/Layer.h"
#include "rpg/world/map/terrain/PlasmaTileMap.h"
#include "rpg/world/render/tests/DrawingTestModels.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <numbers>
#include <sstream>
#include <string>

namespace {

using namespace LayerPartFlags;

constexpr float kStep = 1.0f / 30.0f;
constexpr std::uint32_t kExplosionFrames = 12;

std::string ReadWhole(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

class MapFrame : public DataFolderTest {
protected:
    void SetUp() override
    {
        DataFolderTest::SetUp();
        // The blend tables as the program's data loading builds them, whichever test ran before.
        BuildBlitScaleTables();
        AuthorModels();
        GetModelList().SetFolder("Models", "Models", 0);
        m_session = std::make_unique<CTestLayerHolder>(800, 600);
        {
            CLayer empty(m_session->GetBackBuffer());
            empty.SetSize(1024, 1024);
            ASSERT_TRUE(empty.SaveToFile("Levels/Frame.kiv", true));
        }
        m_map = m_session->LoadMap("Frame", 0);
        ASSERT_NE(m_map, nullptr);
        OpenNeutralGround(*m_map);
        m_session->SetPlayerLayer(m_map, -1);
        m_session->SetInGame(true);
    }
    void TearDown() override
    {
        m_session.reset();
        GetModelList().SetFolder("Models", "", 0);
        DataFolderTest::TearDown();
    }

    // One sequence folder "Idle" of the model: `count` frames in `rotations` rotations, each
    // painted by paint(frame, index).
    template <typename Paint>
    static void AuthorSequence(const std::string& model, std::uint32_t count, std::uint32_t rotations,
                               std::uint32_t width, std::uint32_t height, Paint paint)
    {
        CRotationSequence sequence;
        sequence.ResetToDefaults();
        for (std::uint32_t i = 0; i < count; ++i) {
            auto* placeholder = new CFrame;
            placeholder->Create(1, 1, 16);
            sequence.AppendFrame(placeholder);
        }
        sequence.SetRotationCount(rotations);
        sequence.SetPropertyFromText("Image/Frames Per Second", "8", nullptr);
        const std::string folder = "Models/-" + model + "/Idle/";
        ASSERT_TRUE(SaveObjectToFile(sequence, (folder + "Properties.txt").c_str(), kOpenMakeFolders));
        for (std::uint32_t i = 0; i < count; ++i) {
            CFrame frame;
            frame.Create(width, height, 32);
            frame.Clear();
            paint(frame, i);
            ASSERT_TRUE(TgaWriteImage(&frame, (folder + std::to_string(100 + i) + ".tga").c_str(), kOpenMakeFolders));
        }
        // A model of defaults. Its references to other models are left out of the text and stand
        // for entry 0 of the model list when compiled, which is none.
        CModel properties;
        properties.ResetToDefaults();
        const std::string path = "Models/-" + model + "/Properties.txt";
        ASSERT_TRUE(SaveObjectToFile(properties, path.c_str(), kOpenMakeFolders));
        std::istringstream written(ReadWhole("Data/" + path));
        std::string kept;
        for (std::string line; std::getline(written, line);)
            if (line.find("Also Render=") == std::string::npos && line.find("Explosion=") == std::string::npos)
                kept += line + "\n";
        Put("Data/" + path, kept);
    }

    // Paints opaque pixels (blue, green, red, alpha in memory) into a 32-bit frame.
    static void Fill(CFrame& frame, LONG left, LONG top, LONG right, LONG bottom, const CColor& colour)
    {
        const std::uint32_t value = 0xFF000000u | (std::uint32_t{colour.GetRed()} << 16) |
                                    (std::uint32_t{colour.GetGreen()} << 8) | colour.GetBlue();
        auto* pixels = reinterpret_cast<std::uint32_t*>(frame.GetPixels());
        for (LONG y = top; y < bottom; ++y)
            for (LONG x = left; x < right; ++x)
                pixels[y * static_cast<LONG>(frame.GetWidth()) + x] = value;
    }

    static void AuthorModels()
    {
        // The walker: a body whose colour tells the frame, a head that tells the direction.
        AuthorSequence("Walker", 64, 8, 20, 28, [](CFrame& frame, std::uint32_t i) {
            const auto direction = static_cast<std::uint8_t>(i / 8), step = static_cast<std::uint8_t>(i % 8);
            Fill(frame, 4, 8, 16, 26, CColor(40 + step * 25, 60, 200 - step * 20, 255));
            Fill(frame, 2 + direction * 2, 2, 6 + direction * 2, 8, CColor(255, 230, 180, 255));
        });
        AuthorSequence("Crate", 1, 1, 24, 24, [](CFrame& frame, std::uint32_t) {
            Fill(frame, 0, 0, 24, 24, CColor(90, 60, 20, 255));
            Fill(frame, 3, 3, 21, 21, CColor(160, 110, 50, 255));
        });
        AuthorSequence("Explosion", kExplosionFrames, 1, 32, 32, [](CFrame& frame, std::uint32_t i) {
            const auto half = static_cast<LONG>(4 + i);
            Fill(frame, 16 - half, 16 - half, 16 + half, 16 + half, CColor(255, 140 + i * 8, 0, 255));
            Fill(frame, 14, 14, 18, 18, CColor(255, 255, 200, 255));
        });
        // Compiled with the model list that the game will have.
        GetModelList().SetFolder("Models", "Models", 0);
        for (const char* model : {"Walker", "Crate", "Explosion"})
            ASSERT_TRUE(CompileModel("Models", model, 16));
    }

    CEntityBase* Place(const char* model, CClassInfo* entityClass, float x, float y)
    {
        CEntityBase* entity = CModel::CreateEntity(GetModelList().FindIndexByName(model, kNoIndex), entityClass, nullptr);
        entity->SetPosition(x, y);
        m_map->AddLayerPart(entity);
        return entity;
    }

    // Advances the figures as their behaviours would for frame n, then runs the session's frame.
    void RunFrame(int n)
    {
        const float seconds = static_cast<float>(n) * kStep;
        const std::uint32_t direction = static_cast<std::uint32_t>(n / 4) % 8;
        m_walker->SetMovingAngle(static_cast<float>(direction) * 2.0f * std::numbers::pi_v<float> / 8.0f, false);
        m_walker->SetCurFrame(seconds * 8.0f);
        if (m_explosion != nullptr) {
            const float position = seconds * 8.0f;
            if (position < static_cast<float>(kExplosionFrames)) {
                m_explosion->SetCurFrame(position);
            } else {
                m_explosion->FlagForDeletion();
                m_explosion = nullptr;
            }
        }
        m_session->Update(kStep);
        m_session->Draw();
    }

    std::uint16_t Pixel(std::int32_t x, std::int32_t y) const
    {
        return static_cast<std::uint16_t>(m_session->GetBackBuffer()->GetPixel(x, y));
    }

    std::unique_ptr<CLayerHolder> m_session;
    CLayer*                       m_map = nullptr;
    CEntityAnimated*              m_walker = nullptr;
    CEntityAnimated*              m_explosion = nullptr;
    ScopedScreenDepth             m_depth{16};
};

TEST_F(MapFrame, AnimatedStillAndPassingFiguresThroughTheFrameLoop)
{
    CEntityBase* crate = Place("Crate", CEntityDestructable::GetStaticClassInfo(), 300.0f, 300.0f);
    m_walker = static_cast<CEntityAnimated*>(Place("Walker", CEntityAnimated::GetStaticClassInfo(), 400.0f, 300.0f));
    m_explosion =
        static_cast<CEntityAnimated*>(Place("Explosion", CEntityAnimated::GetStaticClassInfo(), 520.0f, 300.0f));
    // Figures that play their frames are no still pieces.
    m_walker->RemoveFlags(kStationary);
    m_explosion->RemoveFlags(kStationary);

    for (int n = 1; n <= 30; ++n)
        RunFrame(n);

    // Frame 30 against the kept picture.
    CFrame picture;
    picture.Create(800, 600, 24);
    for (std::int32_t y = 0; y < 600; ++y)
        for (std::int32_t x = 0; x < 800; ++x) {
            CColor colour;
            m_session->GetBackBuffer()->GetPixelColor(x, y, &colour);
            picture.SetPixel(x, y, &colour);
        }
    ASSERT_TRUE(TgaWriteImage(&picture, "Frame30.tga", 0));
    const std::string shot = ReadWhole("Data/Frame30.tga");
    ASSERT_FALSE(shot.empty());
    const std::string reference = std::string(WORLD_RENDER_TEST_DATA) + "/MapFrame30.tga";
    if (std::getenv("UPDATE_WORLD_RENDER_REFERENCE"))
        std::ofstream(reference, std::ios::binary) << shot;
    EXPECT_TRUE(shot == ReadWhole(reference)) << "frame 30 differs from " << reference;

    // Steady frames: only the cells under the walker and the explosion (row 4, columns 6 to 8)
    // are drawn; the crate's tile is neither baked again nor drawn. The two cells the explosion
    // leaves, drawn from the unshaded ground while it lasted, get their presented images then.
    const std::uint32_t bakes = m_map->GetSaveData().GetTerrain()->GetTiles().GetBakeCount();
    constexpr std::uint16_t kSentinel = 0x0842;
    for (int n = 31; n <= 60; ++n) {
        CFrame* back = m_session->GetBackBuffer();
        auto* pixels = reinterpret_cast<std::uint16_t*>(back->GetPixels());
        std::fill(pixels, pixels + 800 * 600, kSentinel);
        RunFrame(n);
        RECT changed{800, 600, 0, 0};
        for (std::int32_t y = 0; y < 600; ++y)
            for (std::int32_t x = 0; x < 800; ++x)
                if (Pixel(x, y) != kSentinel && !(x == 0 && y == 0))  // (0, 0): the present's check pixel
                    changed = {std::min<LONG>(changed.left, x), std::min<LONG>(changed.top, y),
                               std::max<LONG>(changed.right, x + 1), std::max<LONG>(changed.bottom, y + 1)};
        const bool explosionGone = n > 45;  // deleted at frame 45 (its 12th frame is over)
        const RECT expected{384, 256, explosionGone ? 448 : 576, 320};
        EXPECT_TRUE(changed.left == expected.left && changed.top == expected.top &&
                    changed.right == expected.right && changed.bottom == expected.bottom)
            << "frame " << n << ": " << changed.left << "," << changed.top << "," << changed.right << ","
            << changed.bottom;
    }
    EXPECT_EQ(m_map->GetSaveData().GetTerrain()->GetTiles().GetBakeCount(), bakes + 2);

    EXPECT_EQ(m_map->FindPartAt(POINT{300, 300}, 0, nullptr, 0, 0, 0), crate);
    EXPECT_EQ(m_map->FindPartAt(POINT{289, 289}, 0, nullptr, 0, 0, 0), crate) << "its border";
    EXPECT_EQ(m_map->FindPartAt(POINT{250, 300}, 0, nullptr, 0, 0, 0), nullptr);
}

}  // namespace
