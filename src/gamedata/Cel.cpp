/*
 * Checks a run-length picture file once, then unpacks single frames of it into 32-bit pixels.
 * CelFile::parse vets the whole offset table, so that frame() has nothing but the frame number
 * left to check when it cuts out a slice. decodeCelFrame takes such a slice, drops the frame
 * header where the shape has one, and turns control bytes into runs until the data is used up. Bad
 * input comes back as a message in the variant. The file's bytes stay with the caller and must
 * outlive the CelFile.
 */
#include "gamedata/Cel.h"

#include "bytes/ByteView.h"

namespace vandrel::gamedata {

namespace {

std::string frameError(int k, const std::string& what) { return "frame " + std::to_string(k) + ": " + what; }

// Larger than any picture of the game, small enough that a stranger's file
// cannot make us allocate much.
constexpr int MaxSide = 1024;

} // namespace

std::variant<CelFile, std::string> CelFile::parse(std::span<const std::uint8_t> bytes)
{
    // A shorter input would make the subtraction of 8 below wrap round. One frame needs 12 bytes,
    // the count and two offsets, and (12 - 8) / 4 gives 1.
    if (bytes.size() < 8)
        return std::string("not a CEL file: too short");
    const std::uint32_t count = bytes::ByteView(bytes).u32(0).value_or(0);
    // The table holds count + 1 offsets after the count itself.
    if (count == 0 || count > (bytes.size() - 8) / 4)
        return "not a CEL file: " + std::to_string(count) + " frames do not fit in " + std::to_string(bytes.size()) +
               " bytes";
    const CelFile cel(bytes, static_cast<int>(count));
    const std::size_t tableEnd = 4 * (std::size_t(count) + 2);
    if (cel.offset(static_cast<int>(count) + 1) != bytes.size())
        return "not a CEL file: its frame table ends at " + std::to_string(cel.offset(static_cast<int>(count) + 1)) +
               ", the file at " + std::to_string(bytes.size());
    if (cel.offset(1) < tableEnd)
        return std::string("not a CEL file: the first frame starts inside the frame table");
    // With the first offset past the table and the last equal to the file size, offsets that never
    // fall keep each frame inside the file. Equal neighbours pass as an empty frame.
    for (int k = 1; k <= cel.m_frames; ++k)
        if (cel.offset(k) > cel.offset(k + 1))
            return "not a CEL file: frame " + std::to_string(k) + " ends before it starts";
    return cel;
}

// Past the table (never asked for once parse() has checked it) reads as 0.
std::uint32_t CelFile::offset(int k) const { return bytes::ByteView(m_bytes).u32(4 * std::size_t(k)).value_or(0); }

std::span<const std::uint8_t> CelFile::frame(int k) const
{
    if (k < 1 || k > m_frames)
        return {};
    // Word 0 of the table is the count, so word k is where frame k starts and word k + 1 where it
    // ends.
    return m_bytes.subspan(offset(k), offset(k + 1) - offset(k));
}

std::variant<Picture, std::string> decodeCelFrame(const CelFile& cel, int k, const CelFrameShape& shape,
                                                  const Palette& palette)
{
    if (k < 1 || k > cel.frameCount())
        return "there is no frame " + std::to_string(k) + ", the file has " + std::to_string(cel.frameCount());
    if (shape.width < 1 || shape.height < 1 || shape.width > MaxSide || shape.height > MaxSide)
        return frameError(k, "no picture can be " + std::to_string(shape.width) + " x " + std::to_string(shape.height));
    std::span<const std::uint8_t> data = cel.frame(k);
    if (shape.frameHeader) {
        // The header's first word says where the pixels start; in the
        // inventory pictures it is always the header's own size.
        if (data.size() < 10 || bytes::ByteView(data).u16(0) != 10)
            return frameError(k, "its frame header is missing");
        data = data.subspan(10);
    }

    const int width = shape.width;
    const int height = shape.height;
    // Starts out fully transparent, so a transparent run later just moves x on.
    Picture picture{width, height, std::vector<std::uint32_t>(std::size_t(width) * std::size_t(height), 0)};
    const std::uint8_t* p = data.data();
    const std::uint8_t* const end = p + data.size();
    int row = 0; // counted from the bottom, as the rows are stored
    for (;;) {
        // A zero control byte draws nothing; the game steps over it.
        while (p != end && *p == 0)
            ++p;
        if (p == end)
            break;
        // Tested after the zero bytes are skipped: zeros behind the last row are accepted, a
        // further run is not.
        if (row == height)
            return frameError(k, "it holds more than the " + std::to_string(height) + " rows of its picture");
        std::uint32_t* out = picture.argb.data() + std::size_t(height - 1 - row) * std::size_t(width);
        int x = 0;
        while (x < width) {
            if (p == end)
                return frameError(k, "its data ends part-way through row " + std::to_string(row + 1));
            const std::uint8_t control = *p++;
            if (control == 0)
                continue;
            // 1 to 127 counts the palette indices that follow; 128 to 255 leaves 256 minus the
            // value transparent. In a row 28 wide, 0xFC skips 4 pixels and 0x18 then copies 24,
            // which fills it exactly.
            const int run = control < 0x80 ? control : 256 - control;
            if (run > width - x)
                return frameError(k, "a run of " + std::to_string(run) + " pixels overshoots row " +
                                         std::to_string(row + 1) + ", which is " + std::to_string(width) + " wide");
            if (control < 0x80) {
                // Compared before any index is read, so p cannot pass end.
                if (end - p < run)
                    return frameError(k, "its data ends part-way through row " + std::to_string(row + 1));
                for (int i = 0; i < run; ++i) {
                    std::uint8_t index = p[i];
                    if (shape.index255IsBlack && index == 255)
                        index = 0;
                    out[x + i] = palette[index];
                }
                p += run;
            }
            x += run;
        }
        ++row;
    }
    // An empty frame fails here too, with 0 rows.
    if (row != height)
        return frameError(k, "it holds " + std::to_string(row) + " rows, its picture " + std::to_string(height));
    return picture;
}

} // namespace vandrel::gamedata
