#pragma once
// vlBangerArchetype: the archetype kind of breakable props ("BREAK", kind 3): a damped
// archetype that also says how hard the prop must be hit to break (impact threshold, 30 by
// default), how many seconds after its break it disappears (0: never; 1: at once when it has
// no parts), and the friction and elasticity of its own surface, which its bound takes.
//
// Archetype file (text, extension "phys"): "version: 100", "type: BREAK" (any case), the
// damped archetype's keys, then, each optional and read only in this order:
//   impactThreshold: <i> disappearsAfterBreak: <i> Friction: <f> Elasticity: <f>
// A negative threshold or time, or a negative friction or elasticity, is refused with an error
// and the default kept. Friction and elasticity keep two decimals.
//
// vlGetBangerArchetype finds a prop's archetype by name, reading its "phys" file from the
// engine's archetype folder on first use. Main thread only.

#include "racing/zel/src/phcore/Archetype.h"
#include "racing/zel/src/phcore/materials/Surface.h"

#include <cstdint>

class datAsciiTokenizer;

class vlBangerArchetype : public phArchetypeDamp {
public:
    static constexpr int           kKind = 3;
    static constexpr std::uint16_t kDefaultThreshold = 30;

    vlBangerArchetype();

    int         GetKind() const override { return kKind; }
    const char* GetTypeName() const override { return "BREAK"; }
    void        Load(datAsciiTokenizer& tokenizer, phBound* bound) override;
    void        Save(datAsciiTokenizer& tokenizer) const override;

    std::uint16_t impactThreshold = kDefaultThreshold;
    std::uint16_t disappearsAfterBreak = 0;
    phSurface     surface;
};

// The archetype the file's "version:" and "type:" name: an engine kind or a banger archetype;
// none for a wrong version or another type name.
phArchetype* vlCreateArchetypeOfType(datAsciiTokenizer& tokenizer);
// vlCreateArchetypeOfType, then the new archetype's keys (a given bound replaces its
// "boundsource:").
phArchetype* vlLoadArchetype(datAsciiTokenizer& tokenizer, phBound* bound);
// The archetype of the file (folder, name, "phys"); none when there is no such file or it
// names no archetype kind.
phArchetype* vlLoadArchetypeFile(const char* name, phBound* bound, const char* folder);
// The archetype registered under the name; else the one its archetype file makes (a banger
// archetype's bound takes its surface), registered; else the engine manager's own look-up.
phArchetype* vlGetBangerArchetype(const char* name);
