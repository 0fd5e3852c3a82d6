/*
 * Builds the character that the Granny tests share, starting from generated sample bytes.
 * MountCharacter packs the models and clips into an archive, mounts it and points both Granny
 * lists at the folder inside; Model and Animation then look entries up there.
 * InstallCharacterModel goes one step further and writes a compiled model that refers to those
 * entries by name, so the archive has to be mounted before that model is used. TearDown resets the
 * global state that the tests touch.
 */
#include "rpg/models/granny/tests/GrannyCharacterFixture.h"

#include "platform/granny/GlbSamples.h"

#include "rpg/core/bench/StoredZipWriter.h"
#include "rpg/core/maths/MathTables.h"
#include "rpg/core/objects/dynamic/DynamicPropertyList.h"
#include "rpg/core/tests/ObjectStreamHelpers.h"
#include "rpg/models/Model.h"
#include "rpg/models/ModelList.h"
#include "rpg/models/granny/GrannyModelFile.h"
#include "rpg/models/granny/animation/GrannyAnimationFile.h"
#include "rpg/models/granny/plugins/GrannyPluginForCModel.h"
#include "rpg/models/granny/render/GrannyFrameCache.h"
#include "rpg/models/granny/render/GrannyRenderPath.h"
#include "rpg/world/entities/EntityBase.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

void GrannyCharacterTest::SetUp()
{
    DataFolderTest::SetUp();
    BuildMathTables();
    std::filesystem::create_directories("Data/Resources/Models3D");
    ResetGrannyRenderState();
}

void GrannyCharacterTest::TearDown()
{
    // These are process-wide pointers and settings; left as they are, they would carry over into
    // the next test and could point to objects that are already gone.
    CGrannyPluginForCModel::SetCurrent(nullptr);
    CEntityBase::SetCurrentEntity(nullptr);
    SetGrannyRenderScale(1.0f);
    GetGrannyModelList().UnloadAll();
    GetGrannyAnimationList().UnloadAll();
    DataFolderTest::TearDown();
}

void GrannyCharacterTest::MountCharacter(std::vector<std::pair<std::string, std::string>> extra)
{
    const std::vector<std::uint8_t> hero = MakeSampleHeroModel(), walk = MakeSampleWalkAnimation();
    const std::string walkBytes(walk.begin(), walk.end());
    // The list was taken by value, so the standard entries can be appended to the caller's extra
    // files without changing the caller's copy.
    extra.push_back({"Models3D/Hero.MODEL.GR2", std::string(hero.begin(), hero.end())});
    // Sorts first: index 0 of the model list, which slots without a model draw.
    extra.push_back({"Models3D/!None.MODEL.GR2", std::string(hero.begin(), hero.end())});
    extra.push_back({"Models3D/Walk01.ANIMATION.GR2", walkBytes});
    extra.push_back({"Models3D/Death.ANIMATION.GR2", walkBytes});
    WriteStoredZip("Data/Resources.zip", extra);
    // The archive must be complete on disk before mounting, and the lists are set up last because
    // they find their entries through the mounted archives.
    UnmountAll();
    MountArchives("Data", true, false);
    GetGrannyModelList().SetFolder("Granny Models", "Resources|Models3D", 0);
    GetGrannyAnimationList().SetFolder("Granny Animations", "Resources|Models3D", 0);
}

CGrannyModelFile* GrannyCharacterTest::Model(const char* name)
{
    return GetGrannyModelList().GetAt(GetGrannyModelList().FindIndexByName(name, 0));
}

CGrannyAnimationFile* GrannyCharacterTest::Animation(const char* name)
{
    return GetGrannyAnimationList().GetAt(GetGrannyAnimationList().FindIndexByName(name, 0));
}

std::unique_ptr<CGrannyPluginForCModel> GrannyCharacterTest::PluginFromText(const std::string& body)
{
    auto plugin = std::make_unique<CGrannyPluginForCModel>();
    EXPECT_TRUE(LoadText(*plugin, "CGrannyPluginForCModel\r\n{\r\n" + body + "}\r\n"));
    return plugin;
}

std::unique_ptr<CModel> GrannyCharacterTest::MakeCharacterModel()
{
    auto model = std::make_unique<CModel>();
    // The indices are written as names, so the text doesn't depend on the order in which the lists
    // hold their files.
    std::unique_ptr<CGrannyPluginForCModel> plugin = PluginFromText(
        "Assigned Models=Array\r\n{\r\nItem Count=1\r\nGranny Index=Models3D/Hero\r\n}\r\n"
        "Render List=Array\r\n{\r\nItem Count=1\r\nModel Name=Hero\r\n}\r\n"
        "Granny Animations=Array\r\n{\r\nItem Count=2\r\nGranny Index=Models3D/Walk01\r\n"
        "Granny Index=Models3D/Death\r\n}\r\n");
    // The plug-in is a dynamic property, so its slot is found by property name and created if the
    // model lacks one. The release hands the raw pointer to the model; the unique_ptr no longer
    // deletes it.
    const CProperty* property = CModel::GetStaticClassInfo()->GetDynamicProperties().Find("Plugin/Plugin");
    *static_cast<CObject**>(model->GetOrCreateDynamicValue(*property)) = plugin.release();
    return model;
}

std::uint32_t GrannyCharacterTest::InstallCharacterModel()
{
    std::unique_ptr<CModel> model = MakeCharacterModel();
    model->SetCompiledName("-Character");
    const std::string bytes =
        WriteToMemory(StreamMode::File, [&](CObjectFileStream& stream) { model->WriteBinary(stream); });
    std::filesystem::create_directories("Data/Cache/Models");
    // The temporary stream closes at the end of this statement, so the whole file is on disk
    // before SetFolder looks for models.
    std::ofstream("Data/Cache/Models/Character.mdl16", std::ios::binary) << bytes;
    GetModelList().SetFolder("Models", "Models", 0);
    return GetModelList().FindIndexByName("Character", kNoIndex);
}
