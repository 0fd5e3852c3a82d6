#pragma once
// COtherMapAction, COtherMapList
//
// A script on one map sometimes has to act on another map that is not loaded. Running a
// COtherMapAction stores a copy of it (with its own copy of the held action) in the session's
// COtherMapList; the session runs the stored actions of a map when it has loaded or entered that
// map, and saves the list with the game, so pending actions live across map changes and saves.
// The subjects of the running are not kept: a stored action runs with no trigger part, trigger
// AI or instigator.
//
// Contract: the list owns its entries and each entry its action. Entries run in the order they
// were stored; an entry is removed when its map is entered whether its action succeeds, fails or
// is missing. Actions that a run stores for the same map wait for the next entry. A name that is
// not in the map file list matches no entry. Main thread only.

#include "rpg/script/Action.h"

#include <cstdint>
#include <vector>


class COtherMapAction : public CAction {
    DECLARE_CLASS_INFO(COtherMapAction)

public:
    ~COtherMapAction() override;

    // Stores a copy in the session's list; true (false only without a session).
    bool Execute(CMap* map, CLayerPart* triggerPart, CAI* triggerAI, CLayerPart* instigator) override;

    CAction*      GetAction() const { return m_pAction; }
    void          SetAction(CAction* action);  // takes ownership; deletes the one held before
    std::uint32_t GetOtherMap() const { return m_nOtherMap; }  // index into the map file list
    void          SetOtherMap(std::uint32_t index) { m_nOtherMap = index; }

private:
    CAction*      m_pAction = nullptr;    // "Action", owned
    std::uint32_t m_nOtherMap = kNoIndex;  // "Other Map Name"
};

class COtherMapList : public CObject {
    DECLARE_CLASS_INFO(COtherMapList)

public:
    ~COtherMapList() override;

    void             Append(COtherMapAction* entry);  // takes ownership
    std::uint32_t    GetCount() const { return m_nActions; }
    COtherMapAction* GetAt(std::uint32_t index) const { return index < m_nActions ? m_ActionList[index] : nullptr; }

    // Runs and removes the entries waiting for the named map, on that map.
    void          RunActionsForMap(CMap* map, const char* mapName);
    std::uint32_t CountActionsForMap(const char* mapName) const;
    // Removes the entries waiting for the named map without running them.
    void          RemoveActionsForMap(const char* mapName);
    void          RemoveAll();

private:
    // Takes the entries for the map out of the list, keeping the order of both parts.
    void TakeActionsForMap(std::uint32_t mapIndex, std::vector<COtherMapAction*>& taken);

    COtherMapAction** m_ActionList = nullptr;  // "ActionList", owned entries
    std::uint32_t     m_nActions = 0;
    std::uint32_t     m_nCapacity = 0;
};
