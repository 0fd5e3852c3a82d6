#include "racing/zel/src/phcore/numerics/WeightDistribution.h"

#include <cfloat>
#include <cmath>

#include "racing/zel/src/math/Matrix34.h"

namespace {

// Whether element i comes before element j in the sorted order.
bool Precedes(const float* values, int i, int j)
{
    return values[i] > values[j] || (values[i] == values[j] && i < j);
}

// The position of the next pivot pair to try after (a, b).
void NextPivotPair(int& a, int& b)
{
    if (a == b) {
        ++a;
        b = 0;
    } else if (a == b + 1) {
        a = 0;
        ++b;
    } else if (a < b) {
        ++a;
    } else {
        ++b;
    }
}

// Fills the weights for the pivot at order position `pivot` and its partner at `partner`: the
// others +1 and -1 along the order (alternating for an even count; from both ends, front +1 and
// back -1, for an odd count so that they sum to 1), the pair solved so that the weights sum to 0
// and weigh the values to `target`.
void FillWeights(const float* values, const int* order, int n, int pivot, int partner, float target, float* weights)
{
    const bool odd = (n & 1) != 0;
    const int others = n - 2;
    float weighted = 0.0f;
    for (int k = 0, seen = 0; k < n; ++k) {
        if (k == pivot || k == partner)
            continue;
        const float w = odd ? (seen <= (others - 1) / 2 ? 1.0f : -1.0f) : (seen % 2 == 0 ? 1.0f : -1.0f);
        weights[order[k]] = w;
        weighted += w * values[order[k]];
        ++seen;
    }
    const int i = order[pivot], j = order[partner];
    const float c = odd ? 1.0f : 0.0f;
    weights[i] = (target + c * values[j] - weighted) / (values[i] - values[j]);
    weights[j] = -weights[i] - c;
}

// For an even count: the first entry after `pivot` whose value differs clearly from the pivot's;
// -1 when there is none.
int DistinctPartner(const float* values, const int* order, int n, int pivot)
{
    const float value = values[order[pivot]];
    const float least = std::fmax(1e-6f, 0.01f * std::fabs(value));
    for (int k = pivot + 1; k < n; ++k)
        if (std::fabs(values[order[k]] - value) >= least)
            return k;
    return -1;
}

} // namespace

void phSortIndicesByValue(const float* values, int* order, int n)
{
    int previous = -1;
    for (int k = 0; k < n; ++k) {
        int best = -1;
        for (int i = 0; i < n; ++i) {
            if (!(values[i] > -FLT_MAX))
                continue;
            if (previous >= 0 && !Precedes(values, previous, i))
                continue;
            if (best < 0 || Precedes(values, i, best))
                best = i;
        }
        order[k] = best;
        if (best >= 0)
            previous = best;
    }
}

bool phFindZeroSumWeights(const float* values, float S, int n, float* weights, const Vector3* points, Vector3& sum)
{
    if (n < 2 || n > kZeroSumMaxValues)
        return false;
    int order[kZeroSumMaxValues];
    phSortIndicesByValue(values, order, n);
    float magnitude = 0.0f;
    for (int k = 0; k < n; ++k) {
        if (order[k] < 0)
            return false;
        magnitude += std::fabs(values[k]);
    }
    const float scale = 0.1f * magnitude / static_cast<float>(n);
    if (!(scale > 0.0f))
        return false;
    const float tolerance = 0.001f * (std::fabs(scale) > 1.0f ? std::fabs(scale) : 1.0f);
    const bool odd = (n & 1) != 0;

    for (int a = 0, b = 0; a + b < n; NextPivotPair(a, b)) {
        const int partner = odd ? n - 1 - a : DistinctPartner(values, order, n, b);
        if (partner <= b)
            return false;
        // Equal values cannot be told apart by the pair; the next pair may do better.
        if (values[order[b]] == values[order[partner]])
            continue;
        FillWeights(values, order, n, b, partner, S / scale, weights);
        for (int k = 0; k < n; ++k)
            weights[k] *= scale;
        if (!points)
            return true;
        sum.Zero();
        for (int k = 0; k < n; ++k)
            sum.AddScaled(points[k], weights[k]);
        if (std::fabs(sum.x) > tolerance || std::fabs(sum.y) > tolerance || std::fabs(sum.z) > tolerance)
            return true;
    }
    return false;
}

namespace {

// Tries the split where `members` (k elements with a flag of at least 0) take w, the rest of the
// non-negative elements v, and the negative ones u.
struct MomentSplit {
    const float *a, *b, *flags;
    int n;
    float A, B, margin;
    int negatives;
    float SA, SB;  // sums over the negative elements
    float TA, TB;  // sums over the others

    bool Try(const int* members, int k, float& u, float& v, float& w) const
    {
        float CA = 0.0f, CB = 0.0f;
        for (int g = 0; g < k; ++g) {
            CA += a[members[g]];
            CB += b[members[g]];
        }
        const int rest = n - negatives - k;
        const float p = static_cast<float>(negatives) / static_cast<float>(k);
        const float q = static_cast<float>(rest) / static_cast<float>(k);
        const float E = SA - p * CA, F = (TA - CA) - q * CA;
        const float G = SB - p * CB, H = (TB - CB) - q * CB;
        const float det = E * H - G * F;
        if (!(std::fabs(det) > 1e-6f))
            return false;
        u = (H * A - F * B) / det;
        if (!(u < -margin) || !(std::fabs(F) > 1e-6f))
            return false;
        v = (A - E * u) / F;
        if (!(v > -margin))
            return false;
        w = -p * u - q * v;
        return w > -margin;
    }
};

// Moves `members` (k ascending indices) to the next group of elements with a flag of at least 0
// in lexicographic order; false after the last group.
bool NextGroup(const float* flags, int n, int* members, int k, bool first)
{
    int g = first ? 0 : k - 1;
    int from = first ? 0 : members[g] + 1;
    for (;;) {
        while (from < n && flags[from] < 0.0f)
            ++from;
        if (from >= n) {
            if (first || g == 0)
                return false;
            --g;
            from = members[g] + 1;
            continue;
        }
        members[g] = from;
        if (++g == k)
            return true;
        from = members[g - 1] + 1;
    }
}

} // namespace

bool phDistributeMoment(const float* a, float A, const float* b, float B, int n, float* x, float margin,
                        const float* flags)
{
    if (n == 3) {
        Matrix34 rows;
        rows.a.Set(a[0], b[0], 1.0f);
        rows.b.Set(a[1], b[1], 1.0f);
        rows.c.Set(a[2], b[2], 1.0f);
        rows.d.Zero();
        Vector3 solved;
        rows.SolveRobust(solved, Vector3(A, B, 0.0f));
        const float values[3] = {solved.x, solved.y, solved.z};
        for (int i = 0; i < 3; ++i)
            if (!((values[i] + margin) * flags[i] > 0.0f))
                return false;
        for (int i = 0; i < 3; ++i)
            x[i] = values[i];
        return true;
    }

    MomentSplit split{a, b, flags, n, A, B, margin, 0, 0.0f, 0.0f, 0.0f, 0.0f};
    for (int i = 0; i < n; ++i) {
        if (flags[i] < 0.0f) {
            ++split.negatives;
            split.SA += a[i];
            split.SB += b[i];
        } else {
            split.TA += a[i];
            split.TB += b[i];
        }
    }
    const int largest = n - split.negatives < 3 ? n - split.negatives : 3;
    for (int k = 1; k <= largest; ++k) {
        int members[3];
        for (bool more = NextGroup(flags, n, members, k, true); more; more = NextGroup(flags, n, members, k, false)) {
            float u, v, w;
            if (!split.Try(members, k, u, v, w))
                continue;
            for (int i = 0; i < n; ++i)
                x[i] = flags[i] < 0.0f ? u : v;
            for (int g = 0; g < k; ++g)
                x[members[g]] = w;
            return true;
        }
    }
    return false;
}
