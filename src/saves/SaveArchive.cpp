#include "saves/SaveArchive.h"

#include "bytes/ByteView.h"
#include "saves/ArchiveCrypt.h"
#include "saves/Implode.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace vandrel::saves {

namespace {

using bytes::ByteView;

ByteView viewOf(const QByteArray& bytes)
{
    return ByteView(reinterpret_cast<const std::uint8_t*>(bytes.constData()), static_cast<std::size_t>(bytes.size()));
}

void putU32(QByteArray& bytes, qsizetype at, std::uint32_t v)
{
    // Lowest byte first, whatever the machine's own order: 0x1A51504D is written as 4D 50 51 1A.
    // The bytes must already exist, as nothing here grows the array.
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = char(v >> (8 * i));
}

void putU16(QByteArray& bytes, qsizetype at, std::uint16_t v)
{
    bytes[at] = char(v);
    bytes[at + 1] = char(v >> 8);
}

// The header fields the games check before they write, with the value they
// demand.  The archive size is checked apart: it must be the file's length.
struct HeaderField {
    const char* name;
    std::size_t offset;
    // 4 or 2 bytes: the code that reads and writes these fields takes anything other than 4 as 2.
    int width;
    std::uint32_t expected;
};
// One list serves both directions: `read` demands these values and `headerAndTables` writes them,
// so a change here alters what is accepted and what is produced together.
constexpr HeaderField HeaderFields[] = {
    {"signature", 0, 4, 0x1A51504D}, // "MPQ\x1A"
    {"header size", 4, 4, layout::HeaderSize},
    {"format version", 12, 2, layout::FormatVersion},
    {"sector size", 14, 2, layout::SectorShift},
    {"hash table offset", 16, 4, layout::HashTableOffset},
    {"block table offset", 20, 4, layout::BlockTableOffset},
    {"hash table size", 24, 4, layout::TableEntries},
    {"block table size", 28, 4, layout::TableEntries},
};
constexpr std::size_t ArchiveSizeOffset = 8;

std::vector<std::uint32_t> tableWords(ByteView file, std::uint32_t offset, std::uint32_t key)
{
    // The caller checked the file is long enough; one copy, not a checked
    // read per word: every open of a save decrypts both tables.
    std::vector<std::uint32_t> words(layout::TableEntries * 4);
    std::memcpy(words.data(), file.data() + offset, words.size() * sizeof(std::uint32_t));
    if constexpr (std::endian::native == std::endian::big)
        for (std::uint32_t& w : words)
            w = __builtin_bswap32(w);
    decryptWords(words, key);
    return words;
}

// Takes the words by value because the encryption overwrites them in place; the caller's table
// stays readable.
void writeTable(QByteArray& bytes, std::uint32_t offset, std::vector<std::uint32_t> words, std::uint32_t key)
{
    encryptWords(words, key);
    for (std::size_t i = 0; i < words.size(); ++i)
        putU32(bytes, offset + 4 * i, words[i]);
}

std::vector<std::uint32_t> blockWords(const std::vector<BlockEntry>& blocks)
{
    std::vector<std::uint32_t> words;
    words.reserve(blocks.size() * 4);
    // The order of the four words is the file's own and must match the order in which `read`
    // unpacks them.
    for (const BlockEntry& b : blocks)
        words.insert(words.end(), {b.offset, b.storedSize, b.realSize, b.flags});
    return words;
}

std::vector<std::uint32_t> hashWords(const std::vector<HashEntry>& hashes)
{
    std::vector<std::uint32_t> words;
    words.reserve(hashes.size() * 4);
    for (const HashEntry& h : hashes)
        words.insert(words.end(), {h.nameA, h.nameB, h.localeAndPlatform, h.block});
    return words;
}

std::uint32_t sectorCount(std::uint32_t realSize)
{
    // Rounds up: a size one byte over a sector gives 2, an exact sector gives 1 and an empty file
    // 0. Adding first and then dividing could overflow for sizes near the 32-bit limit.
    return realSize / layout::SectorSize + (realSize % layout::SectorSize != 0 ? 1 : 0);
}

// A file's sector table: S + 1 offsets from the file's start, the first just
// past the table, never decreasing, the last within the stored size; no
// sector longer than the bytes it holds, none empty.  Nothing when any of
// that fails.
std::optional<std::vector<std::uint32_t>> sectorTable(ByteView file, const BlockEntry& block)
{
    const std::uint32_t sectors = sectorCount(block.realSize);
    const std::uint64_t tableSize = 4 * (std::uint64_t(sectors) + 1);
    // Checked before the vector is made. `read` has by then confined the stored size to the file,
    // so a false real size cannot ask for a table larger than the save.
    if (tableSize > block.storedSize)
        return std::nullopt;
    std::vector<std::uint32_t> table(sectors + 1);
    for (std::uint32_t i = 0; i <= sectors; ++i) {
        const auto v = file.u32(std::size_t(block.offset) + 4 * i);
        if (!v)
            return std::nullopt;
        table[i] = *v;
    }
    if (table[0] != tableSize || table[sectors] > block.storedSize)
        return std::nullopt;
    for (std::uint32_t i = 0; i < sectors; ++i) {
        // The last sector holds what is left of the file, which may be less than a full sector.
        const std::uint32_t real = std::min(layout::SectorSize, block.realSize - i * layout::SectorSize);
        // Each offset must exceed the one before it, and the last is already known to lie within
        // the stored size, so the offsets between are within it as well.
        if (table[i + 1] <= table[i] || table[i + 1] - table[i] > real)
            return std::nullopt;
    }
    return table;
}

// A file as the games store it: its sector table, then each sector packed,
// or raw where packing does not make it shorter (the games read a sector
// shorter than its real length as packed, any other as raw).
QByteArray storedSectors(QByteArrayView content)
{
    const std::uint32_t size = static_cast<std::uint32_t>(content.size());
    const std::uint32_t sectors = sectorCount(size);
    const std::uint32_t tableSize = 4 * (sectors + 1);
    QByteArray out(tableSize, '\0');
    putU32(out, 0, tableSize);
    for (std::uint32_t i = 0; i < sectors; ++i) {
        const QByteArrayView sector = content.sliced(qsizetype(i) * layout::SectorSize,
                                                     std::min(layout::SectorSize, size - i * layout::SectorSize));
        const QByteArray packed = implode(sector);
        if (packed.size() < sector.size())
            out.append(packed);
        else
            out.append(sector);
        putU32(out, 4 * (i + 1), std::uint32_t(out.size()));
    }
    return out;
}

QString entryProblem(const char* what, std::uint32_t index, const char* problem)
{
    return QStringLiteral("the save's %1 entry %2 %3").arg(QLatin1String(what)).arg(index).arg(QLatin1String(problem));
}

// The walk through the hash table for one name: the slot it holds, or where
// the name would go (the first never-used or deleted slot on its walk).
struct Walk {
    // Look at this first: an open slot may be set as well when the name is found. Both are empty
    // when other names fill the whole table.
    std::optional<std::uint32_t> found;
    std::optional<std::uint32_t> firstOpen;
};

Walk walk(const std::vector<HashEntry>& hashes, std::string_view name)
{
    const std::uint32_t start = hashName(name, NameHash::Slot) % layout::TableEntries;
    const std::uint32_t a = hashName(name, NameHash::NameA);
    const std::uint32_t b = hashName(name, NameHash::NameB);
    Walk w;
    // At most once round the table: a table without a never-used entry ends too.
    for (std::uint32_t step = 0; step < layout::TableEntries; ++step) {
        // Wraps from the last slot to the first, as a name that hashes near the end may have been
        // placed at the start.
        const std::uint32_t slot = (start + step) % layout::TableEntries;
        const HashEntry& h = hashes[slot];
        // The walk goes on past a deleted slot, since the name may lie behind it. Noting the slot
        // before the test below lets the never-used entry that ends the walk be offered too.
        if (!h.namesBlock() && !w.firstOpen)
            w.firstOpen = slot;
        if (h.block == HashEntry::NeverUsed)
            break;
        if (h.namesBlock() && h.nameA == a && h.nameB == b) {
            w.found = slot;
            break;
        }
    }
    return w;
}

// The data area while files are moved about: free stretches are merged with
// their neighbours and given back at the end of the file.
class Space {
public:
    // Holds the block table by reference: free stretches are entries in that same table, so
    // releasing and allocating change what will be written to the save.
    Space(std::vector<BlockEntry>& blocks, std::uint32_t end) : m_blocks(blocks), m_end(end) {}

    std::uint32_t end() const { return m_end; }

    void release(std::uint32_t offset, std::uint32_t size)
    {
        if (size == 0)
            return;
        // One pass joins the neighbours on both sides, in whichever order they are met. Releasing
        // 100 bytes at 300 with free stretches at 200 (100 bytes) and 400 (50 bytes) gives one
        // stretch at 200 of 250 bytes.
        for (BlockEntry& b : m_blocks) {
            if (!b.isFreeSpace())
                continue;
            if (b.offset + b.storedSize == offset) {
                offset = b.offset;
                size += b.storedSize;
                b = {};
            } else if (offset + size == b.offset) {
                size += b.storedSize;
                b = {};
            }
        }
        // A stretch that reaches the end needs no entry: the end moves back, and the file is cut
        // there once all files are placed.
        if (offset + size == m_end) {
            m_end = offset;
            return;
        }
        // With every entry taken the stretch stays unlisted: the bytes are
        // still inside the file, merely not reused.
        if (auto unused = firstUnused())
            m_blocks[*unused] = {offset, size, 0, 0};
    }

    std::optional<std::uint32_t> allocate(std::uint32_t size)
    {
        // Takes the first stretch large enough and hands out its front. Asking 200 bytes of a free
        // stretch at 5000 with 300 bytes returns 5000 and leaves 100 bytes at 5200. A stretch used
        // up entirely gives its table entry back.
        for (BlockEntry& b : m_blocks) {
            if (b.isFreeSpace() && b.storedSize >= size) {
                const std::uint32_t offset = b.offset;
                b.offset += size;
                b.storedSize -= size;
                if (b.storedSize == 0)
                    b = {};
                return offset;
            }
        }
        // Added in 64 bits, so that a large size cannot wrap round and pass the limit.
        if (std::uint64_t(m_end) + size > std::uint64_t(SaveArchive::MaxSize))
            return std::nullopt;
        const std::uint32_t offset = m_end;
        m_end += size;
        return offset;
    }

    std::optional<std::uint32_t> firstUnused() const
    {
        for (std::uint32_t i = 0; i < m_blocks.size(); ++i)
            if (m_blocks[i].isUnused())
                return i;
        return std::nullopt;
    }

private:
    std::vector<BlockEntry>& m_blocks;
    std::uint32_t m_end;
};

QByteArray headerAndTables(std::uint32_t archiveSize, const std::vector<BlockEntry>& blocks,
                           const std::vector<HashEntry>& hashes)
{
    // Starts out all zeros, so header bytes that no field covers are zero here. `create` uses the
    // block whole, while `withFiles` copies just parts of it over the old header.
    QByteArray bytes(layout::DataStart, '\0');
    for (const HeaderField& f : HeaderFields) {
        if (f.width == 4)
            putU32(bytes, qsizetype(f.offset), f.expected);
        else
            putU16(bytes, qsizetype(f.offset), std::uint16_t(f.expected));
    }
    putU32(bytes, ArchiveSizeOffset, archiveSize);
    writeTable(bytes, layout::BlockTableOffset, blockWords(blocks), BlockTableKey);
    writeTable(bytes, layout::HashTableOffset, hashWords(hashes), HashTableKey);
    return bytes;
}

} // namespace

std::variant<SaveArchive, QString> SaveArchive::read(QByteArray bytes)
{
    if (bytes.size() > MaxSize)
        return QStringLiteral("the save is larger than any saved game (%1 bytes)").arg(bytes.size());
    const ByteView file = viewOf(bytes);
    // This must come before the header and tables are read: the reads below take their values
    // without asking whether they were there.
    if (file.size() < layout::DataStart)
        return QStringLiteral("the save is too short for the games' archive layout (%1 bytes)").arg(file.size());
    for (const HeaderField& f : HeaderFields) {
        const std::uint32_t value = f.width == 4 ? *file.u32(f.offset) : *file.u16(f.offset);
        if (value != f.expected)
            return QStringLiteral("the save is not laid out as the games write it: its %1 is %2, not %3")
                .arg(QLatin1String(f.name))
                .arg(value)
                .arg(f.expected);
    }
    if (*file.u32(ArchiveSizeOffset) != file.size())
        return QStringLiteral("the save's header gives its size as %1 bytes, and the file has %2")
            .arg(*file.u32(ArchiveSizeOffset))
            .arg(file.size());

    SaveArchive archive;
    const std::vector<std::uint32_t> blockTable = tableWords(file, layout::BlockTableOffset, BlockTableKey);
    const std::vector<std::uint32_t> hashTable = tableWords(file, layout::HashTableOffset, HashTableKey);
    archive.m_blocks.resize(layout::TableEntries);
    archive.m_hashes.resize(layout::TableEntries);
    for (std::uint32_t i = 0; i < layout::TableEntries; ++i) {
        const std::uint32_t* b = &blockTable[4 * i];
        archive.m_blocks[i] = {b[0], b[1], b[2], b[3]};
        const std::uint32_t* h = &hashTable[4 * i];
        archive.m_hashes[i] = {h[0], h[1], h[2], h[3]};
    }

    // Every stretch in use lies in the data area and overlaps no other.
    struct Stretch {
        std::uint32_t offset, size, index;
    };
    std::vector<Stretch> stretches;
    for (std::uint32_t i = 0; i < layout::TableEntries; ++i) {
        const BlockEntry& b = archive.m_blocks[i];
        if (b.isUnused())
            continue;
        if (!b.isFile() && !b.isFreeSpace())
            return entryProblem("block", i, "is neither a file nor free space");
        if (b.isFile() && b.flags != layout::FileFlags)
            return entryProblem("block", i, "holds a file stored in a way the games never use");
        // The bounds come before the sector table, which is read at this offset and trusts the
        // stored size.
        if (b.offset < layout::DataStart || !file.contains(b.offset, b.storedSize))
            return entryProblem("block", i, "points outside the file's data");
        if (b.isFile() && !sectorTable(file, b))
            return entryProblem("block", i, "has a sector table that does not fit its file");
        // An empty stretch covers no bytes and cannot overlap, so it is left out of the
        // comparison.
        if (b.storedSize > 0)
            stretches.push_back({b.offset, b.storedSize, i});
    }
    std::sort(stretches.begin(), stretches.end(), [](const Stretch& x, const Stretch& y) { return x.offset < y.offset; });
    // Sorted by offset, an overlap must show between two neighbours. A stretch at 1000 of 500
    // bytes reaches 1500, so one starting at 1400 is refused and one at 1500 is not.
    for (std::size_t i = 1; i < stretches.size(); ++i)
        if (stretches[i - 1].offset + stretches[i - 1].size > stretches[i].offset)
            return entryProblem("block", stretches[i].index, "overlaps another file");

    // A block may have one name at most, so replacing a file by name cannot change another name's
    // file. A file block without any name is let through.
    std::vector<bool> named(layout::TableEntries, false);
    for (std::uint32_t i = 0; i < layout::TableEntries; ++i) {
        const HashEntry& h = archive.m_hashes[i];
        if (!h.namesBlock())
            continue;
        if (h.block >= layout::TableEntries || !archive.m_blocks[h.block].isFile())
            return entryProblem("hash", i, "names a block that holds no file");
        if (named[h.block])
            return entryProblem("hash", i, "names a block another name has");
        named[h.block] = true;
    }
    // Moved in after the last check, since `file` looks into these bytes until then.
    archive.m_bytes = std::move(bytes);
    return archive;
}

QByteArray SaveArchive::create(std::span<const InnerFile> files)
{
    std::vector<BlockEntry> blocks(layout::TableEntries);
    std::vector<HashEntry> hashes(layout::TableEntries);
    QByteArray data;
    for (std::uint32_t i = 0; i < files.size() && i < layout::TableEntries; ++i) {
        const QByteArray stored = storedSectors(files[i].content);
        blocks[i] = {std::uint32_t(layout::DataStart + data.size()), std::uint32_t(stored.size()),
                     std::uint32_t(files[i].content.size()), layout::FileFlags};
        const Walk w = walk(hashes, files[i].name);
        hashes[*w.firstOpen] = {hashName(files[i].name, NameHash::NameA), hashName(files[i].name, NameHash::NameB), 0, i};
        data += stored;
    }
    return headerAndTables(std::uint32_t(layout::DataStart + data.size()), blocks, hashes) + data;
}

std::optional<std::uint32_t> SaveArchive::blockOf(std::string_view name) const
{
    const Walk w = walk(m_hashes, name);
    if (!w.found)
        return std::nullopt;
    return m_hashes[*w.found].block;
}

QByteArrayView SaveArchive::storedBytes(std::uint32_t block) const
{
    // The view points into this archive's bytes and lasts no longer than they do. It covers the
    // sector table as well as the content, and a block number past the table throws.
    const BlockEntry& b = m_blocks.at(block);
    return QByteArrayView(m_bytes).sliced(b.offset, b.storedSize);
}

std::variant<QByteArray, QString> SaveArchive::readFile(std::string_view name) const
{
    const QLatin1String shown(name.data(), qsizetype(name.size()));
    const auto block = blockOf(name);
    if (!block)
        return QStringLiteral("the save holds no %1 file").arg(shown);
    const BlockEntry& b = m_blocks[*block];
    const auto table = sectorTable(viewOf(m_bytes), b); // checked when read
    QByteArray content;
    content.reserve(b.realSize);
    for (std::size_t i = 0; i + 1 < table->size(); ++i) {
        const QByteArrayView stored(m_bytes.constData() + b.offset + (*table)[i], (*table)[i + 1] - (*table)[i]);
        const qsizetype real = std::min<qsizetype>(layout::SectorSize, b.realSize - content.size());
        if (stored.size() == real) {
            content.append(stored);
            continue;
        }
        const auto unpacked = explode(stored, real);
        if (!unpacked)
            return QStringLiteral("the %1 file's sector %2 does not unpack").arg(shown).arg(i);
        content.append(*unpacked);
    }
    return content;
}

std::variant<QByteArray, QString> SaveArchive::withFiles(std::span<const InnerFile> files) const
{
    std::vector<BlockEntry> blocks = m_blocks;
    std::vector<HashEntry> hashes = m_hashes;
    std::vector<QByteArray> stored;
    qsizetype growth = 0;
    for (const InnerFile& f : files) {
        stored.push_back(storedSectors(f.content));
        growth += stored.back().size();
    }
    // One copy of the save with room for every new file, not one per file.
    QByteArray bytes;
    bytes.reserve(m_bytes.size() + growth);
    bytes.append(m_bytes);
    Space space(blocks, std::uint32_t(bytes.size()));

    // Every changed file gives up its old place before any new place is
    // chosen, and the largest chooses first: a file that grew a little then
    // takes the stretch it and its neighbours left, where writing them one
    // by one would send it to the end and leave its old place empty.
    std::vector<std::uint32_t> indices;
    for (const InnerFile& f : files) {
        const Walk w = walk(hashes, f.name);
        std::uint32_t index = 0;
        if (w.found) {
            index = hashes[*w.found].block;
            if (std::find(indices.begin(), indices.end(), index) != indices.end())
                return QStringLiteral("the change names the %1 file twice").arg(QLatin1String(f.name.data(), qsizetype(f.name.size())));
            // The entry keeps naming the old place until the new one is
            // known: emptied, it would be the first unused entry, and the
            // record of the stretch it leaves would go into it and then be
            // overwritten, the stretch lost to every later write.
            space.release(blocks[index].offset, blocks[index].storedSize);
        } else {
            const auto unused = space.firstUnused();
            if (!unused || !w.firstOpen)
                return QStringLiteral("the save's tables have no room for another file");
            index = *unused;
            hashes[*w.firstOpen] = {hashName(f.name, NameHash::NameA), hashName(f.name, NameHash::NameB), 0, index};
            blocks[index] = {0, 0, 0, layout::FileFlags}; // taken, its place still to come
        }
        indices.push_back(index);
    }
    std::vector<std::size_t> order(files.size());
    for (std::size_t n = 0; n < order.size(); ++n)
        order[n] = n;
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return stored[a].size() > stored[b].size(); });
    for (const std::size_t n : order) {
        const QByteArray& content = stored[n];
        const auto offset = space.allocate(std::uint32_t(content.size()));
        if (!offset)
            return QStringLiteral("the save would grow larger than any saved game");
        blocks[indices[n]] = {*offset, std::uint32_t(content.size()), std::uint32_t(files[n].content.size()), layout::FileFlags};
        if (bytes.size() < qsizetype(*offset) + content.size())
            bytes.resize(qsizetype(*offset) + content.size());
        std::memcpy(bytes.data() + *offset, content.constData(), size_t(content.size()));
    }
    bytes.resize(space.end());

    const QByteArray head = headerAndTables(space.end(), blocks, hashes);
    // The header area past the fields the games check keeps its own bytes.
    std::memcpy(bytes.data(), head.constData(), 32);
    std::memcpy(bytes.data() + layout::BlockTableOffset, head.constData() + layout::BlockTableOffset,
                layout::DataStart - layout::BlockTableOffset);
    return bytes;
}

// Reading the bytes back applies all the layout checks of `read` to the new save before its files
// are compared.
std::optional<QString> checkRewrite(const SaveArchive& before, const QByteArray& after, std::span<const InnerFile> files)
{
    auto read = SaveArchive::read(after);
    if (const QString* why = std::get_if<QString>(&read))
        return QStringLiteral("the written save does not read back: ") + *why;
    return checkRewrite(before, std::get<SaveArchive>(read), files);
}

std::optional<QString> checkRewrite(const SaveArchive& before, const SaveArchive& written, std::span<const InnerFile> files)
{
    std::vector<bool> touched(layout::TableEntries, false);
    for (const InnerFile& f : files) {
        if (const auto block = before.blockOf(f.name))
            touched[*block] = true;
        const auto content = written.readFile(f.name);
        if (!std::holds_alternative<QByteArray>(content) || std::get<QByteArray>(content) != f.content)
            return QStringLiteral("the written save's %1 file does not read back as written")
                .arg(QLatin1String(f.name.data(), qsizetype(f.name.size())));
    }
    for (std::uint32_t i = 0; i < layout::TableEntries; ++i) {
        const BlockEntry& old = before.blocks()[i];
        if (old.isFile() && !touched[i]
            && (written.blocks()[i] != old || written.storedBytes(i) != before.storedBytes(i)))
            return QStringLiteral("an inner file the change did not touch differs in the written save (block %1)").arg(i);
        const HashEntry& name = before.hashes()[i];
        if (name.namesBlock() && !touched[name.block] && written.hashes()[i] != name)
            return QStringLiteral("a name the change did not touch differs in the written save (entry %1)").arg(i);
    }
    return std::nullopt;
}

} // namespace vandrel::saves
