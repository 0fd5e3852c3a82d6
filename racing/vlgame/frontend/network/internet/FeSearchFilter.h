#pragma once
// The internet search the network screens make from the hub's filter variables: with
// "IsRaceCustomizedVar" 1 the filter rows' values ("FilterRaceHookmenVar" only for career races,
// "FilterRaceIndexVar" only with a hookman chosen), otherwise "any" throughout.

#include "racing/vlgame/frontend/network/internet/FeInternet.h"

vlFeMatchFilter vlFeReadSearchFilter();
