#pragma once
// Registration helpers shared by the flow-control actions.

#include <cstdint>

class CClassInfo;

// Registers an owned action held by the class ("shown in descriptions").
void AddHeldActionProperty(CClassInfo& info, const char* name, std::uint32_t fieldOffset);
// Registers a one-byte flag shown in descriptions.
void AddFlagProperty(CClassInfo& info, const char* name, std::uint32_t fieldOffset, bool defaultValue);
