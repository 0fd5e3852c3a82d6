#include "rpg/script/expressions/NamedExpressions.h"

#include "rpg/core/properties/ObjectArrayProperty.h"
#include "rpg/core/properties/ObjectPointerProperty.h"
#include "rpg/core/properties/StringProperty.h"
#include "rpg/script/expressions/Expression.h"
#include "rpg/script/expressions/IntegerConversion.h"

#include <cstring>
#include <string>
#include <strings.h>

// ---- CNamedExpressionsArrayItem ---------------------------------------------------------------------

IMPLEMENT_CLASS_INFO(CNamedExpressionsArrayItem, CObject, 0.0f)

void CNamedExpressionsArrayItem::RegisterProperties(CClassInfo& info)
{
    info.AddProperty(new CCharPtrProperty("Name", MemberOffset(&CNamedExpressionsArrayItem::m_pszName), sizeof(char*),
                                          1, nullptr, nullptr));
    info.AddProperty(NewOperandProperty("Expression", MemberOffset(&CNamedExpressionsArrayItem::m_pExpression)));
}

CNamedExpressionsArrayItem::~CNamedExpressionsArrayItem() { DestroyOwnFields(); }

// ---- CNamedExpressionsArray -------------------------------------------------------------------------

IMPLEMENT_CLASS_INFO(CNamedExpressionsArray, CObject, 0.0f)

void CNamedExpressionsArray::RegisterProperties(CClassInfo& info)
{
    using C = CNamedExpressionsArray;
    info.AddProperty(new CObjectArrayProperty("Expressions", MemberOffset(&C::m_nItems),
                                              sizeof(CNamedExpressionsArrayItem*) + 8, MemberOffset(&C::m_nCapacity),
                                              MemberOffset(&C::m_pItems), MemberOffset(&C::m_pItems),
                                              CNamedExpressionsArrayItem::GetStaticClassInfo(), 0, nullptr));
}

CNamedExpressionsArray::~CNamedExpressionsArray() { DestroyOwnFields(); }

const char* CNamedExpressionsArray::GetItemName(std::uint32_t index) const
{
    if (index >= m_nItems) return nullptr;
    const char* name = m_pItems[index].GetName();
    return name ? name : "";
}

const CNamedExpressionsArrayItem* CNamedExpressionsArray::FindItem(const char* name) const
{
    for (std::uint32_t i = 0; i < m_nItems; ++i) {
        const char* itemName = m_pItems[i].GetName();
        if (itemName && strcasecmp(itemName, name) == 0) return &m_pItems[i];
    }
    return nullptr;
}

CExpression* CNamedExpressionsArray::FindExpressionByName(const char* name) const
{
    const CNamedExpressionsArrayItem* item = FindItem(name);
    return item ? item->GetExpression() : nullptr;
}

bool CNamedExpressionsArray::IsNamedConditionTrue(const char* name, CAICharacterProfile* context) const
{
    CExpression* expression = FindExpressionByName(name);
    float value = 0.0f;
    return expression && expression->Evaluate(context, value) && IsTrueValue(value);
}

CStr CNamedExpressionsArray::FormatNamedValue(char conversion, const char* name, CAICharacterProfile* context) const
{
    CStr text;
    const CNamedExpressionsArrayItem* item = FindItem(name);
    float value = 0.0f;
    if (!item)
        text.Format("(%s is an unknown expression name)", name);
    else if (!item->GetExpression())
        text = "(NULL)";
    else if (!item->GetExpression()->Evaluate(context, value))
        text = "(Could Not Evaluate Expression)";
    else if (conversion && std::strchr("dDiI", conversion))
        text.Format("%d", RoundToInt32(value));
    else if (conversion && std::strchr("fFgG", conversion))
        AppendValue(text, value);
    return text;
}

CStr CNamedExpressionsArray::FillPlaceholders(const char* text, CAICharacterProfile* context) const
{
    // `work` holds the text still to scan from `at`; what lies before `at` is finished and has
    // been copied to `done`. A replacement that may hold tokens itself is put back in front of
    // `at`, into the finished part, so that it is scanned again without moving the rest.
    std::string work = text ? text : "";
    std::string done;
    std::size_t at = 0;
    for (;;) {
        const std::size_t percent = work.find('%', at);
        if (percent == std::string::npos) break;
        done.append(work, at, percent - at);
        at = percent;
        if (percent + 2 >= work.size() || work[percent + 2] != '[') {
            done.push_back('%');
            ++at;
            continue;
        }
        const std::size_t close = work.find(']', percent + 3);
        if (close == std::string::npos) {
            done.append(work, at, std::string::npos);
            done.append(" ERROR: Could not find end of token");
            return CStr(done.c_str());
        }
        const char conversion = work[percent + 1];
        const std::string token = work.substr(percent, close + 1 - percent);
        const std::string name = work.substr(percent + 3, close - percent - 3);
        at = close + 1;
        if (conversion == '?') {
            const std::size_t second = work.find(token, at);
            const std::size_t sectionEnd = second == std::string::npos ? work.size() : second;
            if (!IsNamedConditionTrue(name.c_str(), context))
                at = sectionEnd;
            if (second != std::string::npos) work.erase(second, token.size());
            continue;
        }
        const CStr value = FormatNamedValue(conversion, name.c_str(), context);
        const char* replacement = value.GetCString();
        const std::size_t length = static_cast<std::size_t>(value.GetLength());
        if (!std::memchr(replacement, '%', length)) {
            done.append(replacement, length);
        } else if (length <= at) {
            at -= length;
            work.replace(at, length, replacement, length);
        } else {
            work.replace(0, at, replacement, length);
            at = 0;
        }
    }
    done.append(work, at, std::string::npos);
    return CStr(done.c_str());
}
