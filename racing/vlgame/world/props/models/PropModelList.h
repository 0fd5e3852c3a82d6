#pragma once
// vlPropModelList: the city's prop models by name, as breakable-prop types look up the models of
// their particle and glass parts ("<part name>_0"). The city owns the models; a look-up borrows.

class gfxModel;

class vlPropModelList {
public:
    virtual ~vlPropModelList() = default;
    // The model of that name, or null when the city has none.
    virtual gfxModel* Find(const char* name) const = 0;
};
