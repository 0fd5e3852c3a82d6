// Ragdoll tune files through the type reader over a fixed two-capsule archetype and a four-bone
// skeleton, then bound to the posed skeleton, with the tokenizer's fatal reports caught.
// Inputs up to 16 KiB: a type of a few dozen parts with their bone lists.

#include "racing/zel/src/creature/RagdollMgr.h"
#include "racing/zel/src/creature/RagdollType.h"
#include "racing/zel/src/creature/Skeleton.h"
#include "racing/zel/src/creature/SkeletonData.h"
#include "racing/zel/src/dat/AssetManager.h"

#include "platform/win32/files/private/PrivateScratchFolder.h"
#include "platform/win32/system/output/Console.h"
#include "platform/win32/system/processes/Process.h"

#include <cstdint>
#include <filesystem>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static std::string console;
    static const PrivateScratchFolder folder = [] {
        SetConsoleCapture(&console);
        return PrivateScratchFolder("zel-ragdoll-fuzz");
    }();
    static datAssetManagerTree assets;
    static crSkeletonData*     skeleton = [] {
        datAssetManager::SetBasePath((folder.Path().string() + "/").c_str());
        std::filesystem::create_directories(folder.Path() / "anim");
        std::filesystem::create_directories(folder.Path() / "bound");
        std::filesystem::create_directories(folder.Path() / "tune/creature");
        const std::string skel = "version: 101 NumBones 4 bone root { rotX bone spine { rotX bone arm_l { rotX } "
                                 "bone arm_r { rotX } } }";
        folder.WriteFile("anim/walk.skel", skel.data(), skel.size());
        const std::string capsule = "version: 1.10\ntype: hotdog\nlength: 0.8\nradius: 0.2\n";
        const std::string bound =
            "version: 1.10\ntype: COMPOSITE\nnumBounds: 2\nbound: 0\n" + capsule + "bound: 1\n" + capsule;
        folder.WriteFile("bound/f_ragdoll.bnd", bound.data(), bound.size());
        crRagdollMgr::Create();
        return crSkeletonData::Create("walk");
    }();
    console.clear();
    crRagdollMgr::GetInstance()->InitTypes(1);   // a slot a fatal report left taken is freed
    folder.WriteFile("tune/creature/f.rag", data, size);
    CatchProcessExit([] {
        crRagdollType* type = crRagdollMgr::GetInstance()->AddType("f", skeleton);
        if (!type)
            return;
        Matrix34 world;
        world.Identity();
        crSkeleton posed(4, false);
        if (posed.Init(skeleton, &world))
            type->InitFromSkeleton(posed);
        type->Release();
    });
    return 0;
}
