#pragma once
// A tiny "rider" made by code for the rider tests: the shared rig (RiderRig.h), the skinned
// model "rider_h" with one textured triangle, and the rider texture of vehicle `vehicle`
// ("<vehicle>_player") with the colour variants asked for.

#include <string>

#include "racing/vlcar/rider/RiderRig.h"
#include "racing/zel/src/gfx/model/tests/ModelTestSupport.h"
#include "racing/zel/src/gfx/texture/tests/GreyTarga.h"

namespace rider_content {

// Writes the rider; without `stand` it has no stand pose (and so no ragdoll), and without
// `reset` no reset clip (so a reset starts no one-shot).
inline void Write(const Writer& write, const std::string& vehicle, int variants, bool stand = true, bool reset = false)
{
    WriteRig(write, stand, reset);
    ModelText model;
    model.Position(0, 0, 0).Position(1, 0, 0).Position(0, 1, 0).Material("skin", 1, "rider_skin");
    model.Packet(RigidPacket(3, 1, "tri 0 1 2\n"));
    write("model/rider_h.mod", model.Text());
    write("texture/rider_skin.tga", GreyTarga2x2());
    write("texture/" + vehicle + "_player.tga", GreyTarga2x2());
    for (int i = 0; i < variants; ++i)
        write("texture/" + vehicle + "_player-" + std::string(1, static_cast<char>('a' + i)) + ".tga", GreyTarga2x2());
}

} // namespace rider_content
