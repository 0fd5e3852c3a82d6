#pragma once
// CPartyMojo, CAverageMojo, CPartySize, GetPartyMojo
//
// Three questions that scripts ask about the whole party of player characters: the total of the
// derived attribute "Mojo", its average per player and the number of players. The party is
// every player index of the session; a player without a character or a profile counts in the
// size and the divisor and adds nothing to the sum, as does a "Mojo" that cannot be computed.
//
// Bad data: a game without players has an average of 0; game data without "Mojo" gives sums of 0.
//
// Contract: main thread only.

#include "rpg/script/expressions/Expression.h"

class CPartyMojo : public CExpression {
    DECLARE_CLASS_INFO(CPartyMojo)
public:
    bool Evaluate(CAICharacterProfile* context, float& result) override;
};

class CAverageMojo : public CExpression {
    DECLARE_CLASS_INFO(CAverageMojo)
public:
    bool Evaluate(CAICharacterProfile* context, float& result) override;
};

class CPartySize : public CExpression {
    DECLARE_CLASS_INFO(CPartySize)
public:
    bool Evaluate(CAICharacterProfile* context, float& result) override;
};

// The sum of "Mojo" over the party.
float GetPartyMojo();
