/*
 * Hands out the one services record, constant-initialised and so usable even from static
 * constructors.
 */
#include "rpg/core/GameServices.h"

SGameServices& GetGameServices()
{
    static constinit SGameServices services{};
    return services;
}
