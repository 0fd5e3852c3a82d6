/*
 * Copies the contact normal out; only that copy is flipped for the second partner.
 */
#include "racing/zel/src/phcore/collision/Contact.h"

phInst* phContactNormalFor(const phContact& contact, bool side, Vector3& out)
{
    out = contact.normal;
    if (side)
        return contact.first;
    out.Negate();
    return contact.second;
}
