#include "racing/zel/src/phcore/Inst.h"

#include "racing/zel/src/phcore/Archetype.h"
#include "racing/zel/src/phcore/level/Level.h"

#include <vector>

namespace {

// The instance table: one slot per living instance; a free slot's generation has moved on, and
// one whose generation wraps to zero is retired. It grows only when more instances live than
// ever before, and is never destroyed (instances held by static objects may end after it).
struct InstSlot {
    phInst*       instance = nullptr;
    std::uint32_t generation = 0;
};

struct InstTable {
    std::vector<InstSlot>      slots;
    std::vector<std::uint32_t> free;
};

InstTable& Table()
{
    static auto* table = new InstTable;
    return *table;
}

phInstId AddToTable(phInst* instance)
{
    InstTable& table = Table();
    std::uint32_t index;
    if (!table.free.empty()) {
        index = table.free.back();
        table.free.pop_back();
    } else {
        index = static_cast<std::uint32_t>(table.slots.size());
        table.slots.emplace_back();
    }
    InstSlot& slot = table.slots[index];
    slot.instance = instance;
    return phInstId{index, ++slot.generation};
}

void RemoveFromTable(phInstId id)
{
    InstTable& table = Table();
    InstSlot& slot = table.slots[id.index];
    slot.instance = nullptr;
    if (++slot.generation != 0)
        table.free.push_back(id.index);
}

}   // namespace

phInst::phInst() : m_id(AddToTable(this)) { m_matrix.Identity(); }

phInst::~phInst()
{
    RemoveFromTable(m_id);
    SetArchetype(nullptr);
}

phInst* phInst::Resolve(phInstId id)
{
    const InstTable& table = Table();
    if (id.index >= table.slots.size())
        return nullptr;
    const InstSlot& slot = table.slots[id.index];
    return slot.generation == id.generation ? slot.instance : nullptr;
}

void phInst::GetVelocityAtPoint(const Vector3&, Vector3& out) const { out.Zero(); }

void phInst::SetArchetype(phArchetype* archetype)
{
    if (archetype)
        archetype->AddRef();
    if (m_archetype)
        m_archetype->Release(true);
    m_archetype = archetype;
}

bool phInstBreakable::Break(phImpactList&, phLevel*, int& code)
{
    code = 1;
    return true;
}

void phInstBreakable::UpdateBroken(phLevel* level)
{
    if (level)
        level->Reset(levelIndex, staticIndex);
}
