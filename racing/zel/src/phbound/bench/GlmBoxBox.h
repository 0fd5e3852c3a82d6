#pragma once
// The plain reference for box pairs in the benchmarks: a separating-axis test of two boxes in
// GLM over the 15 axes, with the other box's face clipped to the face of least penetration.

#include <glm/glm.hpp>

#include <array>

namespace glmref {

struct GlmBox {
    glm::vec3 centre;
    glm::vec3 axis[3];
    glm::vec3 h;
};

struct GlmContact {
    glm::vec3 positionA, positionB, normal;
    float     depth;
};

struct GlmContacts {
    std::array<GlmContact, 64> contacts;
    int                        count = 0;
};

// Appends up to 8 contacts of b against a (normals from b towards a); false when apart.
bool GlmBoxBox(const GlmBox& a, const GlmBox& b, GlmContacts& out);

}   // namespace glmref
