// Reads arbitrary bytes as a text object file of an AI (a skeleton AI with its transition rules,
// sub-AIs and path patrols, or any other), attaches it to a walker on a small map beside a path
// polygon named "Path" and a player, and runs frame steps with the messages a monster answers:
// damage, a shot, a call for help, a failed path and a collision. Fatal reports of bad data end
// the run of one input, never the fuzzer.
// Inputs up to 64 KiB: an object file of a few nested AIs, as the size check below.
#include "rpg/ai/base/AIBase.h"
#include "rpg/ai/base/categories/CategoryDefinition.h"
#include "rpg/ai/base/categories/CollisionMessages.h"
#include "rpg/ai/movement/chase/FailedTargetMessage.h"
#include "rpg/ai/skeleton/SkeletonActions.h"
#include "rpg/core/files/devices/FileBuf.h"
#include "rpg/core/maths/MathTables.h"
#include "rpg/core/streams/TextObjectReader.h"
#include "rpg/core/tests/ObjectStreamHelpers.h"
#include "rpg/graphics2d/polygons/Poly2D.h"
#include "rpg/world/entities/animated/EntityDestructable.h"
#include "rpg/world/entities/characters/EntityWalking.h"
#include "rpg/world/map/Layer.h"
#include "rpg/world/parts/FreeRangePoly.h"
#include "rpg/world/parts/WayPointsPolygon.h"

#include "platform/win32/Backend.h"
#include "platform/win32/system/processes/Process.h"

#include <cstdint>
#include <memory>

namespace {

CEntityWalking* AddWalker(CLayer& map, float x, float y, std::uint32_t categories)
{
    auto* walker = new CEntityWalking;
    walker->ResetToDefaults();
    walker->SetPosition(x, y);
    walker->RememberHomePosition();
    walker->AddFlags(categories);
    map.AddLayerPart(walker);
    return walker;
}

void Exercise(CAIBase* ai)
{
    CLayer map;
    map.SetSize(640, 480);
    auto*   path = new CFreeRangePoly;
    path->ResetToDefaults();
    CPoly2D square;
    for (const Poly2DPoint point : {Poly2DPoint{100, 100}, Poly2DPoint{300, 100}, Poly2DPoint{300, 300}})
        square.AddPoint(point.x, point.y);
    square.Close();
    path->SetBoundsPolygon(&square);
    path->SetFlags(LayerPartFlags::kActive);
    path->SetName("Path");
    map.AddLayerPart(path);
    CEntityWalking* player = AddWalker(map, 200.0f, 200.0f, GetOrRegisterCategoryBit("Player"));
    CEntityWalking* monster = AddWalker(map, 260.0f, 200.0f, GetOrRegisterCategoryBit("Enemy"));
    monster->AddAI(ai);
    for (int step = 0; step < 12; ++step) {
        map.UpdateSingleView(0.25f);
        CLayerPart* other = step % 2 ? player : nullptr;
        CDamagedMessage damage(1.0f, 0, other);
        CWeaponDischargedMessage shot(*player);
        CReinforcementsRequestMessage help(player, monster);
        CFailedTargetMessage failed(other);
        CDoProcessCollision_Message collision(player, nullptr, nullptr, false);
        for (CMessage* message : std::initializer_list<CMessage*>{&damage, &shot, &help, &failed, &collision})
            monster->HandleMessage(message);
        if (step == 6) player->SetPosition(40.0f, 400.0f);
    }
    WriteText(*monster);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    SelectBackend("headless");
    BuildMathTables();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > (1u << 16)) return 0;
    CatchProcessExit([&] {
        CFileBuf bytes(const_cast<std::uint8_t*>(data), static_cast<int>(size), false);
        std::unique_ptr<CObject> object(LoadObjectFromBuffer(bytes, 0, nullptr));
        if (auto* ai = dynamic_cast<CAIBase*>(object.get())) {
            object.release();
            Exercise(ai);
        }
    });
    return 0;
}
