#pragma once
// Vector2, Vector3, Vector4: the engine's small vector value types.
//
// Contract: plain floats, no padding (Vector3 is exactly three floats, so arrays of it have a
// stride of three floats). Default construction leaves the components uninitialised, as for a
// float. Nothing allocates, locks or reports except Print. Single precision throughout.
// A Vector4 also serves as a plane: unit normal in x, y, z and w = normal . p for every point p
// on the plane. Vectors are row vectors: they are multiplied on the left of a matrix.

#include <cmath>

class Matrix44;

struct Vector2 {
    float x, y;

    Vector2() = default;
    constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}

    void Set(float x_, float y_) { x = x_; y = y_; }
    void Print(const char* label) const;
};

struct Vector3 {
    float x, y, z;

    Vector3() = default;
    constexpr Vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}

    void Set(float x_, float y_, float z_) { x = x_; y = y_; z = z_; }
    void Zero() { x = y = z = 0.0f; }
    void Add(const Vector3& v) { x += v.x; y += v.y; z += v.z; }
    void Add(const Vector3& a, const Vector3& b) { x = a.x + b.x; y = a.y + b.y; z = a.z + b.z; }
    void Subtract(const Vector3& v) { x -= v.x; y -= v.y; z -= v.z; }
    void Subtract(const Vector3& a, const Vector3& b) { x = a.x - b.x; y = a.y - b.y; z = a.z - b.z; }
    void Scale(float s) { x *= s; y *= s; z *= s; }
    void Scale(const Vector3& v, float s) { x = v.x * s; y = v.y * s; z = v.z * s; }
    // One reciprocal: s = 0 gives non-finite components.
    void InvScale(float s) { Scale(1.0f / s); }
    void AddScaled(const Vector3& v, float s) { x += v.x * s; y += v.y * s; z += v.z * s; }
    void SetAddScaled(const Vector3& a, const Vector3& b, float s) {
        x = a.x + b.x * s; y = a.y + b.y * s; z = a.z + b.z * s;
    }
    void Negate() { x = -x; y = -y; z = -z; }

    float Dot(const Vector3& v) const { return x * v.x + y * v.y + z * v.z; }
    bool  IsFinite() const { return std::isfinite(x) && std::isfinite(y) && std::isfinite(z); }
    float Mag2() const { return x * x + y * y + z * z; }
    float Mag() const { return std::sqrt(Mag2()); }
    float Dist2(const Vector3& v) const {
        const float dx = x - v.x, dy = y - v.y, dz = z - v.z;
        return dx * dx + dy * dy + dz * dz;
    }

    // this = a x b; safe when this is a or b.
    void Cross(const Vector3& a, const Vector3& b) {
        const float cx = a.y * b.z - a.z * b.y;
        const float cy = a.z * b.x - a.x * b.z;
        const float cz = a.x * b.y - a.y * b.x;
        x = cx; y = cy; z = cz;
    }
    // One square root and one reciprocal; a vector of exactly zero length stays zero.
    void Normalize() {
        const float m2 = Mag2();
        if (m2 != 0.0f)
            Scale(1.0f / std::sqrt(m2));
    }
    void NormalizeFrom(const Vector3& v) {
        *this = v;
        Normalize();
    }

    // Rotations of the vector itself, each equal to the vector times the axis rotation matrix.
    void RotateX(float t);
    void RotateY(float t);
    void RotateZ(float t);
    float Angle(const Vector3& v) const;   // radians in [0, pi]; 0 when either vector is zero
    void AddLimited(const Vector3& v);     // adds v without letting the part along v pass v
    bool ApproachTo(const Vector3& target, float rate, float dt);   // each component by at most rate x dt
    void GetPlaneCoords(int plane, Vector2& out) const;
    void Print(const char* label, bool newline) const;
};

inline Vector3 operator+(const Vector3& a, const Vector3& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline Vector3 operator-(const Vector3& a, const Vector3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline Vector3 operator-(const Vector3& a) { return {-a.x, -a.y, -a.z}; }
inline Vector3 operator*(const Vector3& a, float s) { return {a.x * s, a.y * s, a.z * s}; }
inline Vector3 operator*(float s, const Vector3& a) { return {a.x * s, a.y * s, a.z * s}; }
inline Vector3 Cross(const Vector3& a, const Vector3& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

struct Vector4 {
    float x, y, z, w;

    Vector4() = default;
    constexpr Vector4(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

    void Set(float x_, float y_, float z_, float w_) { x = x_; y = y_; z = z_; w = w_; }
    void Zero() { x = y = z = w = 0.0f; }
    float Dot(const Vector4& v) const { return x * v.x + y * v.y + z * v.z + w * v.w; }
    float Dot3(const Vector3& v) const { return x * v.x + y * v.y + z * v.z; }
    float Mag2() const { return Dot(*this); }
    void Scale(float s) { x *= s; y *= s; z *= s; w *= s; }
    void AddScaled(const Vector4& v, float s) { x += v.x * s; y += v.y * s; z += v.z * s; w += v.w * s; }
    void Subtract(const Vector4& v) { x -= v.x; y -= v.y; z -= v.z; w -= v.w; }
    Vector3 XYZ() const { return {x, y, z}; }

    // this = v x m (row vector on the left); v must not be this.
    void Transform(const Vector4& v, const Matrix44& m);
    // Planes: the normal follows (b - a) x (c - a); a zero normal stays zero.
    void PlaneFromPoints(const Vector3& a, const Vector3& b, const Vector3& c);
    void PlaneFromPointNormal(const Vector3& point, const Vector3& normal);
};

static_assert(sizeof(Vector2) == 8 && sizeof(Vector3) == 12 && sizeof(Vector4) == 16);

// The zero vectors that the solvers return for an all-zero matrix.
inline constexpr Vector3 VEC3_ZERO{0.0f, 0.0f, 0.0f};
inline constexpr Vector4 VEC4_ZERO{0.0f, 0.0f, 0.0f, 0.0f};
