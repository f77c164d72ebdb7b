// The save archive writer's reading of a stranger's header and tables, and
// a write on top of whatever it accepts.
//
// The tables are encrypted, so random bytes never get past them.  The input
// is read two ways: as an archive file as it stands, and as a description of
// one that the target lays out in the games' layout with encrypted tables:
//   byte 0            number of block entries k (0..31)
//   k x 16 bytes      block entries 0..k-1; offsets count from the data area
//   1 byte            number of name entries m (0..31)
//   m x 19 bytes      slot (2 bytes), a byte choosing a known name (bit 7:
//                     a hash of its own instead), the entry's 16 bytes
//   the rest          the data area
// Whatever the reader accepts is rewritten with a new `game` file, and the
// result must read back with every other file unchanged.

#include "FuzzSupport.h"

#include "saves/ArchiveCrypt.h"
#include "saves/SaveArchive.h"

#include <QtEndian>

#include <array>

namespace {

using namespace vandrel::saves;

constexpr std::array<const char*, 5> Names{"hero", "game", "heroitems", "spstashitems", "perml00"};

struct Reader {
    const std::uint8_t* data;
    std::size_t size;
    std::size_t at = 0;

    std::uint8_t byte() { return at < size ? data[at++] : 0; }
    std::uint32_t word()
    {
        std::uint32_t v = 0;
        for (int i = 0; i < 4; ++i)
            v |= std::uint32_t(byte()) << (8 * i);
        return v;
    }
};

void putWords(QByteArray& archive, std::uint32_t offset, std::vector<std::uint32_t> words, std::uint32_t key)
{
    encryptWords(words, key);
    for (std::size_t i = 0; i < words.size(); ++i)
        qToLittleEndian(words[i], archive.data() + offset + 4 * i);
}

QByteArray laidOut(const std::uint8_t* data, std::size_t size)
{
    Reader in{data, size};
    std::vector<std::uint32_t> blocks(layout::TableEntries * 4, 0);
    std::vector<std::uint32_t> hashes(layout::TableEntries * 4, 0xFFFFFFFF);
    const int k = in.byte() % 32;
    for (int i = 0; i < k; ++i) {
        blocks[4 * i] = in.word() + layout::DataStart;
        for (int w = 1; w < 4; ++w)
            blocks[4 * i + w] = in.word();
    }
    const int m = in.byte() % 32;
    for (int i = 0; i < m; ++i) {
        const std::uint32_t slot = (in.byte() | in.byte() << 8) % layout::TableEntries;
        const std::uint8_t choice = in.byte();
        std::uint32_t* h = &hashes[4 * slot];
        for (int w = 0; w < 4; ++w)
            h[w] = in.word();
        if (!(choice & 0x80)) {
            const char* name = Names[choice % Names.size()];
            h[0] = hashName(name, NameHash::NameA);
            h[1] = hashName(name, NameHash::NameB);
        }
    }
    const std::size_t rest = in.at < size ? size - in.at : 0;
    QByteArray archive(layout::DataStart, '\0');
    archive.append(reinterpret_cast<const char*>(data + in.at), qsizetype(rest));
    const std::uint32_t header[8] = {0x1A51504D, layout::HeaderSize, std::uint32_t(archive.size()), 3u << 16,
                                     layout::HashTableOffset, layout::BlockTableOffset, layout::TableEntries,
                                     layout::TableEntries};
    for (int i = 0; i < 8; ++i)
        qToLittleEndian(header[i], archive.data() + 4 * i);
    putWords(archive, layout::BlockTableOffset, blocks, BlockTableKey);
    putWords(archive, layout::HashTableOffset, hashes, HashTableKey);
    return archive;
}

void exercise(const QByteArray& bytes, const std::uint8_t* data, std::size_t size)
{
    auto read = SaveArchive::read(bytes);
    if (const QString* why = std::get_if<QString>(&read)) {
        FUZZ_CHECK(!why->isEmpty() && !why->contains(QLatin1Char('\n')));
        return;
    }
    const SaveArchive& archive = std::get<SaveArchive>(read);
    for (const char* name : Names) {
        const auto block = archive.blockOf(name);
        if (!block)
            continue;
        FUZZ_CHECK(*block < layout::TableEntries && archive.blocks()[*block].isFile());
        FUZZ_CHECK(archive.storedBytes(*block).size() == qsizetype(archive.blocks()[*block].storedSize));
        const auto content = archive.readFile(name);
        if (const QByteArray* c = std::get_if<QByteArray>(&content))
            FUZZ_CHECK(c->size() == qsizetype(archive.blocks()[*block].realSize));
    }

    const std::vector<InnerFile> change{
        {"game", QByteArray(reinterpret_cast<const char*>(data), qsizetype(std::min<std::size_t>(size, 9000)))}};
    auto written = archive.withFiles(change);
    if (const QByteArray* after = std::get_if<QByteArray>(&written)) {
        const auto problem = checkRewrite(archive, *after, change);
        if (problem)
            std::fprintf(stderr, "%s\n", qPrintable(*problem));
        FUZZ_CHECK(!problem);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    exercise(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)), data, size);
    exercise(laidOut(data, size), data, size);
    return 0;
}
