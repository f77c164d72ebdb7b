/*
 * Turns an 8-bit canvas into the bytes of a bitmap file and writes them in one go. The pixel rows
 * are encoded first, because the file size and the compression field in the headers depend on the
 * result. Headers, palette and rows are then appended to one buffer in file order. Both row
 * encoders walk from the last canvas row up to row 0, which matches the positive height in the
 * header.
 */
#include "BmpWriter.h"

#include <fstream>
#include <stdexcept>
#include <vector>

namespace makedll {

namespace {

// Low byte first, as the format wants; bits above the sixteenth are dropped.
void put16(std::vector<char>& out, unsigned value)
{
    out.push_back(static_cast<char>(value & 0xFF));
    out.push_back(static_cast<char>((value >> 8) & 0xFF));
}

// 2835, which is 0x0B13, comes out as the bytes 13 0B 00 00.
void put32(std::vector<char>& out, unsigned value)
{
    put16(out, value & 0xFFFF);
    put16(out, value >> 16);
}

// The rows bottom-up, each padded to four bytes.
std::vector<char> plainRows(const Canvas& canvas)
{
    // Rounds up to a multiple of four: a width of 50 gives 53 / 4 * 4 = 52, so two zero bytes end
    // each row.
    const unsigned stride = (static_cast<unsigned>(canvas.width()) + 3) / 4 * 4;
    std::vector<char> out;
    for (int y = canvas.height() - 1; y >= 0; --y) {
        for (int x = 0; x < canvas.width(); ++x)
            out.push_back(static_cast<char>(canvas.at(x, y)));
        for (unsigned pad = static_cast<unsigned>(canvas.width()); pad < stride; ++pad)
            out.push_back(0);
    }
    return out;
}

// BI_RLE8: a repeated colour as a count and the colour; three or more
// differing colours stored as they are (padded to an even length); every
// row closed by an end of line and the whole by an end of bitmap.
std::vector<char> rle8Rows(const Canvas& canvas)
{
    constexpr int MaxRun = 255;
    std::vector<char> out;
    const auto put = [&out](int byte) { out.push_back(static_cast<char>(byte)); };
    for (int y = canvas.height() - 1; y >= 0; --y) {
        const int width = canvas.width();
        int x = 0;
        while (x < width) {
            int run = 1;
            while (x + run < width && run < MaxRun && canvas.at(x + run, y) == canvas.at(x, y))
                ++run;
            if (run >= 2) {
                put(run);
                put(canvas.at(x, y));
                x += run;
                continue;
            }
            // Differing colours up to where a repeat begins.
            int literal = 0;
            // The run was 1, so this takes at least one pixel and the outer loop always advances.
            while (x + literal < width && literal < MaxRun
                   && !(x + literal + 1 < width && canvas.at(x + literal, y) == canvas.at(x + literal + 1, y)))
                ++literal;
            // After a zero byte the counts 0, 1 and 2 are escape codes, so one or two colours go
            // out as runs of one. The row 1 2 3 4 4 becomes 0 3 1 2 3 0, then 2 4.
            if (literal < 3) {
                for (int i = 0; i < literal; ++i) {
                    put(1);
                    put(canvas.at(x + i, y));
                }
            } else {
                put(0);
                put(literal);
                for (int i = 0; i < literal; ++i)
                    put(canvas.at(x + i, y));
                if (literal % 2 != 0)
                    put(0);
            }
            x += literal;
        }
        put(0);
        // Row 0 comes last and closes with 0 1, the other rows with 0 0.
        put(y == 0 ? 1 : 0);
    }
    return out;
}

} // namespace

void writeBmp(const Canvas& canvas, const std::string& path, Storage storage)
{
    constexpr unsigned FileHeaderSize = 14;
    constexpr unsigned InfoHeaderSize = 40;
    constexpr unsigned PaletteSize = 256 * 4;
    std::vector<char> bits = plainRows(canvas);
    bool compressed = false;
    if (storage == Storage::Rle8WhenSmaller) {
        std::vector<char> rle = rle8Rows(canvas);
        // On equal sizes the plain rows stay.
        compressed = rle.size() < bits.size();
        if (compressed)
            bits = std::move(rle);
    }
    const auto bitsSize = static_cast<unsigned>(bits.size());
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
    put32(out, compressed ? 1 : 0);                     // BI_RLE8 or none
    put32(out, bitsSize);
    put32(out, 2835); // 72 dots per inch, in dots per metre
    put32(out, 2835);
    put32(out, 256);
    put32(out, 0);

    // The offset counts 256 entries of four bytes, so all are written, black past the end of
    // Palette, in the order blue, green, red, zero.
    for (std::size_t i = 0; i < 256; ++i) {
        const Rgb c = i < Palette.size() ? Palette[i] : Rgb{0, 0, 0};
        out.push_back(static_cast<char>(c.b));
        out.push_back(static_cast<char>(c.g));
        out.push_back(static_cast<char>(c.r));
        out.push_back(0);
    }
    out.insert(out.end(), bits.begin(), bits.end());

    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(out.data(), static_cast<std::streamsize>(out.size()));
    if (!file)
        throw std::runtime_error("cannot write " + path);
}

} // namespace makedll
