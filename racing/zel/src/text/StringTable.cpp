/*
 * Fills a hash table with the texts of one language and serves them by key. Load finds and opens
 * the file, and Read parses it: a list of language offsets, optional font names, then the entries
 * at the chosen offset. Get and Exists need Init or Load first, and both look up by hash alone, so
 * two keys with the same hash share one entry. Loads add to the same table until Unload, which
 * frees the entries and leaves the handles that point to them invalid until they are set again.
 */
#include "racing/zel/src/text/StringTable.h"

#include <cstring>
#include <strings.h>

#include "racing/zel/src/core/Output.h"
#include "racing/zel/src/dat/AssetManager.h"
#include "racing/zel/src/file/Stream.h"
#include "racing/zel/src/memory/New.h"
#include "racing/zel/src/text/String.h"
#include "racing/zel/src/core/LittleEndian.h"

txtStringTable STRINGTABLE;
int txtMissingStringMode = 1;
const char* txtTemporaryFontName = nullptr;

namespace {

const char* const kLanguages[] = {"en", "es", "fr", "de", "it", "pt", "jp", "ch", "ko", "no"};
constexpr int kLanguageCount = 10;
// The table rounds this up to the next odd prime, 101.
constexpr std::uint32_t kBuckets = 100;
// The smallest entry on file: hash, mask, two empty lengths, two scales, two offsets.
constexpr std::uint32_t kMinEntrySize = 4 + 2 + 4 + 4 + 4 + 4 + 1 + 1;

std::uint16_t* WideCopy(const std::uint16_t* text, std::uint32_t units) {
    std::uint16_t* copy = memNew std::uint16_t[units + 1];
    std::memcpy(copy, text, units * sizeof(std::uint16_t));
    copy[units] = 0;
    return copy;
}

} // namespace

txtStringEntry::~txtStringEntry() {
    delete[] text;
    txtFreeFontTex(font);
}

// The files store this hash: it is the engine's string hash, bit for bit.
std::uint32_t txtStringHash(const char* text) { return StringHash(text); }

const char* txtLanguageName(int index) {
    return index >= 0 && index < kLanguageCount ? kLanguages[index] : nullptr;
}

int txtLanguageIndex(const char* code) {
    for (int i = 0; i < kLanguageCount; ++i)
        if (code && strcasecmp(code, kLanguages[i]) == 0)
            return i;
    return -1;
}

void txtStringTable::Init() {
    if (!m_table)
        m_table = memNew txtHashTable(kBuckets);
}

bool txtStringTable::Load(const char* fileName, int language, std::uint32_t filterMask, bool readFontNames) {
    Init();
    Stream* stream = Stream::Open(fileName, true);
    // The name is tried as given first; the asset manager is asked only when that fails and a
    // manager exists.
    if (!stream && datAssetManager::GetCurrent())
        stream = datAssetManager::GetCurrent()->Open("fonts", fileName, "strtbl");
    if (!stream) {
        coreErrorf("Failed to load stringtable %s", fileName);
        return false;
    }
    Stream* memory = Stream::PreLoad(stream);
    if (!memory) {
        coreErrorf("Failed to load stringtable %s", fileName);
        return false;
    }
    const bool ok = Read(memory, language, filterMask, readFontNames);
    memory->Close();
    return ok;
}

bool txtStringTable::Read(Stream* stream, int language, std::uint32_t filterMask, bool readFontNames) {
    Init();
    coreLittleEndianReader in(stream);
    const std::uint32_t languageCount = in.U32();
    // Each language has a 4-byte offset. Dividing what remains, instead of multiplying the count,
    // keeps a huge count from overflowing the check.
    if (in.Failed() || languageCount > in.Remaining() / 4) {
        coreErrorf("Bad language count %u in stringtable", languageCount);
        return false;
    }
    std::uint32_t offset = 0;
    for (std::uint32_t i = 0; i < languageCount; ++i) {
        const std::uint32_t o = in.U32();
        // A negative language becomes a huge unsigned number here and matches no index, so the
        // offset stays 0.
        if (static_cast<std::uint32_t>(language) == i)
            offset = o;
    }
    // Still has to be read, because the font-name count follows it.
    in.U32();  // not used

    // When the names are not wanted they need not be skipped: the seek to the language's offset
    // passes over them.
    if (readFontNames) {
        const std::uint32_t count = in.U32();
        // A name takes at least five bytes: its 4-byte length and the one byte read after its
        // characters.
        if (in.Failed() || count > in.Remaining() / 5) {
            coreErrorf("Bad font-name count %u in stringtable", count);
            return false;
        }
        m_fontNames = memNew char*[count ? count : 1]();
        for (std::uint32_t i = 0; i < count; ++i) {
            const std::uint32_t n = in.U32();
            if (in.Failed() || n >= in.Remaining()) {
                coreErrorf("Bad font-name length %u in stringtable", n);
                return false;
            }
            m_fontNames[i] = memNew char[n + 1];
            in.Bytes(m_fontNames[i], static_cast<int>(n));
            m_fontNames[i][n] = '\0';
            in.U8();
            // Raised after each name and not once at the end, so that when a later name is bad,
            // Unload still frees the ones already read.
            m_fontNameCount = static_cast<std::int32_t>(i + 1);
        }
    }

    // The offset is also 0 when the file lists too few languages, for example language 9 in a file
    // with five.
    if (offset == 0 || language < 0) {
        coreErrorf("No data for language %d", language);
        return false;
    }
    if (!in.Seek(offset)) {
        coreErrorf("No data for language %d", language);
        return false;
    }
    const std::uint32_t entryCount = in.U32();
    // With 240 bytes left, at most 10 entries of the minimum 24 bytes can follow, so a larger
    // count is refused.
    if (in.Failed() || entryCount > in.Remaining() / kMinEntrySize) {
        coreErrorf("Bad entry count %u in stringtable", entryCount);
        return false;
    }
    for (std::uint32_t e = 0; e < entryCount; ++e) {
        const std::uint32_t hash = in.U32();
        const std::uint16_t mask = in.U16();
        const std::uint32_t fontLength = in.U32();
        char fontName[256] = {};
        if (in.Failed() || fontLength >= in.Remaining()) {
            coreErrorf("Bad font-name length %u in stringtable entry %u", fontLength, e);
            return false;
        }
        // Names longer than the buffer are cut; the rest of them is skipped.
        const std::uint32_t kept = fontLength < sizeof fontName - 1 ? fontLength : sizeof fontName - 1;
        in.Bytes(fontName, static_cast<int>(kept));
        // A name of 300 bytes keeps 255 and steps over 45, so that the text length is read from
        // the right place. The zeroed buffer supplies the terminator.
        for (std::uint32_t k = kept; k < fontLength; ++k)
            in.U8();
        const std::uint32_t textLength = in.U32();
        if (in.Failed() || textLength > in.Remaining() / 2) {
            coreErrorf("Bad text length %u in stringtable entry %u", textLength, e);
            return false;
        }
        std::uint16_t* text = memNew std::uint16_t[textLength + 1];
        std::uint32_t units = textLength;
        // Reads every unit, even past a terminator inside the text, to stay in step with the file;
        // units keeps the position of the first zero. A stored length of 3 holding 'A', 0, 'B'
        // gives units = 1, and WideCopy then keeps just 'A' and a terminator.
        for (std::uint32_t k = 0; k < textLength; ++k) {
            text[k] = in.U16();
            if (text[k] == 0 && units == textLength)
                units = k;
        }
        text[units] = 0;
        const float scaleX = in.F32();
        const float scaleY = in.F32();
        const std::int8_t offsetX = in.S8();
        const std::int8_t offsetY = in.S8();
        if (in.Failed()) {
            delete[] text;
            coreErrorf("Stringtable entry %u is truncated", e);
            return false;
        }
        // A mask of 4 with a filter of 3 shares no bit and is dropped, as is any entry with mask
        // 0. The duplicate test also covers entries from earlier loads and temporary ones made by
        // Get, so a real text loaded later does not replace a temporary one. Entries added before
        // a failure stay in the table.
        if (!(mask & filterMask) || m_table->Access(hash)) {
            delete[] text;  // filtered out, or a later duplicate: the first entry wins
            continue;
        }
        txtStringEntry* entry = memNew txtStringEntry;
        entry->keyHash = hash;
        entry->mask = mask;
        entry->text = WideCopy(text, units);
        delete[] text;
        // An empty name in the file is passed as null, not as an empty string.
        entry->font = txtGetFontTex(fontLength ? fontName : nullptr, false);
        entry->scaleX = scaleX;
        entry->scaleY = scaleY;
        entry->offsetX = offsetX;
        entry->offsetY = offsetY;
        m_table->Insert(hash, entry);
    }
    // Only a file with no entries for the language fails here; if the filter drops them all, the
    // answer is still true.
    if (entryCount == 0) {
        const char* code = txtLanguageName(language);
        coreErrorf("No translations available for %s", code ? code : "?");
        return false;
    }
    return true;
}

txtStringEntry* txtStringTable::Get(const char* key) {
    if (!m_table) {
        coreErrorf("Must call STRINGTABLE.Init() or STRINGTABLE.Load() before txtStringTable::Get()");
        return nullptr;
    }
    // The key must not be null: the hash reads it up to its terminator.
    const std::uint32_t hash = txtStringHash(key);
    if (auto* found = static_cast<txtStringEntry*>(m_table->Access(hash)))
        return found;

    const int mode = txtMissingStringMode;
    if (mode == 1 || mode == 2)
        coreWarningf("String '%s' not in stringtable (creating temporary entry).", key);
    else if (mode == 3)
        coreFatalf("String '%s' not in stringtable", key);

    const std::size_t keyLength = std::strlen(key);
    const bool marked = mode == 2;
    // In mode 2 the key "abc" becomes "!!abc!!", which is 7 units plus the terminator.
    const std::size_t units = keyLength + (marked ? 4 : 0);
    txtStringEntry* entry = memNew txtStringEntry;
    entry->text = memNew std::uint16_t[units + 1];
    std::size_t k = 0;
    if (marked)
        entry->text[k++] = '!', entry->text[k++] = '!';
    // The cast to unsigned char keeps bytes above 127 from being sign-extended into wrong 16-bit
    // units.
    for (std::size_t i = 0; i < keyLength; ++i)
        entry->text[k++] = static_cast<unsigned char>(key[i]);
    if (marked)
        entry->text[k++] = '!', entry->text[k++] = '!';
    entry->text[k] = 0;
    entry->keyHash = hash;
    entry->font = txtGetFontTex(txtTemporaryFontName, false);
    // Storing the entry gives it an owner and means that later calls with this key find it without
    // another warning. From then on Exists answers true for the key as well.
    m_table->Insert(hash, entry);
    return entry;
}

bool txtStringTable::Exists(const char* key) {
    if (!m_table) {
        coreErrorf("Must call STRINGTABLE.Init() or STRINGTABLE.Load() before txtStringTable::Exists()");
        return false;
    }
    return m_table->Access(txtStringHash(key)) != nullptr;
}

void txtStringTable::Unload() {
    if (m_table) {
        // The table does not own its data, so the entries are deleted first. The nodes then hold
        // dead pointers until Kill removes them; Kill also zeroes the item count, which keeps the
        // table's destructor from warning.
        m_table->ForEach([](std::uint32_t, void* data) { delete static_cast<txtStringEntry*>(data); });
        m_table->Kill();
        delete m_table;
        m_table = nullptr;
    }
    for (int i = 0; i < m_fontNameCount; ++i)
        delete[] m_fontNames[i];
    delete[] m_fontNames;
    m_fontNames = nullptr;
    m_fontNameCount = 0;
}

void txtString::Draw(float x, float y, txtDrawParams* params, bool measure) const {
    if (!m_entry || !m_entry->font)
        return;
    m_entry->font->Draw(x + m_entry->offsetX, y + m_entry->offsetY, m_entry->text, m_entry->scaleX, m_entry->scaleY,
                        params, measure, nullptr);
}

void txtString::GetSize(std::int32_t* width, std::int32_t* height, const txtDrawParams* params) const {
    // Width and height are left untouched for an unset handle or a missing font, so the caller
    // should give them values beforehand.
    if (!m_entry || !m_entry->font)
        return;
    m_entry->font->GetTextSize(width, height, m_entry->text, m_entry->scaleX, m_entry->scaleY, params);
}
