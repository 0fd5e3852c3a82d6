#pragma once
// The rider's rig made by code, for the rider tests and the demo's bike: a 33-bone skeleton
// (root, spine, head and 15 left/right limb pairs), every clip the rider asks for with a few
// frames each, the stand pose and a two-part ragdoll. The rider's model and textures are the
// caller's.
//
// Clip frame f turns the spine by kSpinePerFrame x f about x and the first left limb by
// kLimbPerFrame x f about z (so a mirrored pose moves the right limb instead); the ejection
// clips carry the root 0.1 m a frame along -z.

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>

namespace rider_content {

constexpr int   kBones = 33;
constexpr int   kFrames = 5;
constexpr float kSpinePerFrame = 0.1f;
constexpr float kLimbPerFrame = 0.2f;

using Writer = std::function<void(const std::string& path, const std::string& bytes)>;

inline std::string Skeleton()
{
    std::string text = "version: 101\nNumBones " + std::to_string(kBones) +
                       "\nbone root { offset 0 1 0 transX transY transZ rotX rotY rotZ\n"
                       "  bone spine { offset 0 0.5 0 rotX rotY rotZ\n    bone head { offset 0 0.3 0 rotX rotY rotZ }\n";
    for (int i = 0; i < (kBones - 3) / 2; ++i)
        for (const char* side : {"l", "r"}) {
            const std::string x = side[0] == 'l' ? "0.3" : "-0.3";
            text += "    bone limb" + std::to_string(i) + "_" + side + " { offset " + x + " 0.1 0 rotX rotY rotZ }\n";
        }
    return text + "  }\n}\n";
}

inline void Append32(std::string& out, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out += static_cast<char>((v >> (8 * i)) & 0xFF);
}

inline void AppendFloat(std::string& out, float f)
{
    std::uint32_t u;
    std::memcpy(&u, &f, 4);
    Append32(out, u);
}

// An "ANI1" clip of kFrames frames for the skeleton; `rootStep` moves the root along -z.
inline std::string Clip(float rootStep)
{
    const int channels = 3 * (kBones + 1);
    std::string out;
    for (std::uint32_t v : {0x31494E41u, 0u, static_cast<std::uint32_t>(kFrames), static_cast<std::uint32_t>(channels)})
        Append32(out, v);
    for (int i = 0; i < 3; ++i)
        AppendFloat(out, 0.0f);
    for (int f = 0; f < kFrames; ++f)
        for (int c = 0; c < channels; ++c) {
            float value = 0.0f;
            if (c == 2)
                value = -rootStep * static_cast<float>(f);
            else if (c == 3 * 2)   // the spine (bone 1) about x
                value = kSpinePerFrame * static_cast<float>(f);
            else if (c == 3 * 4 + 2)   // the first left limb (bone 3) about z
                value = kLimbPerFrame * static_cast<float>(f);
            AppendFloat(out, value);
        }
    return out;
}

// The names after "rider_" of every clip the rider loads.
inline const char* const kClips[] = {
    "steer_stop", "steer_slow", "steer_med", "steer_fast", "steer_duck", "steer_brake", "steer_wheelie",
    "steer_burnout", "steer_lookright", "steer_reverse", "steer_forward", "steer_right", "air_roll", "reverse",
    "idle_leanback", "idle_turnright", "idle_flipoff", "reset", "shift", "brake", "handbrake", "impact_armright",
    "impact_legflail", "eject_over", "eject_front", "eject_back", "eject_right", "eject_left", "fly_over",
    "fly_front", "fly_back", "fly_right", "impact_over", "impact_front", "impact_back", "impact_right",
    "finish_over", "finish_front", "finish_back", "finish_right", "crash_flying", "crash_twitch", "crash_cringe",
    "crash_situp",
};

// Writes the rig of the rider "rider"; without `stand` it has no stand pose (and so no
// ragdoll), and without `reset` no reset clip (so a reset starts no one-shot).
inline void WriteRig(const Writer& write, bool stand = true, bool reset = false)
{
    write("anim/rider.skel", Skeleton());
    for (const char* name : kClips)
        if (reset || std::strcmp(name, "reset") != 0)
            write(std::string("anim/rider_") + name + ".anim", Clip(std::strncmp(name, "eject", 5) == 0 ? 0.1f : 0.0f));
    if (stand)
        write("anim/rider_stand.anim", Clip(0.0f));
    const std::string capsule = "version: 1.10\ntype: hotdog\nlength: 0.6\nradius: 0.15\n";
    write("bound/rider_ragdoll.bnd",
          "version: 1.10\ntype: COMPOSITE\nnumBounds: 2\nbound: 0\n" + capsule + "bound: 1\n" + capsule);
    write("tune/creature/rider.rag",
          "flex: 0.5\ndamping: 0.5\nmass: 70\nicsBone: root\nnumLinks: 1\n"
          "bound: 0\nnumBones: 1 bones: spine\ntype: none\noffset: 0 0 0\ninitOrient: 0 0 0\n"
          "bound: 1\ntype: ball\nlink: 0\nanchorBone: spine\nnumBones: 2 bones: limb0_l limb0_r\nparent: -1\n"
          "angleLimit: 1.0 inertia: 1.0\ninitOrient: 0 0 0\ncentOrient: 0 0 0\n");
}

} // namespace rider_content
