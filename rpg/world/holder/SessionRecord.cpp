/*
 * Saves and loads the session's map list, current map index and counters, in a text and a binary
 * form. The counters are registered as properties with the class info, while the index and the
 * maps go through the custom write and read methods. Each reader mirrors its writer, so a change
 * to the order or the names on one side must be made on the other. Both readers append to m_Maps
 * and never clear it, so the list should be empty before a read begins.
 */
#include "rpg/world/holder/SessionRecord.h"

#include "platform/win32/system/processes/Process.h"
#include "rpg/core/files/CurrentFileName.h"
#include "rpg/core/files/devices/FileStream.h"
#include "rpg/core/objects/classes/StaticInitializer.h"
#include "rpg/core/properties/references/ObjectPointerProperty.h"
#include "rpg/core/properties/values/FloatProperty.h"
#include "rpg/core/properties/values/IntProperty.h"
#include "rpg/core/shell/system/HostServices.h"
#include "rpg/core/streams/ObjectReadingMode.h"
#include "rpg/world/map/Layer.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>

// The record is known to saved games by the session's own class name.
CClassInfo* CSessionRecord::s_pClassInfo = nullptr;
CClassInfo* CSessionRecord::GetStaticClassInfo()
{
    // The new object is not stored here: its constructor receives the address of s_pClassInfo and
    // fills it, which is why the pointer can be returned below. Later calls find it set and create
    // nothing.
    if (!s_pClassInfo)
        new CClassInfo(&s_pClassInfo, "CLayerHolder", 2.0f, CObject::GetStaticClassInfo(), sizeof(CSessionRecord),
                       false, &CreateInstanceOf<CSessionRecord>, &CreateArrayOf<CSessionRecord>,
                       &CSessionRecord::RegisterProperties);
    return s_pClassInfo;
}
CClassInfo* CSessionRecord::GetClassInfo() const { return GetStaticClassInfo(); }
static const CStaticInitializer s_SessionRecordRegistrar([] { RegisterClassInfo(&CSessionRecord::GetStaticClassInfo); });

void CSessionRecord::RegisterProperties(CClassInfo& info)
{
    using C = CSessionRecord;
    info.AddProperty(new CIntProperty("UniqueID", MemberOffset(&C::m_nUniqueID), 4, 0, 0, nullptr, 0, 0));
    info.AddProperty(new CDoubleProperty("Total Playing Time Up To Last Save",
                                         MemberOffset(&C::m_PlayingTimeUpToLastSave), 8, 0, 0.0, nullptr, 0.0, 0.0));
    info.AddProperty(new CDoubleProperty("Simulation Running Time", MemberOffset(&C::m_SimulationTime), 8, 0, 0.0,
                                         nullptr, 0.0, 0.0));
}

namespace {

// Must not return: the caller goes on to skip the block only in the refusing mode and relies on
// the process ending here otherwise.
[[noreturn]] void ReportInvalidLayerClass(const char* value)
{
    CStr text("Tried to use a ");
    text.Append(value).Append(" for a Layer when a CLayerSaveData is expected. Last file opened = \"");
    text.Append(GetCurrentFileName()).Append("\"");
    ShowErrorBox("Invalid class type", text.GetCString());
    ExitProcess(static_cast<UINT>(-1));
}

}  // namespace

CSessionRecord::~CSessionRecord() { DestroyOwnFields(); }

void CSessionRecord::WriteCustomProperties(CFileStream& stream) const
{
    CStr line("Current Active Layer=");
    line.AppendNumber(m_nCurrentMap);
    stream.WriteLine(line);
    // Empty entries are written too, because m_nCurrentMap is a position in this list. With maps
    // A, null, B and index 2, dropping the null would leave B at 1 and the index past the end.
    for (const CLayer* map : m_Maps) {
        stream.WriteText("Layer=");
        if (map)
            map->WriteText(stream);
        else
            stream.WriteLine("");
    }
}

void CSessionRecord::ReadCustomProperties(const char* name, const char* value, CFileStream* stream)
{
    if (std::strcmp(name, "Current Active Layer") == 0) {
        // Parsed as signed decimal, so the "-1" written when there is no current map comes back as
        // -1.
        m_nCurrentMap = static_cast<std::int32_t>(std::strtol(value, nullptr, 10));
        return;
    }
    // Called once per custom line, so each "Layer" line adds one entry and the file order becomes
    // the list order. Other names are ignored.
    if (std::strcmp(name, "Layer") != 0) return;
    if (*value == '\0') {
        m_Maps.push_back(nullptr);
        return;
    }
    if (std::strcmp(value, "CLayerSaveData") != 0) {
        if (!RefuseBadReadData()) ReportInvalidLayerClass(value);
        // Moves the stream past the refused object, so that its inner lines are not taken for
        // properties of this record.
        if (stream) SkipObjectBlock(*stream);
        return;
    }
    std::unique_ptr<CLayer> map(new CLayer(m_pMapTarget));
    if (stream) map->LoadFromStream(*stream);
    m_Maps.push_back(map.release());
}

void CSessionRecord::WriteCustomBinary(CFileStream& stream) const
{
    // An index of -1 goes out as 0xFFFFFFFF, and the cast back in ReadCustomBinary restores it.
    stream.WriteDword(static_cast<std::uint32_t>(m_nCurrentMap));
    stream.WriteDword(static_cast<std::uint32_t>(m_Maps.size()));
    for (const CLayer* map : m_Maps) {
        stream.WriteByte(map ? 1 : 0);
        if (map) map->WriteBinary(stream);
    }
}

bool CSessionRecord::ReadCustomBinary(CFileStream& stream)
{
    std::uint32_t index = 0, count = 0;
    // The count is tested below before any map is made: with 10 bytes left, a count of 11 fails at
    // once. The lower bound of 0 there keeps a negative remainder from becoming a huge unsigned
    // number.
    if (!stream.ReadDword(index) || !stream.ReadDword(count)) return false;
    m_nCurrentMap = static_cast<std::int32_t>(index);
    // Every entry takes at least its presence byte.
    if (count > static_cast<std::uint32_t>(std::max(stream.GetSize() - stream.GetPosition(), 0))) return false;
    for (std::uint32_t i = 0; i < count; ++i) {
        std::uint8_t present = 0;
        if (!stream.ReadByte(present)) return false;
        if (!present) {
            m_Maps.push_back(nullptr);
            continue;
        }
        std::unique_ptr<CLayer> map(new CLayer(m_pMapTarget));
        // On failure the smart pointer deletes this map alone. Those read before it stay in m_Maps
        // for the session to delete.
        if (!map->LoadBinary(stream)) return false;
        m_Maps.push_back(map.release());
    }
    return true;
}
