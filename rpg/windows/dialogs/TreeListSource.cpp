/*
 * Steps up and down the tree by casting list ids to tree nodes and back.
 */
#include "rpg/windows/dialogs/TreeListSource.h"

std::int32_t CTreeListSource::GetParentId(std::int32_t id)
{
    return static_cast<std::int32_t>(m_tree.GetParent(Node(id)));
}

std::int32_t CTreeListSource::GetChild(std::int32_t id, std::uint32_t index)
{
    return static_cast<std::int32_t>(m_tree.GetChild(Node(id), index));
}
