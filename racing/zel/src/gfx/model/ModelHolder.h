#pragma once
// gfxModelHolder: one model taken by name for an effect (vertex format 322: position, colour,
// one texture coordinate set) and given back once. Load replaces nothing: call Release first
// to change models. Release of an empty holder does nothing. Main thread only.

class gfxModel;

class gfxModelHolder {
public:
    // True when the model was found.
    bool Load(const char* name);
    void Release();
    gfxModel* Get() const { return m_model; }

private:
    gfxModel* m_model = nullptr;   // one reference
};
