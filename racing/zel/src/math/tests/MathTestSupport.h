/*
 * Near3 and Near34 return assertion results that carry the values, so a failing EXPECT or ASSERT
 * shows what differed. MathRandom draws its numbers from one engine, so adding or reordering a
 * draw changes the values that follow.
 */
#pragma once
// Comparisons and seeded random values shared by the math tests.

#include <gtest/gtest.h>

#include <random>

#include "racing/zel/src/math/Matrix34.h"

inline ::testing::AssertionResult Near3(const Vector3& got, const Vector3& want, float tol) {
    // The bounds are inclusive, so a tolerance of 0 asks for equal values, with +0 and -0 counted
    // equal. A NaN fails each comparison and so is reported as a mismatch.
    if (std::fabs(got.x - want.x) <= tol && std::fabs(got.y - want.y) <= tol && std::fabs(got.z - want.z) <= tol)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got (" << got.x << ", " << got.y << ", " << got.z << ") want ("
                                         << want.x << ", " << want.y << ", " << want.z << ")";
}

inline ::testing::AssertionResult Near34(const Matrix34& got, const Matrix34& want, float tol) {
    for (auto [g, w, name] : {std::tuple{&got.a, &want.a, "a"}, {&got.b, &want.b, "b"}, {&got.c, &want.c, "c"},
                              {&got.d, &want.d, "d"}}) {
        if (auto r = Near3(*g, *w, tol); !r)
            return r << " in row " << name;
    }
    return ::testing::AssertionSuccess();
}

// Seeded so a failure reproduces.
struct MathRandom {
    std::mt19937 engine;
    explicit MathRandom(unsigned seed) : engine(seed) {}
    float Uniform(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(engine); }
    Vector3 InBox(float extent) { return {Uniform(-extent, extent), Uniform(-extent, extent), Uniform(-extent, extent)}; }
    Vector3 UnitVector() {
        for (;;) {
            Vector3 v = InBox(1.0f);
            const float m2 = v.Mag2();
            // Rejecting corners of the box keeps directions evenly spread, and rejecting short
            // vectors keeps the normalisation accurate.
            if (m2 > 0.01f && m2 <= 1.0f) {
                v.Normalize();
                return v;
            }
        }
    }
    Matrix34 Rigid(float extent) {
        Matrix34 m;
        m.MakeRotateUnitAxis(UnitVector(), Uniform(-3.1f, 3.1f));
        m.d = InBox(extent);
        return m;
    }
};
