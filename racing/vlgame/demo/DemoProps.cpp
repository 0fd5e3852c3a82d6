// The demo city's breakable props, along the street at x = 400 (away from the race's block):
// three lamps that break loose (BREAK archetypes of impact threshold 10), a sign that falls
// apart into its board and its post, and the bounds and archetypes they stand on. The race
// file places two more lamps of its own across the street.

#include "racing/vlgame/demo/DemoContent.h"

#include <string>

namespace {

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
    std::string props = "prop_count: 4\nfixed_prop_count: 0\ngfx_prop_count: 0\nnum_prop_types: 2\n"
                        "prop_template lamp { animation: 0 numparts: 0 }\n"
                        "prop_template sign { animation: 0 numparts: 2\n"
                        "  part 0 { name: sign_board offset: 0 0.5 0 }\n"
                        "  part 1 { name: sign_post offset: 0 -0.5 0 } }\n";
    for (const float z : {320.0f, 335.0f, 350.0f})
        props += Prop("lamp", 410.0f, 2.0f, z);
    props += Prop("sign", 410.0f, 1.0f, 370.0f);
    files["city/" + city + "/" + city + ".prop"] = props;
}
