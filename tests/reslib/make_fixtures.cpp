// Writes the resource script of the test libraries and the files it names:
//   reslib_make_fixtures <folder>

#include "FixtureImages.h"

#include <fstream>
#include <iostream>
#include <stdexcept>
#include <string>

namespace {

using fixtures::Bytes;

// Fills a folder with small binary files and the script fixture.rc that names them, ready for a
// resource compiler. The helpers build the bytes in memory and main writes them one after another;
// a failed write throws, which ends the program with 1. The folder must already exist, and the
// script gives bare file names, so they have to be found from there.
void write(const std::string& path, const Bytes& bytes)
{
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!file)
        throw std::runtime_error("cannot write " + path);
}

Bytes wave()
{
    // Eight silent 8-bit mono samples at 8 kHz.
    Bytes out{'R', 'I', 'F', 'F'};
    // The size leaves out the first 8 bytes: 52 in the whole file, 44 here.
    fixtures::put32(out, 36 + 8);
    for (char c : std::string("WAVEfmt "))
        out.push_back(static_cast<std::uint8_t>(c));
    fixtures::put32(out, 16);
    fixtures::put16(out, 1);
    fixtures::put16(out, 1);
    fixtures::put32(out, 8000);
    // Bytes per second: 8000 samples of one channel and one byte each.
    fixtures::put32(out, 8000);
    fixtures::put16(out, 1);
    fixtures::put16(out, 8);
    for (char c : std::string("data"))
        out.push_back(static_cast<std::uint8_t>(c));
    fixtures::put32(out, 8);
    // Unsigned 8-bit samples rest at 0x80, so zeros would not be silence.
    out.insert(out.end(), 8, 0x80);
    return out;
}

// An icon group naming an image the library does not have.
Bytes groupWithoutImage()
{
    Bytes out;
    fixtures::put16(out, 0);
    fixtures::put16(out, 1);
    fixtures::put16(out, 1);
    for (unsigned b : {32u, 32u, 0u, 0u})
        fixtures::put8(out, b);
    fixtures::put16(out, 1);
    fixtures::put16(out, 32);
    fixtures::put32(out, 100);
    // In a resource group an entry ends in a 16-bit image id, where an .ico file has a 32-bit
    // offset. No image gets the id 999.
    fixtures::put16(out, 999);
    return out;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::cerr << "usage: reslib_make_fixtures <folder>\n";
        return 2;
    }
    const std::string dir = argv[1];
    try {
        write(dir + "/abc.bin", {'A', 'B', 'C'});
        write(dir + "/empty.bin", {});
        write(dir + "/high.bin", {0x80, 0x81, 0xFF});
        write(dir + "/junk.bin", {'j', 'u', 'n', 'k', 'j', 'u', 'n', 'k'});
        write(dir + "/notwave.bin", {'h', 'e', 'l', 'l', 'o'});
        write(dir + "/tone.wav", wave());
        write(dir + "/group.bin", groupWithoutImage());
        write(dir + "/bitmap8.bmp", fixtures::makeBmpFile(fixtures::bitmap8()));
        write(dir + "/bitmap24.bmp", fixtures::makeBmpFile(fixtures::bitmap24(false)));
        write(dir + "/bitmap24_topdown.bmp", fixtures::makeBmpFile(fixtures::bitmap24(true)));
        // The 16 x 16 image goes first, so a reader that simply takes the first one is caught.
        write(dir + "/icon.ico", fixtures::makeIconFile({fixtures::smallIcon(), fixtures::standardIcon()}, false));
        write(dir + "/cursor.cur", fixtures::makeIconFile({fixtures::arrowCursor()}, true));

        // Comes to 300 characters, more than a single byte can count.
        std::string longText;
        for (int i = 0; i < 30; ++i)
            longText += "0123456789";
        std::ofstream rc(dir + "/fixture.rc", std::ios::trunc);
        // Types 2 and 14 are the numbers of bitmaps and icon groups. Written as numbers, they let
        // junk.bin and group.bin in as raw bytes. String tables are stored in blocks of 16, so
        // string 17 lands in a second block, apart from 1 to 3.
        rc << "1 CUSTOM \"abc.bin\"\n"
              "2 CUSTOM \"empty.bin\"\n"
              "3 CUSTOM \"high.bin\"\n"
              "10 BITMAP \"bitmap8.bmp\"\n"
              "11 BITMAP \"bitmap24.bmp\"\n"
              "12 BITMAP \"bitmap24_topdown.bmp\"\n"
              "13 2 \"junk.bin\"\n"
              "20 ICON \"icon.ico\"\n"
              "21 14 \"group.bin\"\n"
              "30 CURSOR \"cursor.cur\"\n"
              "1 WAVE \"tone.wav\"\n"
              "2 WAVE \"notwave.bin\"\n"
              "STRINGTABLE\nBEGIN\n"
              "  1 \"Hello\"\n"
              "  2 \"ABCDEFGHIJKLMNOPQRST\"\n"
              "  3 \""
           << longText
           << "\"\n"
              "  17 L\"Gr\\x00fc\\x00dfe \\x20ac\"\n"
              "END\n";
        if (!rc)
            throw std::runtime_error("cannot write fixture.rc");
    } catch (const std::exception& e) {
        std::cerr << "reslib_make_fixtures: " << e.what() << '\n';
        return 1;
    }
    return 0;
}
