#pragma once
// vlGlassManager: the program's glass panes, one per glass prop, newest first. The ambient layer
// creates the manager when it loads and deletes it with every pane when it (or the city layer,
// while the manager still exists) unloads; the breakable props add panes and shatter them; the
// player's view draws them all with the world.
//
// Contract: a prop without glass gets no pane (AddPane answers null), so nothing can shatter it.
// A pane's colour is set when it is added and again by UpdateColours. DrawAll saves and restores
// the depth, alpha and cull states it changes and leaves the program's random sequence (coreRand)
// as if one value had been drawn. Main thread only; drawing allocates nothing.

class vlBanger;
class vlGlassPane;

class vlGlassManager {
public:
    static vlGlassManager* Create();
    static vlGlassManager* GetInstance();

    // The new pane (owned by the manager), or null for a prop without glass.
    vlGlassPane* AddPane(const vlBanger& prop);
    vlGlassPane* FindPane(const vlBanger* prop) const;
    void         UpdateColours();
    void         DrawAll();
    // Deletes every pane, then the manager itself, clearing the program-wide instance.
    void         DeleteAll();

    int PaneCount() const;

private:
    vlGlassManager() = default;
    ~vlGlassManager() = default;

    vlGlassPane* m_panes = nullptr;  // owned
};
