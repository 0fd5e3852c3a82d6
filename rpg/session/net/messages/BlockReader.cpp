#include "rpg/session/net/messages/MessageBlock.h"

#include <algorithm>

namespace {

// Made at first use, so that readers constructed at static initialisation find it; it is made
// before the first reader is complete and therefore outlives every reader at exit.
std::vector<CBlockReader*>& Registry()
{
    static std::vector<CBlockReader*> registry;
    return registry;
}

}  // namespace

CBlockReader::CBlockReader(const char* name, std::uint32_t kind) : m_pszName(name), m_nKind(kind)
{
    Registry().push_back(this);
}

CBlockReader::~CBlockReader()
{
    std::vector<CBlockReader*>& registry = Registry();
    registry.erase(std::remove(registry.begin(), registry.end(), this), registry.end());
}

const std::vector<CBlockReader*>& CBlockReader::GetRegistry() { return Registry(); }

void CMessageBlock::BuildReaderList(std::uint32_t kindMask)
{
    std::vector<CBlockReader*> readers = Registry();  // sorted by the call, so a copy
    BuildReaderList(kindMask, readers.data(), static_cast<std::uint32_t>(readers.size()));
}
