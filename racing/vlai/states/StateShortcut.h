#pragma once
// aiStateShortcut ("Shortcut Drive"): drives the brain's pre-race path node by node, handing the
// race line the node being approached with its neighbours as shortcut spheres; a node counts as
// reached inside its radius, at most one per frame. Without a path, or past its last node, the
// state is done and offers nothing. The path is borrowed from the race. Main thread only.

#include "racing/vlai/states/State.h"

struct vlRaceShortcut;

class aiStateShortcut : public aiState {
public:
    using aiState::aiState;

    void        Start() override;
    void        Enter() override;
    bool        GetSpheres(aiSphereBuffer& buffer, float& speed) override;
    const char* GetName() const override { return "Shortcut Drive"; }

    // Past the last node at once (the car was placed at the path's end).
    void SkipToEnd();
    int  NodeIndex() const { return m_node; }

private:
    const vlRaceShortcut* Path() const;

    int m_node = 0;
};
