// CEL frames and palettes from the game's archives: any bytes either decode
// to a picture of exactly the asked size, made of undrawn pixels and the
// palette's colours, or give a message.  The same bytes as the pixels of a
// picture, encoded as the game encodes it, decode to that picture again.

#include "FuzzSupport.h"

#include "gamedata/CelBuilder.h"
#include "gamedata/Cel.h"
#include "gamedata/Palette.h"

#include <algorithm>

using namespace vandrel::gamedata;

namespace {

// A picture of the shape whose pixels are the bytes over and over, the
// value `undrawn` leaving its pixel undrawn, encoded and decoded again.
void checkRoundTrip(CelFrameShape shape, std::span<const std::uint8_t> bytes, std::uint8_t undrawn,
                    bool zeroBeforeRuns, const Palette& palette)
{
    shape.width = std::max(shape.width, 1);
    shape.height = std::max(shape.height, 1);
    std::vector<std::vector<int>> rows(std::size_t(shape.height), std::vector<int>(std::size_t(shape.width)));
    vandrel::Picture expected{shape.width, shape.height, {}};
    std::size_t at = 0;
    for (auto& row : rows) {
        for (int& pixel : row) {
            const std::uint8_t value = bytes.empty() ? 0 : bytes[at++ % bytes.size()];
            pixel = value == undrawn ? -1 : value;
            const std::uint8_t index = shape.index255IsBlack && value == 255 ? 0 : value;
            expected.argb.push_back(pixel < 0 ? 0 : palette[index]);
        }
    }
    const fixtures::CelBytes file = fixtures::celFile({fixtures::celPixels(rows, shape.frameHeader, zeroBeforeRuns)});
    const auto cel = CelFile::parse(file); // a view of the file
    FUZZ_CHECK(std::holds_alternative<CelFile>(cel));
    const auto decoded = decodeCelFrame(std::get<CelFile>(cel), 1, shape, palette);
    FUZZ_CHECK(std::holds_alternative<vandrel::Picture>(decoded) && std::get<vandrel::Picture>(decoded) == expected);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Four bytes choose the shape and the frame; a flag says whether a
    // palette follows; the rest is the CEL file.
    if (size < 4)
        return 0;
    CelFrameShape shape;
    shape.width = data[0] % 130;
    shape.height = data[1] % 100;
    shape.frameHeader = data[2] & 1;
    shape.index255IsBlack = data[2] & 2;
    const int frame = data[3];
    std::span<const std::uint8_t> rest(data + 4, size - 4);

    Palette palette;
    for (std::size_t i = 0; i < palette.size(); ++i)
        palette[i] = 0xFF000000u | static_cast<std::uint32_t>(i * 0x010101u);
    if (data[2] & 4) {
        const auto read = readPalette(rest.first(std::min<std::size_t>(rest.size(), 768)));
        FUZZ_CHECK(std::holds_alternative<Palette>(read) == (rest.size() >= 768));
        if (const auto* p = std::get_if<Palette>(&read))
            palette = *p;
        rest = rest.subspan(std::min<std::size_t>(rest.size(), 768));
    }

    checkRoundTrip(shape, rest, data[3], data[2] & 8, palette);

    const auto parsed = CelFile::parse(rest);
    const auto* cel = std::get_if<CelFile>(&parsed);
    if (!cel) {
        FUZZ_CHECK(!std::get<std::string>(parsed).empty());
        return 0;
    }
    // The frames lie inside the file, one after the other.
    const std::uint8_t* at = nullptr;
    for (int k = 1; k <= cel->frameCount(); ++k) {
        const auto f = cel->frame(k);
        FUZZ_CHECK(f.data() >= rest.data() && f.data() + f.size() <= rest.data() + rest.size());
        FUZZ_CHECK(!at || f.data() >= at);
        at = f.data() + f.size();
    }

    const auto decoded = decodeCelFrame(*cel, frame, shape, palette);
    if (const auto* picture = std::get_if<vandrel::Picture>(&decoded)) {
        Palette colours = palette;
        std::sort(colours.begin(), colours.end());
        FUZZ_CHECK(picture->width == shape.width && picture->height == shape.height);
        FUZZ_CHECK(picture->argb.size() == std::size_t(shape.width) * std::size_t(shape.height));
        for (std::uint32_t pixel : picture->argb)
            FUZZ_CHECK(pixel == 0 || std::binary_search(colours.begin(), colours.end(), pixel));
    } else {
        FUZZ_CHECK(!std::get<std::string>(decoded).empty());
    }
    return 0;
}
