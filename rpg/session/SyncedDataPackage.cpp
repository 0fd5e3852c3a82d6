/*
 * Maps identifiers to live packages: construction enters a package, destruction takes it out and
 * Find looks it up. The map holds bare pointers and owns none of them.
 */
#include "rpg/session/SyncedDataPackage.h"

#include <unordered_map>

namespace {

std::unordered_map<std::uint16_t, CSyncedToClientDataPackage*>& Registry()
{
    static std::unordered_map<std::uint16_t, CSyncedToClientDataPackage*> registry;
    return registry;
}

std::uint16_t NextId()
{
    static std::uint16_t last = 0;
    return ++last;  // 65535 wraps to 0
}

}  // namespace

CSyncedToClientDataPackage::CSyncedToClientDataPackage() : CSyncedToClientDataPackage(NextId()) {}

// A package entered under an identifier already in use replaces the earlier entry.
CSyncedToClientDataPackage::CSyncedToClientDataPackage(std::uint16_t id) : m_nId(id) { Registry()[id] = this; }

CSyncedToClientDataPackage::~CSyncedToClientDataPackage()
{
    auto found = Registry().find(m_nId);
    // An older package whose identifier was reused must not remove the newer one's entry.
    if (found != Registry().end() && found->second == this) Registry().erase(found);
}

CSyncedToClientDataPackage* CSyncedToClientDataPackage::Find(std::uint16_t id)
{
    auto found = Registry().find(id);
    return found == Registry().end() ? nullptr : found->second;
}
