/*
 * Intersects two convex polygons by walking both outlines together, and gives the corners as
 * vertex and edge indices with fractions along the edges, not as points. Run repeats the step for
 * the present state: Search and Inside look for a first corner or a separating edge, then Trace
 * and OnEdge write corners until the outline closes. The steps share the four side values, and
 * next_ has to be up to date whenever one hands over to another. For separated polygons the count
 * is 0 and the first output slot, if there is one, tells how they are separated.
 */
#include "racing/zel/src/phcore/numerics/ConvexIntersection2D.h"

namespace {

struct Outline {
    const Vector2* vertex;
    int            count;
    int            index;  // the current vertex, and the edge that starts there
    int            steps;  // steps left once the first corner is written
    Vector2        direction[kIntersectionMaxVertices];
    float          constant[kIntersectionMaxVertices];

    void Setup(const Vector2* vertices, int n)
    {
        vertex = vertices;
        // Next wraps at count, so count must be set before the loop below uses it.
        count = n;
        index = 0;
        steps = n;
        for (int i = 0; i < n; ++i) {
            const Vector2& v = vertices[i];
            const Vector2& w = vertices[Next(i)];
            direction[i].Set(w.x - v.x, w.y - v.y);
            constant[i] = direction[i].x * v.y - direction[i].y * v.x;
        }
    }
    int Next(int i) const { return i + 1 == count ? 0 : i + 1; }
    // Negative inside edge i, positive outside it, zero on its line.
    float Side(const Vector2& p, int i) const
    {
        // The cross product of the edge with the way from its start to p, so a distance scaled by
        // the edge's length. For the edge (0,0) to (0,1) the point (1,0) gives 0 * 0 - 1 * 1 - 0 =
        // -1, inside; vertices must therefore run clockwise with y pointing up.
        return direction[i].x * p.y - direction[i].y * p.x - constant[i];
    }
};

// Walks both outlines together. `current` is the polygon that advances; its vertices are tested
// against the other's current edge (next, prev), the other's against its own (otherNext,
// otherHere). Polygon 0 is P, polygon 1 is Q.
class Walk {
public:
    Walk(int n, const Vector2* P, int m, const Vector2* Q, phPolygonCorner* corners, int capacity)
        : out_(corners), capacity_(capacity), budget_(2 * (n + m))
    {
        poly_[0].Setup(P, n);
        poly_[1].Setup(Q, m);
    }

    int Run()
    {
        Start();
        while (state_ != kEnded) {
            switch (state_) {
            case kSearching: Search(); break;
            case kInside: Inside(); break;
            case kTracing: Trace(); break;
            case kOnEdge: OnEdge(); break;
            default: break;
            }
        }
        return count_;
    }

private:
    enum State { kSearching, kInside, kTracing, kOnEdge, kEnded };

    Outline& Current() { return poly_[current_]; }
    Outline& Other() { return poly_[1 - current_]; }
    bool Ended() const { return state_ == kEnded; }

    void Swap()
    {
        // The other's values become the current ones, so they must be fresh before a swap.
        // otherNext_ and otherHere_ are not exchanged and have to be computed again before their
        // next use.
        current_ = 1 - current_;
        next_ = otherNext_;
        prev_ = otherHere_;
    }
    void Advance()
    {
        Outline& c = Current();
        c.index = c.Next(c.index);
        --c.steps;
        // The first corner sets steps to a full turn. A triangle may then advance three times,
        // down to 0, and the fourth advance ends the walk even if the first corner is never met
        // again.
        if (count_ > 0 && c.steps < 0)
            state_ = kEnded;
    }
    void UpdateNext()
    {
        const Outline& c = Current();
        next_ = Other().Side(c.vertex[c.Next(c.index)], Other().index);
    }
    void UpdateOtherNext()
    {
        const Outline& o = Other();
        otherNext_ = Current().Side(o.vertex[o.Next(o.index)], Current().index);
    }
    void UpdateOtherHere()
    {
        const Outline& o = Other();
        otherHere_ = Current().Side(o.vertex[o.index], Current().index);
    }

    // Appends a corner; a full output ends the walk.
    bool Append(const phPolygonCorner& corner)
    {
        if (count_ == 0) {
            poly_[0].steps = poly_[0].count;
            poly_[1].steps = poly_[1].count;
        }
        if (count_ >= capacity_) {
            state_ = kEnded;
            return false;
        }
        out_[count_++] = corner;
        return true;
    }
    void EmitCrossing()
    {
        const int a = poly_[0].index, b = poly_[1].index;
        // Meeting the first corner again means the outline is closed, so it is not written twice.
        if (count_ > 0 && out_[0].kind == phPolygonCorner::kCrossing && out_[0].a == a && out_[0].b == b) {
            state_ = kEnded;
            return;
        }
        // The side value changes linearly along an edge: with prev_ 3 and next_ -1 the crossing
        // lies at 3 / 4 of the current edge.
        const float alongCurrent = prev_ / (prev_ - next_);
        const float alongOther = otherHere_ / (otherHere_ - otherNext_);
        const bool currentIsP = current_ == 0;
        Append({phPolygonCorner::kCrossing, a, b, currentIsP ? alongCurrent : alongOther,
                currentIsP ? alongOther : alongCurrent});
    }
    // The current vertex of polygon `which` (0 P, 1 Q).
    void EmitVertex(int which)
    {
        const auto kind = which == 0 ? phPolygonCorner::kVertexOfP : phPolygonCorner::kVertexOfQ;
        const int a = poly_[0].index, b = poly_[1].index;
        if (count_ > 0 && out_[0].kind == kind && (which == 0 ? out_[0].a == a : out_[0].b == b)) {
            state_ = kEnded;
            return;
        }
        Append({kind, a, b, 0.0f, 0.0f});
    }
    void EmitAllVertices(int which)
    {
        Outline& o = poly_[which];
        for (int i = 0; i < o.count && !Ended(); ++i) {
            o.index = i;
            EmitVertex(which);
        }
        state_ = kEnded;
    }
    void NoteSeparation(phPolygonCorner::Kind kind)
    {
        // The slot is written without raising count_, so the caller sees 0 corners and finds the
        // reason in the first slot.
        if (capacity_ > 0)
            out_[0] = {kind, poly_[0].index, poly_[1].index, 0.0f, 0.0f};
        state_ = kEnded;
    }
    // Search and Inside run before any corner exists, when steps cannot end the walk, so they
    // share this limit. Two triangles start with 12, which allows 11 rounds.
    bool SpendBudget() { return --budget_ > 0; }

    void Start()
    {
        Outline &p = poly_[0], &q = poly_[1];
        current_ = 1;
        next_ = p.Side(q.vertex[1], 0);
        prev_ = p.Side(q.vertex[0], 0);
        otherNext_ = q.Side(p.vertex[1], 0);
        otherHere_ = q.Side(p.vertex[0], 0);

        if (next_ < 0.0f && otherNext_ < 0.0f) {
            state_ = kInside;
            if (!(otherNext_ <= otherHere_))
                Swap();
        } else if (next_ < 0.0f) {
            // The edges themselves cross here only if Q's comes from outside and P's from inside;
            // otherwise the search goes on.
            if (otherHere_ >= 0.0f || prev_ <= 0.0f) {
                state_ = kSearching;
            } else if (otherNext_ == 0.0f) {
                state_ = kOnEdge;
            } else {
                // The state is set before the corner is written, because EmitCrossing may replace
                // it with kEnded.
                state_ = kTracing;
                EmitCrossing();
            }
            Swap();
        } else if (otherNext_ < 0.0f && otherHere_ > 0.0f && prev_ < 0.0f) {
            if (next_ == 0.0f) {
                state_ = kOnEdge;
            } else {
                state_ = kTracing;
                EmitCrossing();
            }
        } else if (otherNext_ >= 0.0f && prev_ <= next_) {
            state_ = kSearching;
            if (otherNext_ < otherHere_)
                Swap();
        } else {
            state_ = kSearching;
        }
    }

    // Looks for a first crossing, or an edge that separates the polygons.
    void Search()
    {
        bool falling = next_ < prev_;
        while (SpendBudget()) {
            Advance();
            prev_ = next_;
            UpdateNext();
            if (next_ >= 0.0f) {
                // On a convex outline the side value falls to one lowest level and then rises.
                // With values 5, 2, 4 the lowest is 2, still not inside, so the whole polygon lies
                // beyond this edge.
                if (falling && next_ >= prev_) {
                    NoteSeparation(next_ == prev_   ? phPolygonCorner::kSeparatedParallel
                                   : current_ == 0 ? phPolygonCorner::kSeparatedByQ
                                                   : phPolygonCorner::kSeparatedByP);
                    return;
                }
                falling = next_ < prev_;
                continue;
            }
            UpdateOtherHere();
            UpdateOtherNext();
            if (otherHere_ < 0.0f) {
                if (otherNext_ > 0.0f) {
                    state_ = kTracing;
                    if (prev_ <= 0.0f)
                        EmitVertex(current_);
                    else
                        EmitCrossing();
                } else if (otherNext_ == 0.0f) {
                    state_ = kOnEdge;
                } else {
                    state_ = kInside;
                }
                if (!Ended())
                    Swap();
                return;
            }
            falling = false;
            Swap();
        }
        // The other polygon lies inside the current one.
        EmitAllVertices(1 - current_);
    }

    // The current polygon's vertices are inside the other, the other's not yet.
    void Inside()
    {
        while (SpendBudget()) {
            Advance();
            prev_ = next_;
            UpdateOtherNext();
            if (otherNext_ >= 0.0f) {
                // Search compares next_ with prev_ as it starts, so the value that Swap moves into
                // prev_ must be fresh.
                UpdateOtherHere();
                Swap();
                state_ = kSearching;
                return;
            }
            UpdateNext();
            if (next_ < 0.0f)
                continue;
            UpdateOtherHere();
            if (otherHere_ > 0.0f) {
                if (next_ == 0.0f) {
                    state_ = kOnEdge;
                } else {
                    state_ = kTracing;
                    EmitCrossing();
                }
                return;
            }
            // Both ends of the other's edge lie inside the current edge's line, so the two edges
            // do not meet although the current one reaches the other's line.
            if (otherHere_ < 0.0f) {
                state_ = kSearching;
                return;
            }
            if (next_ > 0.0f) {
                state_ = kTracing;
                EmitVertex(1 - current_);
                return;
            }
        }
        EmitAllVertices(current_);
    }

    // Follows the overlap's outline along the current polygon.
    void Trace()
    {
        Advance();
        while (!Ended()) {
            prev_ = next_;
            UpdateNext();
            if (next_ < 0.0f) {
                UpdateOtherNext();
                // The other's next vertex is not outside the current edge, so it is the next
                // corner; OnEdge writes it after the swap. Otherwise the corner is the current
                // vertex if that is on the line, or else a crossing.
                if (otherNext_ <= 0.0f) {
                    state_ = kOnEdge;
                } else if (prev_ <= 0.0f) {
                    EmitVertex(current_);
                } else {
                    UpdateOtherHere();
                    EmitCrossing();
                }
                if (!Ended())
                    Swap();
                return;
            }
            Advance();
        }
    }

    // The current polygon's vertex lies on the other's edge line.
    void OnEdge()
    {
        // The corner is the vertex ahead when this state begins, so the polygon steps onto it
        // first.
        Advance();
        while (!Ended()) {
            prev_ = next_;
            UpdateOtherNext();
            EmitVertex(current_);
            if (Ended())
                return;
            if (otherNext_ >= 0.0f) {
                Swap();
                state_ = kTracing;
                return;
            }
            UpdateNext();
            if (next_ > 0.0f) {
                state_ = kTracing;
                // With prev_ at 0 the vertex just written is itself the point on the line, and a
                // crossing would repeat it.
                if (prev_ < 0.0f) {
                    UpdateOtherHere();
                    EmitCrossing();
                }
                return;
            }
            Advance();
        }
    }

    Outline          poly_[2];
    phPolygonCorner* out_;
    int              capacity_;
    int              count_ = 0;
    State            state_ = kSearching;
    int              budget_;
    int              current_ = 1;
    float            next_ = 0.0f, prev_ = 0.0f, otherNext_ = 0.0f, otherHere_ = 0.0f;
};

} // namespace

int phIntersectConvexPolygons2D(int n, const Vector2* P, int m, const Vector2* Q, phPolygonCorner* corners,
                                int capacity)
{
    // Outline's arrays hold kIntersectionMaxVertices edges; counts out of range return 0 and leave
    // corners untouched.
    if (n < 3 || n > kIntersectionMaxVertices || m < 3 || m > kIntersectionMaxVertices)
        return 0;
    return Walk(n, P, m, Q, corners, capacity).Run();
}
