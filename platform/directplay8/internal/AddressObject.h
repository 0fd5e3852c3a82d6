#pragma once
// The address object's construction, for the server and client objects of this layer.

#include "platform/directplay8/DirectPlay8.h"

#include <cstdint>
#include <string>

namespace dp8 {

// A new TCP/IP address with one reference: "hostname" (dotted, host order) and "port".
IDirectPlay8Address* NewIpAddress(std::uint32_t hostOrderAddress, std::uint16_t port);
IDirectPlay8Address* NewAddress();

// The "hostname" component as 8-bit text ("" when none) and the "port" (0 when none).
std::string   AddressHostName(IDirectPlay8Address* address);
std::uint16_t AddressPort(IDirectPlay8Address* address);

std::string GuidText(const GUID& guid);               // "XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX"
bool        ParseGuidText(const std::string& text, GUID& guid);

}  // namespace dp8
