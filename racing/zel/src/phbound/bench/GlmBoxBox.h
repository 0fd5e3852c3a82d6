#pragma once
// The plain reference for box pairs in the benchmarks: a separating-axis test of two boxes in
// GLM over the 15 axes, with the other box's face clipped to the face of least penetration.

#include "racing/zel/src/phbound/bench/GlmContacts.h"

#include <glm/glm.hpp>

namespace glmref {

struct GlmBox {
    glm::vec3 centre;
    glm::vec3 axis[3];
    glm::vec3 h;
};

// Appends up to 8 contacts of b against a (normals from b towards a); false when apart.
bool GlmBoxBox(const GlmBox& a, const GlmBox& b, GlmContacts& out);

}   // namespace glmref
