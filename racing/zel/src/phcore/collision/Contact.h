#pragma once
// phContact: the contact record of the contact manager, as far as the contact normal goes:
// its two partner instances in storage order and the normal that points toward the first.

#include "racing/zel/src/math/Vector.h"

class phInst;

struct phContact {
    phInst* first = nullptr;  // borrowed: for one contact
    phInst* second = nullptr;  // borrowed: for one contact
    Vector3 normal{0.0f, 0.0f, 0.0f};
};

// The contact normal as seen from one partner: for the first (side true) the normal as stored,
// for the second its negation; answers that partner.
phInst* phContactNormalFor(const phContact& contact, bool side, Vector3& out);
