#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace vandrel::saves {

// The one archive layout the games accept for a save.  Each time they open a
// save for writing they check these values, and on any difference they empty
// the file and start again: a save in another layout is lost at the next
// level change.  Tables first (block table, then hash table), 2048 entries
// each whatever the number of files, data after them.
namespace layout {
inline constexpr std::uint32_t HeaderSize = 32;
inline constexpr std::uint16_t FormatVersion = 0;
inline constexpr std::uint16_t SectorShift = 3;
inline constexpr std::uint32_t SectorSize = 512u << SectorShift;
inline constexpr std::uint32_t BlockTableOffset = 104;
inline constexpr std::uint32_t HashTableOffset = 32872;
inline constexpr std::uint32_t TableEntries = 2048;
inline constexpr std::uint32_t EntrySize = 16;
inline constexpr std::uint32_t DataStart = HashTableOffset + TableEntries * EntrySize; // 65640
inline constexpr std::uint32_t FileExists = 0x80000000;
inline constexpr std::uint32_t FileFlags = FileExists | 0x100; // exists, imploded sectors
} // namespace layout

// Where an inner file's bytes are, or a free stretch the games reuse.
struct BlockEntry {
    std::uint32_t offset = 0;
    std::uint32_t storedSize = 0; // sector table and sectors
    std::uint32_t realSize = 0;   // the file itself
    std::uint32_t flags = 0;

    bool isUnused() const { return offset == 0 && storedSize == 0 && realSize == 0 && flags == 0; }
    bool isFreeSpace() const { return offset != 0 && flags == 0 && realSize == 0; }
    bool isFile() const { return (flags & layout::FileExists) != 0; }
    friend bool operator==(const BlockEntry&, const BlockEntry&) = default;
};

// A name's entry: its two hashes and the block it names.
struct HashEntry {
    static constexpr std::uint32_t NeverUsed = 0xFFFFFFFF; // ends a name's walk
    static constexpr std::uint32_t Deleted = 0xFFFFFFFE;   // the walk goes on past it

    std::uint32_t nameA = 0xFFFFFFFF;
    std::uint32_t nameB = 0xFFFFFFFF;
    std::uint32_t localeAndPlatform = 0xFFFFFFFF;
    std::uint32_t block = NeverUsed;

    bool namesBlock() const { return block != NeverUsed && block != Deleted; }
    friend bool operator==(const HashEntry&, const HashEntry&) = default;
};

struct InnerFile {
    std::string name;
    QByteArray content; // as stored, i.e. already encoded with the save's codec
};

// A save's archive, read by this program's own table reader and written in
// the games' layout.  Everything in it comes from a stranger: the header, each
// table entry and each sector table is checked against the file, and anything
// that does not fit refuses the whole archive with one line; nothing is ever
// repaired.  Writing keeps every other inner file, table entry and byte as it
// was, so inner files this program does not know survive.
class SaveArchive {
public:
    // Saves are a few hundred kilobytes; this leaves room and bounds a read.
    static constexpr qint64 MaxSize = 64 << 20;

    static std::variant<SaveArchive, QString> read(QByteArray bytes);

    // A new archive holding `files`, in the order given.
    static QByteArray create(std::span<const InnerFile> files);

    const QByteArray& bytes() const { return m_bytes; }
    const std::vector<BlockEntry>& blocks() const { return m_blocks; }
    const std::vector<HashEntry>& hashes() const { return m_hashes; }

    // The block a name's walk finds, if any; letter case does not matter.
    std::optional<std::uint32_t> blockOf(std::string_view name) const;

    // The bytes a file occupies as stored (its sector table and sectors).
    QByteArrayView storedBytes(std::uint32_t block) const;

    // A file's content, its packed sectors unpacked.
    std::variant<QByteArray, QString> readFile(std::string_view name) const;

    // The archive with each file replaced, or added when the archive has no
    // file of that name, its sectors packed as the games pack them.  The
    // files give up their old places first (free space, or a shorter file
    // where a place is at the end); then each, the largest first, goes into
    // the first free stretch it fits, else after the end.
    std::variant<QByteArray, QString> withFiles(std::span<const InnerFile> files) const;

private:
    SaveArchive() = default;

    QByteArray m_bytes;
    std::vector<BlockEntry> m_blocks;
    std::vector<HashEntry> m_hashes;
};

// Reads a rewritten archive back and compares it with the one it came from:
// it holds the games' layout, each of `files` reads back exactly as given,
// and every other file keeps its entries and its bytes.  Nothing when all of
// that holds, else one line saying what does not.
std::optional<QString> checkRewrite(const SaveArchive& before, const QByteArray& after, std::span<const InnerFile> files);
// The same for a written copy already read.
std::optional<QString> checkRewrite(const SaveArchive& before, const SaveArchive& written, std::span<const InnerFile> files);

} // namespace vandrel::saves
