#pragma once
// aiCopHeli: a police helicopter, in the least form the police tables need until the pursuit
// comes: the table updates, resets and draws each registered helicopter, which does nothing
// yet. Main thread only.

class aiCopHeli {
public:
    virtual ~aiCopHeli() = default;

    virtual void Update() {}
    virtual void Reset() {}
    virtual void Draw() {}
    virtual void DrawSearchlight() {}
};
