/*
 * Hands out the one constant-initialized table, whose entries all start null.
 */
#include "rpg/core/shell/GameServices.h"

SGameServices& GetGameServices()
{
    static constinit SGameServices services{};
    return services;
}
