// Fuzzes the plug-ins of 3D characters: the input is a model plug-in's text body and an entity
// plug-in's text body (separated by a 0 byte), with hostile slot names, attachment slots, bones
// and hue remappers; then one frame of a skeletal sequence is requested for that appearance and
// one bone position asked. Either the frame is drawn or the empty frame is shown; nothing reads
// out of range. Values a list cannot resolve may end the program by design (caught).
// Inputs up to 64 KiB: two plug-ins with long slot arrays.

#include "platform/granny/GlbSamples.h"
#include "platform/win32/system/processes/Process.h"
#include "rpg/core/files/devices/VirtualFileSystem.h"
#include "rpg/core/maths/MathTables.h"
#include "rpg/core/tests/ObjectStreamHelpers.h"
#include "rpg/graphics2d/Frame.h"
#include "rpg/models/granny/GrannyModelFile.h"
#include "rpg/models/granny/animation/GrannyAnimationFile.h"
#include "rpg/models/granny/plugins/GrannyPluginForCEntityBase.h"
#include "rpg/models/granny/plugins/GrannyPluginForCModel.h"
#include "rpg/models/granny/render/GrannyRenderPath.h"
#include "rpg/models/granny/render/RotationSequenceGranny.h"
#include "rpg/world/entities/animated/EntityAnimated.h"
#include "rpg/world/plugins/ModelPluginHooks.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

char g_folder[] = "/tmp/granny-plugin-fuzz-XXXXXX";

// The hero and its walk as loose files of a private data folder (removed at exit), both lists
// on it.
CGrannyAnimationFile* SetUpCharacterFiles()
{
    if (::mkdtemp(g_folder) == nullptr) std::abort();
    std::atexit([] {
        std::error_code ignored;
        std::filesystem::remove_all(g_folder, ignored);
    });
    std::filesystem::current_path(g_folder);
    std::filesystem::create_directories("Data/Resources/Models3D");
    const auto write = [](const char* path, const std::vector<std::uint8_t>& bytes) {
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                   static_cast<std::streamsize>(bytes.size()));
    };
    write("Data/Resources/Models3D/Hero.MODEL.GR2", MakeSampleHeroModel());
    write("Data/Resources/Models3D/!None.MODEL.GR2", MakeSampleHeroModel());
    write("Data/Resources/Models3D/Walk01.ANIMATION.GR2", MakeSampleWalkAnimation());
    BuildMathTables();
    UnmountAll();
    MountArchives("Data", true, true);
    GetGrannyModelList().SetFolder("Granny Models", "Resources|Models3D", 0);
    GetGrannyAnimationList().SetFolder("Granny Animations", "Resources|Models3D", 0);
    GetGrannyModelList().GetAt(GetGrannyModelList().FindIndexByName("Models3D/Hero", 0));  // names the bones
    return GetGrannyAnimationList().GetAt(GetGrannyAnimationList().FindIndexByName("Models3D/Walk01", 0));
}

void RequestFrame(CRotationSequenceGranny& sequence, const std::string& modelText, const std::string& entityText,
                  std::uint32_t choice)
{
    CGrannyPluginForCModel model;
    LoadText(model, "CGrannyPluginForCModel\r\n{\r\n" + modelText + "\r\n}\r\n");
    auto* entityPlugin = new CGrannyPluginForCEntityBase;
    CEntityAnimated entity;
    *static_cast<CObject**>(entity.GetOrCreateDynamicValue(EntityPluginProperty())) = entityPlugin;
    LoadText(*entityPlugin, "CGrannyPluginForCEntityBase\r\n{\r\n" + entityText + "\r\n}\r\n");
    model.MakeCurrent();
    CEntityBase::SetCurrentEntity(&entity);
    CFrame* frame = sequence.GetFrame(choice % (sequence.GetFrameCount() + 2));
    if (frame == nullptr) std::abort();
    float screen[2], ground[2];
    GetGrannyBonePosition(&entity, choice % 8, screen, ground, &sequence, choice % sequence.GetFrameCount(), true,
                          nullptr);
    CEntityBase::SetCurrentEntity(nullptr);
    CGrannyPluginForCModel::SetCurrent(nullptr);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > (1u << 16)) return 0;
    static CGrannyAnimationFile* walk = SetUpCharacterFiles();
    if (walk == nullptr) std::abort();
    static CRotationSequenceGranny sequence(walk, "Walk01");
    const std::string input(reinterpret_cast<const char*>(data), size);
    const std::size_t split = input.find('\0');
    const std::string modelText = input.substr(0, split);
    const std::string entityText = split == std::string::npos ? std::string() : input.substr(split + 1);
    const std::uint32_t choice = size > 0 ? data[size - 1] : 0;
    CatchProcessExit([&] { RequestFrame(sequence, modelText, entityText, choice); });
    return 0;
}
