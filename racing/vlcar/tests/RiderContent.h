#pragma once
// A tiny "rider" made by code for the rider tests: the shared rig (RiderRig.h), the skinned
// model "rider_h" with one textured triangle, and the rider texture of vehicle `vehicle`
// ("<vehicle>_player") with the colour variants asked for.

#include <string>

#include "racing/vlcar/content/RiderRig.h"
#include "racing/zel/src/gfx/model/tests/ModelTestSupport.h"

namespace rider_content {

inline std::string Targa()
{
    std::string tga(18, '\0');
    tga[2] = 2;
    tga[12] = tga[14] = 2;
    tga[16] = 24;
    return tga + std::string(12, '\x7f');
}

// Writes the rider; without `stand` it has no stand pose (and so no ragdoll), and without
// `reset` no reset clip (so a reset starts no one-shot).
inline void Write(const Writer& write, const std::string& vehicle, int variants, bool stand = true, bool reset = false)
{
    WriteRig(write, stand, reset);
    ModelText model;
    model.Position(0, 0, 0).Position(1, 0, 0).Position(0, 1, 0).Material("skin", 1, "rider_skin");
    model.Packet(RigidPacket(3, 1, "tri 0 1 2\n"));
    write("model/rider_h.mod", model.Text());
    write("texture/rider_skin.tga", Targa());
    write("texture/" + vehicle + "_player.tga", Targa());
    for (int i = 0; i < variants; ++i)
        write("texture/" + vehicle + "_player-" + std::string(1, static_cast<char>('a' + i)) + ".tga", Targa());
}

} // namespace rider_content
