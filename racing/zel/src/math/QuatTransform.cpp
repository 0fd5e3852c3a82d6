/*
 * Builds, inverts and chains rigid transforms, turning a position by the quaternion before
 * shifting it.
 */
#include "racing/zel/src/math/QuatTransform.h"

#include "racing/zel/src/math/Matrix34.h"

void QuatTransform::Identity() {
    q.Identity();
    p.Zero();
}

void QuatTransform::Zero() {
    q.Set(0.0f, 0.0f, 0.0f, 0.0f);
    p.Zero();
}

void QuatTransform::FromMatrix34(const Matrix34& m) {
    q.FromMatrix34(m);
    p = m.d;
}

void QuatTransform::ToMatrix34(Matrix34& m) const {
    m.FromQuaternion(q);
    m.d = p;
}

void QuatTransform::Transform(const Vector3& v, Vector3& out) const {
    q.Transform(v, out);
    out.Add(p);
}

void QuatTransform::Inverse(const QuatTransform& t) {
    const Quaternion conj(-t.q.x, -t.q.y, -t.q.z, t.q.w);
    Vector3 turned;
    // Solving v = q(x) + p for x gives conj(v) - conj(p), so the position is turned back, then
    // negated.
    conj.Transform(t.p, turned);
    q = conj;
    p = -turned;
}

void QuatTransform::Product(const QuatTransform& t0, const QuatTransform& t1) {
    t0.Transform(t1.p, p);
    q.Product(t0.q, t1.q);
}

void QuatTransform::Multiply(const QuatTransform& t) {
    Vector3 np;
    // The new position needs the old q, so it is computed before q changes.
    Transform(t.p, np);
    p = np;
    q.Multiply(t.q);
}
