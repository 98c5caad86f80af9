/*
 * Tests placed shapes against each other and yields the contact normal and depth used to separate
 * them. ShapesContact first rejects pairs whose bounds are apart, then picks a routine by the two
 * kinds: interval overlaps for boxes, closest points against radii once a capsule is involved.
 * ShapesOverlap takes the same path but stops at the bounds for two boxes. Nothing is kept between
 * calls, and a failed test leaves the output contact as it was.
 */
#include "core/physics/WorldShape.h"

#include <algorithm>
#include <cmath>

namespace sizeway {

namespace {

float Axis(Vector3 v, int axis) {
    return axis == 0 ? v.x : (axis == 1 ? v.y : v.z);
}

// Sets one component only, so the result is a unit axis as long as a default Vector3 is zero.
Vector3 UnitAxis(int axis, float sign) {
    Vector3 n;
    (axis == 0 ? n.x : (axis == 1 ? n.y : n.z)) = sign;
    return n;
}

Vector3 ClosestOnSegment(Vector3 a, Vector3 b, Vector3 point) {
    Vector3 ab = b - a;
    float lengthSq = Vector3::Dot(ab, ab);
    // A segment shorter than about 1e-6 counts as a point, which avoids dividing by almost zero.
    if (lengthSq < 1e-12f) return a;
    float t = std::clamp(Vector3::Dot(point - a, ab) / lengthSq, 0.0f, 1.0f);
    return a + ab * t;
}

// Closest points between segments p1-q1 and p2-q2 (the classic clamped solution).
void ClosestBetweenSegments(Vector3 p1, Vector3 q1, Vector3 p2, Vector3 q2, Vector3& c1,
                            Vector3& c2) {
    Vector3 d1 = q1 - p1, d2 = q2 - p2, r = p1 - p2;
    float a = Vector3::Dot(d1, d1), e = Vector3::Dot(d2, d2), f = Vector3::Dot(d2, r);
    float s = 0, t = 0;
    // Squared lengths under 1e-12 mark a segment that is really a point; its parameter stays 0 and
    // only the other one is solved.
    if (a < 1e-12f && e < 1e-12f) {
        c1 = p1;
        c2 = p2;
        return;
    }
    if (a < 1e-12f) {
        t = std::clamp(f / e, 0.0f, 1.0f);
    } else {
        float c = Vector3::Dot(d1, r);
        if (e < 1e-12f) {
            s = std::clamp(-c / a, 0.0f, 1.0f);
        } else {
            float b = Vector3::Dot(d1, d2);
            float denom = a * e - b * b;
            // Parallel segments have a denominator near zero and many closest pairs, so s starts
            // at 0 and t follows from it.
            s = denom > 1e-12f ? std::clamp((b * f - c * e) / denom, 0.0f, 1.0f) : 0.0f;
            t = (b * s + f) / e;
            // When t leaves its segment it is clamped and s is solved again for that end. With
            // (0,0,0)-(4,0,0) and (6,1,0)-(6,3,0), s clamps from 1.5 to 1, t from -0.5 to 0,
            // giving (4,0,0) and (6,1,0).
            if (t < 0) {
                t = 0;
                s = std::clamp(-c / a, 0.0f, 1.0f);
            } else if (t > 1) {
                t = 1;
                s = std::clamp((b - c) / a, 0.0f, 1.0f);
            }
        }
    }
    c1 = p1 + d1 * s;
    c2 = p2 + d2 * t;
}

bool BoxBox(const Aabb& a, const Aabb& b, ContactPoint& out) {
    float best = INFINITY;
    int bestAxis = 0;
    for (int axis = 0; axis < 3; ++axis) {
        float overlap = std::min(Axis(a.max, axis), Axis(b.max, axis)) -
                        std::max(Axis(a.min, axis), Axis(b.min, axis));
        // Boxes that only share a face have an overlap of 0 and make no contact.
        if (overlap <= 0) return false;
        if (overlap < best) {
            best = overlap;
            bestAxis = axis;
        }
    }
    // The least overlapping axis gives the normal, signed towards b's centre. Overlaps of 0.5, 2
    // and 2 with b on the higher x side give normal (1,0,0) and depth 0.5.
    float sign = Axis(b.Center(), bestAxis) >= Axis(a.Center(), bestAxis) ? 1.0f : -1.0f;
    out.normal = UnitAxis(bestAxis, sign);
    out.depth = best;
    return true;
}

// Normal from the box to the capsule.
bool BoxCapsule(const Aabb& box, const WorldShape& capsule, ContactPoint& out) {
    // Alternate between the segment and the box: converges to the closest pair for convex shapes
    // in a few rounds, which is all a capsule against a box needs.
    Vector3 s = ClosestOnSegment(capsule.pointA, capsule.pointB, box.Center());
    for (int i = 0; i < 3; ++i)
        s = ClosestOnSegment(capsule.pointA, capsule.pointB, box.ClosestPoint(s));
    Vector3 d = s - box.ClosestPoint(s);
    float distance = d.Length();
    if (distance > 1e-6f) {
        if (distance >= capsule.radius) return false;
        out.normal = d / distance;
        out.depth = capsule.radius - distance;
        return true;
    }
    // The segment reaches into the box: push out through the nearest face.
    float best = INFINITY;
    for (int axis = 0; axis < 3; ++axis) {
        float below = Axis(s, axis) - Axis(box.min, axis);
        float above = Axis(box.max, axis) - Axis(s, axis);
        if (below < best) {
            best = below;
            out.normal = UnitAxis(axis, -1);
        }
        if (above < best) {
            best = above;
            out.normal = UnitAxis(axis, 1);
        }
    }
    out.depth = best + capsule.radius;
    return true;
}

bool CapsuleCapsule(const WorldShape& a, const WorldShape& b, ContactPoint& out) {
    Vector3 ca, cb;
    ClosestBetweenSegments(a.pointA, a.pointB, b.pointA, b.pointB, ca, cb);
    Vector3 d = cb - ca;
    float distance = d.Length();
    float reach = a.radius + b.radius;
    if (distance >= reach) return false;
    // Crossing axes leave no direction to divide out, so up stands in for the normal.
    out.normal = distance > 1e-6f ? d / distance : Vector3::Up();
    out.depth = reach - distance;
    return true;
}

}  // namespace

bool ShapesContact(const WorldShape& a, const WorldShape& b, ContactPoint& out) {
    if (!a.bounds.Overlaps(b.bounds)) return false;
    if (a.kind == ShapeKind::Box && b.kind == ShapeKind::Box)
        return BoxBox(a.bounds, b.bounds, out);
    if (a.kind == ShapeKind::Capsule && b.kind == ShapeKind::Capsule) {
        return CapsuleCapsule(a, b, out);
    }
    if (a.kind == ShapeKind::Box) return BoxCapsule(a.bounds, b, out);
    if (!BoxCapsule(b.bounds, a, out)) return false;
    // BoxCapsule's normal runs from box to capsule, here from b to a, so it is turned round to
    // point from the first shape.
    out.normal = -out.normal;
    return true;
}

bool ShapesOverlap(const WorldShape& a, const WorldShape& b) {
    if (!a.bounds.Overlaps(b.bounds)) return false;
    if (a.kind == ShapeKind::Box && b.kind == ShapeKind::Box) return true;
    ContactPoint unused;
    return ShapesContact(a, b, unused);
}

}  // namespace sizeway
