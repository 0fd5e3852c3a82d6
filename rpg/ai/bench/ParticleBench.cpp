// Particles and generators against their budgets:
//   - one frame step of a map holding 2,000 falling particles (projectiles with a gravity
//     particle AI), against the 1/30 s a frame's update may take ("frame_over_step");
//   - a generator placing 50 entities over an oval area through the map's overlap query,
//     against the same spawning and placement tested by brute force against every entity placed
//     so far ("ratio_brute_force": the reference's time over ours).
#include "bench/PairTimer.h"
#include "rpg/ai/bench/BenchWalkerData.h"
#include "rpg/ai/bench/FrameBudget.h"
#include "rpg/ai/generators/GeneratorAI.h"
#include "rpg/ai/generators/GeneratorArea.h"
#include "rpg/ai/generators/SpawnableItem.h"
#include "rpg/ai/particles/GravityParticleAI.h"
#include "rpg/core/maths/MathTables.h"
#include "rpg/core/maths/R250Random.h"
#include "rpg/core/objects/links/ObjectList.h"
#include "rpg/core/tests/ObjectStreamHelpers.h"
#include "rpg/graphics2d/polygons/Poly2D.h"
#include "rpg/world/entities/animated/EntityProjectile.h"
#include "rpg/world/map/Layer.h"
#include "rpg/world/parts/SimpleLayerPart.h"
#include "rpg/world/sorting/SortList2D.h"

#include "bench/Hide.h"
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

constexpr float        kHalfSize = 10.0f;
constexpr std::int32_t kGenerated = 50;

// An entity with a 20 x 20 bounds box around its position.
class CBenchSolidEntity : public CEntityBase {
    DECLARE_CLASS_INFO(CBenchSolidEntity)

public:
    CBenchSolidEntity()
    {
        for (const Poly2DPoint corner : {Poly2DPoint{-kHalfSize, -kHalfSize}, Poly2DPoint{kHalfSize, -kHalfSize},
                                         Poly2DPoint{kHalfSize, kHalfSize}, Poly2DPoint{-kHalfSize, kHalfSize}})
            m_polygon.AddPoint(corner.x, corner.y);
        m_polygon.Close();
    }
    ~CBenchSolidEntity() override { DestroyOwnFields(); }
    bool GetScreenRect(RECT& out, int, const POINT*) const override
    {
        out = {GetXInt() - 10, GetYInt() - 10, GetXInt() + 10, GetYInt() + 10};
        return true;
    }
    void           SetPosition(float x, float y) override { m_position = {x, y}; }
    void           GetPosition(SFloatPoint& out) const override { out = m_position; }
    void           GetPolygonOrigin(SFloatPoint& out) const override { out = m_position; }
    const CPoly2D* GetBoundsPolygon() const override { return &m_polygon; }
    float          GetX() const override { return m_position.x; }
    float          GetY() const override { return m_position.y; }
    std::int32_t   GetXInt() const override { return static_cast<std::int32_t>(m_position.x); }
    std::int32_t   GetYInt() const override { return static_cast<std::int32_t>(m_position.y); }

    SFloatPoint m_position;

private:
    CPoly2D m_polygon;
};

}  // namespace

IMPLEMENT_CLASS_INFO(CBenchSolidEntity, CEntityBase, 1.0f)
void CBenchSolidEntity::RegisterProperties(CClassInfo&) {}

namespace {

void BM_StepOfGravityParticles(benchmark::State& state)
{
    BuildMathTables();
    CWalkerData data;  // a model gives each particle its drawn (and sorting) rectangle
    CLayer map;
    map.SetSize(1024, 1024);
    std::vector<CEntityProjectile*> particles;
    for (int i = 0; i < 2000; ++i) {
        auto* particle = new CEntityProjectile;
        particle->ResetToDefaults();
        particle->SetModel(data.GetModel());
        particle->SetShotDuration(0.0f);  // no end: the step stays the same size
        particle->RemoveFlags(LayerPartFlags::kStationary);
        // All within the one view the map updates.
        particle->SetPosition(static_cast<float>(50 + (i * 37) % 700), static_cast<float>(50 + (i * 53) % 500));
        particle->SetRenderingHeightFloat(200.0f);
        auto* gravity = new CGravityParticleAI;
        gravity->ResetToDefaults();
        particle->AddAI(gravity);
        // Falling onto the ground and mirrored back above it at every step: the pull, the
        // bounce and the collision sweep all run, and no particle leaves the view.
        particle->AddFlags(LayerPartFlags::kTriesToCollide);
        map.AddLayerPart(particle);
        particles.push_back(particle);
    }
    ReportAgainstFrame(state, [&] { map.UpdateSingleView(1.0f / 30.0f); });
    // The share of the particles the steps moved: 1 when every one of them ran.
    double moved = 0;
    for (const CEntityProjectile* particle : particles) moved += particle->GetRenderingHeightFloat() != 200.0f;
    state.counters["moved"] = moved / static_cast<double>(particles.size());
}
BENCHMARK(BM_StepOfGravityParticles)->Unit(benchmark::kMicrosecond);

std::string GeneratorText()
{
    return "CGeneratorAI\r\n{\r\nArea=COvalGeneratorArea\r\n{\r\nRadius=400\r\n}\r\nGroups=Array\r\n{\r\n"
           "Group=CGeneratorAIGroup\r\n{\r\nMax Party Mojo=3\r\nQuantity to generate min=50\r\n"
           "Quantity to generate max=50\r\nThings to Generate=Array\r\n{\r\nThing to Generate=CSpawnableEntity\r\n"
           "{\r\nCustomEntity=CBenchSolidEntity\r\n{\r\n}\r\n}\r\n}\r\n}\r\n}\r\n}\r\n";
}

// The generator's own work with the map's overlap query replaced by a test against every box
// placed before: the same spawnable clones each box, the same area draws its 25 tries, the map
// takes the box and loses it again at the end.
void PlaceByBruteForce(CSpawnableItem& item, CGeneratorArea& area, CLayerPart* spot, CLayer& map,
                       std::vector<CLayerPart*>& placed)
{
    placed.clear();
    for (std::int32_t n = 0; n < kGenerated; ++n) {
        CLayerPart* part = item.Spawn(spot, nullptr);
        for (int attempt = 0; attempt < CGeneratorAI::kPlacementTries; ++attempt) {
            area.PlacePart(spot, nullptr, part);
            SFloatPoint at;
            part->GetPolygonOrigin(at);
            bool blocked = false;
            for (const CLayerPart* other : placed) blocked = blocked || other->OverlapsPolygon(*part->GetBoundsPolygon(), at);
            if (!blocked) break;
        }
        map.AddLayerPart(part);
        placed.push_back(part);
    }
    for (CLayerPart* part : placed) map.DeleteLayerPart(part);
}

void BM_PlaceGeneratedEntities(benchmark::State& state)
{
    BuildMathTables();
    CGeneratorAI generator;
    generator.ResetToDefaults();
    LoadText(generator, GeneratorText());
    CLayer map;
    map.SetSize(1024, 1024);
    auto* spot = new CSimpleLayerPart;
    spot->ResetToDefaults();
    float centre = 500.0f, mojo = 3.0f;
    bench::Hide(centre);
    bench::Hide(mojo);
    spot->SetPosition(centre, centre);
    map.AddLayerPart(spot);
    auto& group = *static_cast<CGeneratorAIGroup*>(generator.m_ppGroups[0]);
    auto& item = *static_cast<CSpawnableItem*>(group.m_ppItems[0]);
    CObjectList made;
    std::vector<CLayerPart*> placed;
    placed.reserve(kGenerated);
    // Each side starts from an empty area: both take their entities off the map again.
    ReportSpeedRatio(
        state, "ratio_brute_force",
        [&] {
            generator.GenerateForMojo(spot, mojo);
            map.GetSortList().ClassQuery(made, CBenchSolidEntity::GetStaticClassInfo(), 0, 0, 0);
            benchmark::DoNotOptimize(made.GetCount());
            for (std::uint32_t i = 0; i < made.GetCount(); ++i) map.DeleteLayerPart(static_cast<CLayerPart*>(made[i]));
        },
        [&] {
            PlaceByBruteForce(item, *generator.m_pArea, spot, map, placed);
            benchmark::DoNotOptimize(placed.data());
        });
}
BENCHMARK(BM_PlaceGeneratedEntities)->Unit(benchmark::kMicrosecond);

}  // namespace
