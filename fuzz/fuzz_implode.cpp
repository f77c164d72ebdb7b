// The sector packer and unpacker.  The input is read two ways: as a packed
// stream (after two bytes giving the size it should unpack to), which must
// be refused or unpack to exactly that size; and as bytes to pack, which must
// unpack to themselves.

#include "FuzzSupport.h"

#include "saves/Implode.h"

using namespace vandrel::saves;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArrayView input(data, qsizetype(size));
    if (size >= 2) {
        const qsizetype wanted = (data[0] | data[1] << 8) % 8193;
        const auto unpacked = explode(input.sliced(2), wanted);
        FUZZ_CHECK(!unpacked || unpacked->size() == wanted);
        if (unpacked)
            FUZZ_CHECK(explode(implode(*unpacked), wanted) == unpacked);
    }
    FUZZ_CHECK(explode(implode(input), input.size()) == input.toByteArray());
    return 0;
}
