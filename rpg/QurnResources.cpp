// The program's string resources.

#include "platform/win32/system/processes/Module.h"

namespace {

const StringResource g_title(1, "VARNHOLD");

} // namespace
