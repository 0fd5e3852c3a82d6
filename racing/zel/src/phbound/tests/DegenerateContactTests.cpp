// Every contact a sphere, capsule or box reports for a sphere or capsule query is a finite
// point with a unit normal, including the placements where the natural normal has no length:
// centres on a centre, an axis or a face, queries of radius or length 0, and motion along a face.
// A zero or NaN normal would become an impulse of no direction or spread NaN into both bodies.

#include "racing/zel/src/phbound/BoundHotdog.h"
#include "racing/zel/src/phbound/BoundSphere.h"
#include "racing/zel/src/phbound/box/BoundBox.h"
#include "racing/zel/src/phbound/tests/PhysicsTestSupport.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

using DegenerateContactTest = PhysicsFixture;

std::string Text(const Vector3& v)
{
    return "(" + std::to_string(v.x) + ", " + std::to_string(v.y) + ", " + std::to_string(v.z) + ")";
}

void ExpectSoundContact(bool hit, const Vector3& position, const Vector3& normal, float depth, const std::string& what)
{
    if (!hit)
        return;
    EXPECT_TRUE(position.IsFinite() && std::isfinite(depth)) << what << " at " << Text(position);
    EXPECT_NEAR(normal.Mag2(), 1.0f, 1e-3f) << what << " normal " << Text(normal);
}

TEST_F(DegenerateContactTest, EveryReportedContactHasAUnitNormal)
{
    phBoundSphere sphere(1.0f);
    phBoundHotdog capsule;
    capsule.SetRadiusAndLength(0.5f, 2.0f);
    phBoundHotdog line;   // a capsule of radius 0
    line.SetRadiusAndLength(0.0f, 2.0f);
    phBoundBox box;
    box.SetSize({2, 2, 2});
    const struct {
        const char*    name;
        const phBound* bound;
    } bounds[] = {{"sphere", &sphere}, {"capsule", &capsule}, {"line", &line}, {"box", &box}};

    // Centres on the bounds' centres, axes, faces, edges and corners, and just beside them.
    std::vector<Vector3> centres;
    for (const float x : {0.0f, 0.5f, 1.0f})
        for (const float y : {0.0f, 0.5f, 1.0f, 1.5f})
            for (const float z : {0.0f, 1.0f})
                centres.push_back({x, y, z});
    const Vector3 axes[] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {1, 1, 0}, {0.5f, -1, 0.25f}};
    for (const auto& b : bounds) {
        for (const Vector3& c : centres) {
            for (const float radius : {0.0f, 0.25f, 1.0f}) {
                const std::string where = std::string(b.name) + " from " + Text(c) + " radius " + std::to_string(radius);
                Vector3 position, normal;
                float depth = 0.0f;
                ExpectSoundContact(b.bound->TestSphere(c, radius, position, normal, depth), position, normal, depth,
                                   "sphere on " + where);
                for (const Vector3& axis : axes) {
                    for (const bool directed : {false, true}) {
                        const float length = axis.Mag();
                        const std::string query = (directed ? "path on " : "capsule on ") + where + " along " + Text(axis);
                        ExpectSoundContact(b.bound->TestHotdog(c, axis, radius, length, position, normal, depth, directed),
                                           position, normal, depth, query);
                    }
                }
            }
        }
    }
}

}   // namespace
