// The demo city's breakable props, with the bounds, archetypes and models they stand on and are
// drawn with: on the start street's far side ahead of the grid, short of the first corner where
// the opponents swing wide, three lamps that break loose (BREAK archetypes of impact threshold 10)
// and a sign that falls apart into its board and its post, the farthest lamp and the sign in the
// race's first picture; along the lap's streets out of that picture, a
// fourth lamp on the last street's driving line, 15 m before the lap's last corner, which a car
// steering for that corner knocks over, and two hydrants beside the driving line (BREAK as well). The
// race file places two more lamps of its own along the street at x = 390.

#include "racing/vlgame/demo/DemoContent.h"
#include "racing/vlgame/demo/DemoMesh.h"

#include <cstdint>
#include <initializer_list>
#include <string>

namespace {

// The street's side away from the race's first corner, clear of the cars' lanes.
constexpr float kSideZ = 84.0f;

std::string Box(float x, float y, float z)
{
    return "version: 1.10\ntype: box\nsize: " + std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(z) +
           "\n";
}

// A prop block of the type standing upright with its centre at (x, y, z).
std::string Prop(const char* type, float x, float y, float z)
{
    return "prop 0 { matrix { 1 0 0 0 1 0 0 0 1 " + std::to_string(x) + " " + std::to_string(y) + " " +
           std::to_string(z) + " } prop_template: " + type + " }\n";
}

// The props' colours, one texel each across a 4 x 1 texture.
constexpr std::uint32_t kPropColours[4] = {0xFF4A5A50, 0xFFFFF0A0, 0xFFC83028, 0xFF8A8A8A};
constexpr float PropColour(int texel) { return (float(texel) + 0.5f) / 4.0f; }
const float kPole = PropColour(0), kLight = PropColour(1), kBoard = PropColour(2), kPost = PropColour(3);
constexpr const char* kPropTexture = "demo_props";

// A model of boxes (low corner, high corner, colour) in the prop's frame, centred as its bound.
struct Part {
    float lo[3], hi[3];
    float colour;
};
std::string Model(std::initializer_list<Part> parts)
{
    vlDemoMesh mesh;
    for (const Part& part : parts)
        mesh.Box(part.lo, part.hi, part.colour);
    return mesh.Text("prop", kPropTexture);
}

} // namespace

void vlAddDemoProps(vlDemoFiles& files)
{
    const std::string city = kDemoCity;
    files["bound/lamp.bnd"] = Box(0.3f, 4.0f, 0.3f);
    files["tune/phys/lamp.phys"] = "version: 100\ntype: BREAK\nmass: 20\nimpactThreshold: 10\n";
    files["bound/sign.bnd"] = Box(0.2f, 2.0f, 1.0f);
    files["tune/phys/sign.phys"] = "version: 100\ntype: BREAK\nmass: 20\nimpactThreshold: 10\n";
    files["bound/sign_board.bnd"] = Box(0.2f, 1.0f, 1.0f);
    files["tune/phys/sign_board.phys"] = "version: 100\ntype: PHYS\nmass: 5\n";
    files["bound/sign_post.bnd"] = Box(0.2f, 1.0f, 0.2f);
    files["tune/phys/sign_post.phys"] = "version: 100\ntype: PHYS\nmass: 5\n";
    files["bound/hydrant.bnd"] = Box(0.3f, 0.8f, 0.3f);
    files["tune/phys/hydrant.phys"] = "version: 100\ntype: BREAK\nmass: 40\nimpactThreshold: 10\n";
    // A pole with its light on top; the sign's red board on its post, whole and in its two parts.
    files["model/lamp.xmod"] = Model({{{-0.15f, -2.0f, -0.15f}, {0.15f, 1.75f, 0.15f}, kPole},
                                      {{-0.4f, 1.75f, -0.4f}, {0.4f, 2.0f, 0.4f}, kLight}});
    files["model/sign.xmod"] = Model({{{-0.1f, -1.0f, -0.1f}, {0.1f, 0.0f, 0.1f}, kPost},
                                      {{-0.1f, 0.0f, -0.5f}, {0.1f, 1.0f, 0.5f}, kBoard}});
    files["model/sign_board.xmod"] = Model({{{-0.1f, -0.5f, -0.5f}, {0.1f, 0.5f, 0.5f}, kBoard}});
    files["model/sign_post.xmod"] = Model({{{-0.1f, -0.5f, -0.1f}, {0.1f, 0.5f, 0.1f}, kPost}});
    // A red body under its grey cap.
    files["model/hydrant.xmod"] = Model({{{-0.15f, -0.4f, -0.15f}, {0.15f, 0.25f, 0.15f}, kBoard},
                                         {{-0.12f, 0.25f, -0.12f}, {0.12f, 0.4f, 0.12f}, kPost}});
    files[std::string("texture_x/") + kPropTexture + ".tga"] =
        vlDemoTarga(4, 1, [](int x, int) { return kPropColours[x]; });
    std::string props = "prop_count: 7\nfixed_prop_count: 0\ngfx_prop_count: 0\nnum_prop_types: 3\n"
                        "prop_template lamp { animation: 0 numparts: 0 }\n"
                        "prop_template sign { animation: 0 numparts: 2\n"
                        "  part 0 { name: sign_board offset: 0 0.5 0 }\n"
                        "  part 1 { name: sign_post offset: 0 -0.5 0 } }\n"
                        "prop_template hydrant { animation: 0 numparts: 0 }\n";
    // Well before the corner, where the opponents swing wide.
    for (const float x : {154.0f, 163.0f, 172.0f})
        props += Prop("lamp", x, 2.0f, kSideZ);
    props += Prop("sign", 168.0f, 1.0f, kSideZ);
    props += Prop("lamp", kDemoRouteLamp[0], 2.0f, kDemoRouteLamp[1]);
    props += Prop("hydrant", 115.0f, 0.4f, 160.0f);
    props += Prop("hydrant", 150.0f, 0.4f, 185.0f);
    files["city/" + city + "/" + city + ".prop"] = props;
}
