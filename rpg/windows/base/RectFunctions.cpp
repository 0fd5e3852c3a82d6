/*
 * Joins and tests rectangles edge by edge.
 */
#include "rpg/windows/base/RectFunctions.h"

#include <algorithm>

void UnionRectInPlace(RECT& into, const RECT& other)
{
    // Without this case the minimum would drag the union to (0, 0).
    if (into.left == 0 && into.top == 0 && into.right == 0 && into.bottom == 0) {
        into = other;
        return;
    }
    into = {std::min(into.left, other.left), std::min(into.top, other.top), std::max(into.right, other.right),
            std::max(into.bottom, other.bottom)};
}

bool RectsOverlap(const RECT& a, const RECT& b)
{
    // Spans 0-10 and 10-20 fail, as 10 < 10 is false.
    return std::max(a.left, b.left) < std::min(a.right, b.right) && std::max(a.top, b.top) < std::min(a.bottom, b.bottom);
}
