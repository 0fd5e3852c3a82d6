/*
 * Sets off explosions over a small part grid and reads the pain actions they queue, without
 * running them. Parts are filed in the grid by their screen rectangle; ApplyExplosionRadialDamage
 * searches the grid around the centre and adds one delayed action for each entity it strikes. The
 * tests find an entity's action by its trigger part and check its pain, its delay and who is named
 * as instigator. The math tables must be built before an explosion, because distances come from a
 * table square root.
 */
#include "rpg/core/maths/MathTables.h"
#include "rpg/rules/damage/ExplosionDamage.h"
#include "rpg/script/ActionQueue.h"
#include "rpg/script/effects/PainAction.h"
#include "rpg/world/entities/animated/EntityDestructable.h"
#include "rpg/world/parts/SimpleLayerPart.h"
#include "rpg/world/sorting/SortList2D.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

// A part placed at its position, one pixel wide, so the part grid files and finds it.
template <typename Base>
class CPlaced : public Base {
public:
    // Rounding down with floor and not by a cast keeps the pixel to the left or above for negative
    // positions: -0.5 gives -1, where a cast would give 0. The offset argument is ignored, so the
    // rectangle is in map coordinates.
    bool GetScreenRect(RECT& out, int, const POINT*) const override
    {
        const auto x = static_cast<LONG>(std::floor(this->GetX())), y = static_cast<LONG>(std::floor(this->GetY()));
        out = {x, y, x + 1, y + 1};
        return true;
    }
};

// Vertical distances are multiplied by this before they are compared with the radius, so the blast
// is an ellipse on the map: with a radius of 100 it reaches 100 to the side but only about 71 up
// or down.
constexpr float kVertical = 1.4029851f;

class Blast : public ::testing::Test {
protected:
    void SetUp() override
    {
        BuildMathTables();
        ASSERT_TRUE(m_grid.Init(2048, 2048));
    }
    void TearDown() override { m_grid.Clear(); }

    template <typename Part>
    Part* Place(float x, float y)
    {
        // The position has to be set before the insert, since the grid files the part by the
        // rectangle derived from it.
        auto* part = new CPlaced<Part>;
        part->SetPosition(x, y);
        m_grid.Insert(part, true);
        return part;
    }
    // The pain action queued for the part, or null.
    const CActionQueue::SItem* ItemFor(const CLayerPart* part) const
    {
        // Gives the first match only; a second action for the same part would not be noticed here.
        for (std::uint32_t i = 0; i < m_queue.GetCount(); ++i)
            if (m_queue.GetItem(i).triggerPart == part) return &m_queue.GetItem(i);
        return nullptr;
    }
    void Explode(CLayerPart* source, float radius, float maximum)
    {
        ApplyExplosionRadialDamage(m_grid, m_queue, m_centre, source, radius, maximum, 3, &m_instigator, false,
                                   nullptr);
    }

    CSortList2D         m_grid;
    CActionQueue        m_queue;
    SFloatPoint         m_centre{1000.0f, 1000.0f};
    CEntityDestructable m_instigator;
};

// Pain is the maximum less a share that grows with distance. With a radius of 100 and a maximum of
// 200, a part 50 away gets 200 - 2 x 50 = 100, and one at exactly 100 gets an action with 0 pain,
// which still counts as struck.
TEST_F(Blast, PainFallsWithDistanceAndArrivesLater)
{
    auto* source = Place<CEntityDestructable>(m_centre.x, m_centre.y);
    struct SCase {
        float dx, dy;         // offset from the centre
        bool  struck;
        float pain;
    } cases[] = {
        {50.0f, 0.0f, true, 100.0f},                       // R = 100: 2R at the centre, falling by 2 a unit
        {0.0f, 50.0f / kVertical, true, 100.0f},           // vertical offsets count 1.4029851 times
        {-100.0f, 0.0f, true, 0.0f},                       // the boundary is inside, with no pain left
        {101.0f, 0.0f, false, 0.0f},                       // just outside: untouched
        {0.0f, 101.0f / kVertical, false, 0.0f},
    };
    std::vector<CLayerPart*> parts;
    for (const SCase& c : cases)
        parts.push_back(Place<CEntityDestructable>(m_centre.x + c.dx, m_centre.y + c.dy));
    auto* plain = Place<CSimpleLayerPart>(m_centre.x + 10.0f, m_centre.y);

    Explode(source, 100.0f, 200.0f);

    // The source stands at the very centre, where the pain would be the full 200, so a missing
    // exemption could not go unseen.
    EXPECT_EQ(ItemFor(source), nullptr) << "the exploding entity is not hurt by its own blast";
    EXPECT_EQ(ItemFor(plain), nullptr) << "only destructable entities are hurt";
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const CActionQueue::SItem* item = ItemFor(parts[i]);
        ASSERT_EQ(item != nullptr, cases[i].struck) << "case " << i;
        if (!item) continue;
        const auto* pain = dynamic_cast<const CPainAction*>(item->action);
        ASSERT_NE(pain, nullptr);
        // Distances come from the table square root, about 1% off.
        EXPECT_NEAR(pain->GetHitPoints(), cases[i].pain, 1.0f) << "case " << i;
        EXPECT_EQ(pain->GetDamageType(), 3u);
        EXPECT_STREQ(pain->GetTarget().GetCString(), "$trigger");
        // Turns the expected pain back into a distance: 100 gives (200 - 100) / 2 = 50 units, and
        // 50 / 2257.218 is a delay of about 0.022 s. A part on the boundary waits about twice
        // that, 0.044 s.
        const float distance = (200.0f - cases[i].pain) / 2.0f;
        EXPECT_NEAR(item->timeToExecute, distance / 2257.218f, 3e-4f) << "case " << i;
        EXPECT_EQ(item->instigator, &m_instigator);
        EXPECT_EQ(item->triggerAI, nullptr);
        EXPECT_EQ(item->target, nullptr);
    }
    EXPECT_NEAR(ItemFor(parts[0])->timeToExecute, 0.022f, 0.0005f);
}

TEST_F(Blast, InactivePartsAndOtherClassesAreLeftAlone)
{
    auto* inactive = Place<CEntityDestructable>(m_centre.x + 5.0f, m_centre.y);
    inactive->RemoveFlags(LayerPartFlags::kActive);
    auto* struck = Place<CEntityDestructable>(m_centre.x - 5.0f, m_centre.y);
    // Without a source no part is exempt. Both entities stand 5 units from the centre, so the
    // active flag is what separates them.
    Explode(nullptr, 100.0f, 200.0f);
    EXPECT_EQ(ItemFor(inactive), nullptr);
    EXPECT_NE(ItemFor(struck), nullptr);

    CActionQueue filtered;
    ApplyExplosionRadialDamage(m_grid, filtered, m_centre, nullptr, 100.0f, 200.0f, 0, nullptr, false,
                               CEntityDestructable::GetStaticClassInfo());
    // The inactive entity matches the class too and is still left out, which makes the count 1 and
    // not 2.
    EXPECT_EQ(filtered.GetCount(), 1u) << "the class filter keeps destructable entities";
    ApplyExplosionRadialDamage(m_grid, filtered, m_centre, nullptr, 100.0f, 200.0f, 0, nullptr, false,
                               CPainAction::GetStaticClassInfo());
    // The queue was not emptied in between: the 1 is the action of the call before, and this call
    // added none.
    EXPECT_EQ(filtered.GetCount(), 1u) << "a class filter no part matches hurts nothing";
}

TEST_F(Blast, ARadiusThatIsNoPositiveNumberDealsNothing)
{
    Place<CEntityDestructable>(m_centre.x, m_centre.y);
    // For the infinite and NaN radii the maximum is infinite or NaN as well; the call after the
    // loop tests an infinite maximum with a valid radius.
    for (float radius : {0.0f, -5.0f, NAN, INFINITY})
        Explode(nullptr, radius, 2.0f * radius);
    Explode(nullptr, 100.0f, INFINITY);
    EXPECT_EQ(m_queue.GetCount(), 0u);
}

}  // namespace
