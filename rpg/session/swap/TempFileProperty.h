#pragma once
// CTempFileProperty
//
// A temporary-file field (TempFile.h) as a property: the object holds only the file's path, but
// its text and binary forms carry the file's whole contents, and reading them makes a new
// temporary file with those contents, stored as a compressed object block (contents that do not
// start with one are compressed first). Saved games thus carry the maps swapped out to files,
// and a loaded game never shares a file with the game that saved it.
//
// Text form, after "Name=": "TempFile", "{", then either "}" alone (no file) or, one tab deeper,
// "Length=<bytes> bytes", "#### BEGIN TEMPORARY FILE ####", the bytes exactly, "#### END
// TEMPORARY FILE ####" right after the last byte, and "}". Binary form: 0xFFFFFFFF for no file,
// else the 32-bit size and the bytes.
//
// Bad input: a length that does not fit in what the stream still holds loses the file (the
// field becomes empty) and reading goes on after the end text; a binary size past the end of the
// stream fails the read. A copy of an object gets no file (the source keeps its own), and a path
// from the network is never taken: only files this program made are ever deleted through the
// field. Main thread only.

#include "rpg/core/properties/values/StringProperty.h"

class CTempFileProperty : public CCharPtrProperty {
public:
    CTempFileProperty(const char* name, std::uint32_t fieldOffset);

    CProperty* Clone() const override;
    void       CopyValue(void* destination, const void* source, const CProperty& sourceProperty) const override;
    void       DestroyValue(void* holder) const override;
    void       SetToDefault(void* holder) const override;
    bool       IsDefault(const void* holder) const override;
    void       ReadValueText(void* holder, const char* text, CFileStream* stream) const override;
    void       WriteValueText(const void* holder, CFileStream& stream) const override;
    void       WriteBinary(const void* holder, CFileStream& stream) const override;
    bool       ReadBinary(void* holder, CFileStream& stream) const override;
    void       ReadFromMessage(void* holder, CMessageBlock& message) const override;

private:
    // Makes a new file for the field holding the bytes as a compressed object block.
    static void StoreContents(char*& field, const std::uint8_t* bytes, std::uint32_t size);
};
