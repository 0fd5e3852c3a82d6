/*
 * Looks expressions up by name in an owned list and writes their values into text. Every lookup by
 * name goes through one linear search, on which the condition test and the value formatting are
 * built; the placeholder filling drives both while it moves text from a working string to a
 * finished one. Nothing here changes the list, but evaluating an expression may change that
 * expression's own state, so the order of tokens can matter.
 */
#include "rpg/script/expressions/NamedExpressions.h"

#include "rpg/core/maths/IntegerConversion.h"
#include "rpg/core/properties/arrays/ObjectArrayProperty.h"
#include "rpg/core/properties/references/ObjectPointerProperty.h"
#include "rpg/core/properties/values/StringProperty.h"
#include "rpg/script/expressions/Expression.h"

#include <cstdio>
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
    // Null marks an index past the end, while an item without a name gives "", so a caller can
    // tell the two apart.
    if (index >= m_nItems) return nullptr;
    const char* name = m_pItems[index].GetName();
    return name ? name : "";
}

const CNamedExpressionsArrayItem* CNamedExpressionsArray::FindItem(const char* name, std::size_t length) const
{
    for (std::uint32_t i = 0; i < m_nItems; ++i) {
        const char* itemName = m_pItems[i].GetName();
        // `name` need not end at `length`, and the item's terminator is tested to refuse longer
        // names: "Dam" matches the first three characters of "Damage", but itemName[3] is 'a'.
        if (itemName && strncasecmp(itemName, name, length) == 0 && itemName[length] == '\0') return &m_pItems[i];
    }
    return nullptr;
}

// `name` must not be null. Null comes back both for an unknown name and for an item without an
// expression; a found expression stays owned by its item.
CExpression* CNamedExpressionsArray::FindExpressionByName(const char* name) const
{
    const CNamedExpressionsArrayItem* item = FindItem(name, std::strlen(name));
    return item ? item->GetExpression() : nullptr;
}

bool CNamedExpressionsArray::IsNamedConditionTrue(const char* name, std::size_t length,
                                                  CAICharacterProfile* context) const
{
    const CNamedExpressionsArrayItem* item = FindItem(name, length);
    float value = 0.0f;
    // An unknown name, an empty expression and a failed evaluation all count as false, so their
    // section is dropped without an error text.
    return item && item->GetExpression() && item->GetExpression()->Evaluate(context, value) && IsTrueValue(value);
}

void CNamedExpressionsArray::AppendNamedValue(std::string& out, char conversion, const char* name,
                                              std::size_t length, CAICharacterProfile* context) const
{
    const CNamedExpressionsArrayItem* item = FindItem(name, length);
    float value = 0.0f;
    char number[32];
    if (!item) {
        out += '(';
        out.append(name, length);
        out += " is an unknown expression name)";
    } else if (!item->GetExpression()) {
        out += "(NULL)";
    } else if (!item->GetExpression()->Evaluate(context, value)) {
        out += "(Could Not Evaluate Expression)";
    } else if (conversion && std::strchr("dDiI", conversion)) {
        // `strchr` also finds the zero that ends its list, hence the test of `conversion` first. A
        // conversion in neither list adds nothing, though the expression has been evaluated by
        // then.
        out.append(number, static_cast<std::size_t>(std::snprintf(number, sizeof number, "%d", RoundToInt32(value))));
    } else if (conversion && std::strchr("fFgG", conversion)) {
        out.append(number, static_cast<std::size_t>(std::snprintf(number, sizeof number, "%g", double(value))));
    }
}

CStr CNamedExpressionsArray::FormatNamedValue(char conversion, const char* name, CAICharacterProfile* context) const
{
    std::string text;
    AppendNamedValue(text, conversion, name, std::strlen(name), context);
    return CStr(text.c_str());
}

CStr CNamedExpressionsArray::FillPlaceholders(const char* text, CAICharacterProfile* context) const
{
    // `work` holds the text still to scan from `at`; what lies before `at` is finished and has
    // been copied to `done`. A replacement that may hold tokens itself is put back in front of
    // `at`, into the finished part, so that it is scanned again without moving the rest.
    std::string work = text ? text : "";
    std::string done;
    done.reserve(work.size());
    std::size_t at = 0;
    for (;;) {
        const std::size_t percent = work.find('%', at);
        if (percent == std::string::npos) break;
        done.append(work, at, percent - at);
        at = percent;
        // The size test keeps the index inside the text, so "100%" stays as it is. "%%" is no
        // escape: in "%%d[X]" the first '%' is copied and the second still starts a token.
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
        const char        conversion = work[percent + 1];
        const std::size_t tokenLength = close + 1 - percent;
        const std::size_t nameLength = close - percent - 3;
        at = close + 1;
        if (conversion == '?') {
            // The closing token is matched byte for byte, so "%?[A]" does not close "%?[a]"
            // although names ignore case. In "a%?[X]b%?[X]c" `at` is 6 and `second` 7: when true,
            // "bc" is left to scan after the erase; when false, `at` moves to 7, where "c" then
            // lands.
            const std::size_t second = work.find(work.data() + percent, at, tokenLength);
            const std::size_t sectionEnd = second == std::string::npos ? work.size() : second;
            if (!IsNamedConditionTrue(work.data() + percent + 3, nameLength, context)) at = sectionEnd;
            if (second != std::string::npos) work.erase(second, tokenLength);
            continue;
        }
        const std::size_t before = done.size();
        AppendNamedValue(done, conversion, work.data() + percent + 3, nameLength, context);
        const std::size_t length = done.size() - before;
        // Only the text just added is searched, as a lone '%' copied earlier is finished. An
        // unknown name can bring a '%' in through its error text. A name never holds ']', so each
        // rescan has used up one and the repetition ends.
        if (done.find('%', before) != std::string::npos) {
            // The replacement names a token itself: it goes back in front of the rest, to be
            // scanned again.
            const std::string replacement = done.substr(before);
            done.resize(before);
            if (length <= at) {
                at -= length;
                work.replace(at, length, replacement);
            } else {
                work.replace(0, at, replacement);
                at = 0;
            }
        }
    }
    done.append(work, at, std::string::npos);
    return CStr(done.c_str());
}
