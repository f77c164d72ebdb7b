#include "BmpWriter.h"

#include <fstream>
#include <stdexcept>
#include <vector>

namespace makedll {

namespace {

void put16(std::vector<char>& out, unsigned value)
{
    out.push_back(static_cast<char>(value & 0xFF));
    out.push_back(static_cast<char>((value >> 8) & 0xFF));
}

void put32(std::vector<char>& out, unsigned value)
{
    put16(out, value & 0xFFFF);
    put16(out, value >> 16);
}

} // namespace

void writeBmp(const Canvas& canvas, const std::string& path)
{
    constexpr unsigned FileHeaderSize = 14;
    constexpr unsigned InfoHeaderSize = 40;
    constexpr unsigned PaletteSize = 256 * 4;
    const unsigned stride = (static_cast<unsigned>(canvas.width()) + 3) / 4 * 4;
    const unsigned bitsSize = stride * static_cast<unsigned>(canvas.height());
    const unsigned bitsOffset = FileHeaderSize + InfoHeaderSize + PaletteSize;

    std::vector<char> out;
    out.reserve(bitsOffset + bitsSize);
    out.push_back('B');
    out.push_back('M');
    put32(out, bitsOffset + bitsSize);
    put32(out, 0);
    put32(out, bitsOffset);

    put32(out, InfoHeaderSize);
    put32(out, static_cast<unsigned>(canvas.width()));
    put32(out, static_cast<unsigned>(canvas.height())); // positive: rows bottom-up
    put16(out, 1);                                      // planes
    put16(out, 8);                                      // bits per pixel
    put32(out, 0);                                      // no compression
    put32(out, bitsSize);
    put32(out, 2835); // 72 dots per inch, in dots per metre
    put32(out, 2835);
    put32(out, 256);
    put32(out, 0);

    for (std::size_t i = 0; i < 256; ++i) {
        const Rgb c = i < Palette.size() ? Palette[i] : Rgb{0, 0, 0};
        out.push_back(static_cast<char>(c.b));
        out.push_back(static_cast<char>(c.g));
        out.push_back(static_cast<char>(c.r));
        out.push_back(0);
    }
    for (int y = canvas.height() - 1; y >= 0; --y) {
        for (int x = 0; x < canvas.width(); ++x)
            out.push_back(static_cast<char>(canvas.at(x, y)));
        for (unsigned pad = static_cast<unsigned>(canvas.width()); pad < stride; ++pad)
            out.push_back(0);
    }

    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(out.data(), static_cast<std::streamsize>(out.size()));
    if (!file)
        throw std::runtime_error("cannot write " + path);
}

} // namespace makedll
