// Fills arbitrary text from a small named-expression list (a value, a true and a false flag, an
// empty and a failing entry). Whatever the text, filling ends, and a text without "%" comes back
// unchanged.
// Inputs up to 64 KiB: a text, as the size check below.
#include "rpg/core/files/devices/FileBuf.h"
#include "rpg/core/streams/TextObjectReader.h"
#include "rpg/script/expressions/NamedExpressions.h"

#include "platform/win32/Backend.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

namespace {

CNamedExpressionsArray* g_pList = nullptr;

CNamedExpressionsArray* LoadList()
{
    std::string text =
        "CNamedExpressionsArray\n{\nExpressions=Array\n{\nArray Count=5\n"
        "Array Item=CNamedExpressionsArrayItem\n{\nName=Dmg\nExpression=CConstant\n{\nConstant Value=12.5\n}\n}\n"
        "Array Item=CNamedExpressionsArrayItem\n{\nName=On\nExpression=CConstant\n{\nConstant Value=1\n}\n}\n"
        "Array Item=CNamedExpressionsArrayItem\n{\nName=Off\nExpression=CConstant\n{\nConstant Value=0\n}\n}\n"
        "Array Item=CNamedExpressionsArrayItem\n{\nName=Empty\n}\n"
        "Array Item=CNamedExpressionsArrayItem\n{\nName=Broken\nExpression=CDivide\n{\nOperand1=CConstant\n{\n"
        "Constant Value=1\n}\nOperand2=CConstant\n{\nConstant Value=0\n}\n}\n}\n"
        "}\n}\n";
    CFileBuf buffer(text.data(), static_cast<int>(text.size()), false);
    return static_cast<CNamedExpressionsArray*>(LoadObjectFromBuffer(buffer, 0, nullptr));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    SelectBackend("headless");
    g_pList = LoadList();
    if (!g_pList) std::abort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > (1u << 16)) return 0;
    const std::string text(reinterpret_cast<const char*>(data), size);
    const CStr filled = g_pList->FillPlaceholders(text.c_str(), nullptr);
    if (std::strchr(text.c_str(), '%') == nullptr && std::strcmp(filled.GetCString(), text.c_str()) != 0) std::abort();
    return 0;
}
