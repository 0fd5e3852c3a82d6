/*
 * Builds a small bank in memory and writes it as three files. Header lays its records at fixed
 * offsets that point to one another, and Write makes the body first because the header states its
 * size.
 */
#pragma once
// Writes sound banks for the tests: a ".td" description and a ".XHD" header with its ".xbd"
// body of one program, one split over every key and one sample, a 440 Hz tone by default.
// Fields that tests break on purpose are settable.

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

// The fields mostly change what the header claims: channels and bits don't alter the body, which
// is always 16-bit mono, so a test can make the two disagree.
struct TestBankFile {
    int           version = 0x82;
    // The first record follows 4 letters, 2 single bytes and this 2-byte offset, hence 8. Another
    // value changes the pointer only and moves no record.
    int           programOffset = 8;
    int           channels = 1;
    int           bits = 16;
    int           formatTag = 1;
    int           frames = 4410;
    std::int64_t  dataLength = -1;   // -1: the whole body
    int           rootKey = 60;
    bool          loop = false;

    std::vector<std::uint8_t> Body() const
    {
        std::vector<std::uint8_t> body;
        for (int i = 0; i < frames; ++i) {
            // The peak of 16000 is about half the 16-bit range, so nothing clips.
            const auto v = static_cast<std::int16_t>(std::lround(16000.0 * std::sin(2 * M_PI * 440.0 * i / 44100.0)));
            body.push_back(static_cast<std::uint8_t>(v & 0xFF));
            body.push_back(static_cast<std::uint8_t>((v >> 8) & 0xFF));
        }
        return body;
    }

    std::vector<std::uint8_t> Header(std::size_t bodySize) const
    {
        std::vector<std::uint8_t> h = {'A', 'X', 'H', 'D', static_cast<std::uint8_t>(version), 1};
        Put16(h, programOffset);
        // program at 8: one split at 15
        h.insert(h.end(), {1, 127, 0, 0, 0});
        // The program takes 5 bytes and this offset 2, so the split starts at 8 + 7 = 15.
        Put16(h, 15);
        // split at 15: keys 0..127, one sample at 24
        h.insert(h.end(), {1, 127, 0, 0, 0, 0, 127});
        // The split takes 7 + 2 bytes, which puts the sample at 24. Adding a byte to either record
        // means changing these offsets.
        Put16(h, 24);
        // sample at 24
        Put32(h, 0);
        h.insert(h.end(), {127, 0, 0, static_cast<std::uint8_t>(rootKey)});
        for (int i = 0; i < 5; ++i)
            Put32(h, 0);
        Put32(h, 0);
        h.push_back(loop ? 1 : 0);
        h.push_back(18);
        // A negative length stands for the real body size; any other value is written as given,
        // even if the body is shorter or longer.
        Put32(h, static_cast<std::uint32_t>(dataLength < 0 ? static_cast<std::int64_t>(bodySize) : dataLength));
        Put16(h, formatTag);
        Put16(h, channels);
        Put32(h, 44100);
        // Bytes a second, then bytes a frame: 88200 and 2 for 16-bit mono.
        Put32(h, 44100u * static_cast<unsigned>(channels * bits / 8));
        Put16(h, channels * bits / 8);
        Put16(h, bits);
        Put16(h, 0);
        return h;
    }

    // "<folder>/AUDIO/WBANKS/<name>.td", "<NAME>.XHD" and "<NAME>.xbd".
    void Write(const std::filesystem::path& folder, const std::string& name, const char* td = nullptr) const
    {
        const auto banks = folder / "AUDIO" / "WBANKS";
        std::filesystem::create_directories(banks);
        // The stream is a temporary, so the file is closed at the end of the statement and can be
        // read once Write returns.
        std::ofstream(banks / (name + ".td"))
            << (td ? td : "TD_FILE 2.0\nNUMPROG 1\nPROGRAM test NUMSPLIT 1\n  beep 60 0 0\n");
        std::string upper = name;
        // The cast to unsigned char is needed because toupper is undefined for negative values
        // other than EOF.
        for (char& c : upper)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        const auto body = Body();
        const auto header = Header(body.size());
        // Binary mode stops Windows from writing each 0x0A byte as two, which would shift every
        // offset after it.
        std::ofstream(banks / (upper + ".XHD"), std::ios::binary)
            .write(reinterpret_cast<const char*>(header.data()), static_cast<std::streamsize>(header.size()));
        std::ofstream(banks / (upper + ".xbd"), std::ios::binary)
            .write(reinterpret_cast<const char*>(body.data()), static_cast<std::streamsize>(body.size()));
    }

private:
    static void Put16(std::vector<std::uint8_t>& out, int v)
    {
        out.push_back(static_cast<std::uint8_t>(v & 0xFF));
        out.push_back(static_cast<std::uint8_t>((v >> 8) & 0xFF));
    }
    // Low byte first: 44100 is 0xAC44 and goes out as 44 AC 00 00.
    static void Put32(std::vector<std::uint8_t>& out, std::uint32_t v)
    {
        for (int i = 0; i < 4; ++i)
            out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    }
};
