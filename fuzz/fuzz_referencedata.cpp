// A reference data file from a stranger: any bytes make lists, never a
// crash, a hang or memory out of proportion to the file.

#include "FuzzSupport.h"

#include "data/ReferenceData.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArrayView bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const vandrel::data::ReferenceData d = vandrel::data::parseReferenceData(bytes);

    // Every entry is a line of its own, and a line takes at least one byte
    // and its line end, the last one excepted.
    const qsizetype entries = d.graphics.size() + d.placements.size() + d.spells.size() + d.affixes.size()
        + d.uniques.size() + d.itemTypes.size() + d.itemClasses.size() + d.magicTypes.size() + d.itemCodes.size();
    FUZZ_CHECK(entries <= bytes.size() / 2 + 1);
    FUZZ_CHECK(d.checkText.size() <= bytes.size());
    (void)d.integrityOk();
    return 0;
}
