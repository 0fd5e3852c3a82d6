#pragma once
// The contact array the plain GLM references of the pair benchmarks append to: both points, the
// normal and the depth of each contact, up to 64.

#include <glm/glm.hpp>

#include <array>

namespace glmref {

struct GlmContact {
    glm::vec3 positionA, positionB, normal;
    float     depth;
};

struct GlmContacts {
    std::array<GlmContact, 64> contacts;
    int                        count = 0;

    // Appends a contact; true once the array is full.
    bool Add(const glm::vec3& a, const glm::vec3& b, const glm::vec3& n, float depth)
    {
        contacts[count] = {a, b, n, depth};
        return ++count == 64;
    }
};

}   // namespace glmref
