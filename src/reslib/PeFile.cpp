#include "PeFile.h"

#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>
#include <time.h>

#include <algorithm>

namespace vandrel::pe {

namespace {

// Offsets from the documented PE/COFF layout.
constexpr std::size_t DosNewHeaderField = 0x3C;
constexpr std::size_t CoffHeaderSize = 20;
constexpr std::size_t SectionHeaderSize = 40;
constexpr std::uint16_t MagicPe32 = 0x10B;
constexpr std::uint16_t MagicPe32Plus = 0x20B;
constexpr std::uint32_t ResourceDirectoryIndex = 2;

// Which file a path names and how it stood when it was read: the same stamp
// means the same bytes.
struct FileStamp {
    QString path;
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    struct timespec modified = {};

    bool operator==(const FileStamp& o) const
    {
        return path == o.path && device == o.device && inode == o.inode && size == o.size
            && modified.tv_sec == o.modified.tv_sec && modified.tv_nsec == o.modified.tv_nsec;
    }
};

// Only plain files have a stamp: a device or pipe could stream without end.
std::optional<FileStamp> stampOf(const QString& path)
{
    struct stat st = {};
    if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return std::nullopt;
    return FileStamp{path, st.st_dev, st.st_ino, st.st_size, st.st_mtim};
}

} // namespace

std::optional<PeFile> PeFile::load(const QString& path)
{
    const auto stamp = stampOf(path);
    if (!stamp || stamp->size > MaxFileSize)
        return std::nullopt;
    // The picture preview loads the library afresh for every picture; the
    // bytes of an unchanged file are taken from the last read instead of
    // reading a megabyte or two again.  A file replaced, rewritten or deleted
    // since then is read (or missed) anew.
    thread_local std::optional<std::pair<FileStamp, QByteArray>> lastRead;
    if (lastRead && lastRead->first == *stamp)
        return parse(lastRead->second);

    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // Ask for what the file holds, not for the limit: read() reserves all it
    // is asked for.  One byte more catches a file that grew meanwhile.
    QByteArray bytes = file.read(std::min<qint64>(file.size(), MaxFileSize) + 1);
    if (bytes.size() > MaxFileSize)
        return std::nullopt;
    // A file written in the last moments could be written again within the
    // same tick of the file system's clock without its stamp changing; only
    // a file that has rested a while is remembered.
    struct timespec now = {};
    ::clock_gettime(CLOCK_REALTIME, &now);
    if (now.tv_sec - stamp->modified.tv_sec > 2)
        lastRead.emplace(*stamp, bytes);
    else
        lastRead.reset();
    return parse(std::move(bytes));
}

std::optional<PeFile> PeFile::parse(QByteArray bytes)
{
    PeFile pe;
    pe.m_bytes = std::move(bytes);
    const ByteView file = pe.whole();

    if (file.u16(0) != std::uint16_t{0x5A4D}) // "MZ"
        return std::nullopt;
    const auto peOffset = file.u32(DosNewHeaderField);
    if (!peOffset || file.u32(*peOffset) != std::uint32_t{0x00004550}) // "PE\0\0"
        return std::nullopt;

    const std::size_t coff = std::size_t{*peOffset} + 4;
    const auto sectionCount = file.u16(coff + 2);
    const auto optionalSize = file.u16(coff + 16);
    if (!sectionCount || !optionalSize)
        return std::nullopt;

    const std::size_t optional = coff + CoffHeaderSize;
    const auto header = file.sub(optional, *optionalSize);
    const auto magic = header ? header->u16(0) : std::nullopt;
    if (magic != MagicPe32 && magic != MagicPe32Plus)
        return std::nullopt;
    pe.m_pe32Plus = magic == MagicPe32Plus;

    // The resource entry exists only when the header declares and holds it.
    const std::size_t countField = pe.m_pe32Plus ? 108 : 92;
    const std::size_t directories = countField + 4;
    const auto directoryCount = header->u32(countField);
    if (directoryCount && *directoryCount > ResourceDirectoryIndex)
        pe.m_resourceRva = header->u32(directories + ResourceDirectoryIndex * 8).value_or(0);

    const auto table = file.sub(optional + *optionalSize, std::size_t{*sectionCount} * SectionHeaderSize);
    if (!table)
        return std::nullopt;
    pe.m_sections.reserve(*sectionCount);
    for (std::size_t i = 0; i < *sectionCount; ++i) {
        const std::size_t at = i * SectionHeaderSize;
        pe.m_sections.push_back(Section{*table->u32(at + 12), *table->u32(at + 16), *table->u32(at + 20)});
    }
    return pe;
}

ByteView PeFile::whole() const
{
    return ByteView(reinterpret_cast<const std::uint8_t*>(m_bytes.constData()),
                    static_cast<std::size_t>(m_bytes.size()));
}

std::optional<ByteView> PeFile::tailAtRva(std::uint32_t rva) const
{
    const ByteView file = whole();
    for (const Section& section : m_sections) {
        if (rva < section.virtualAddress || rva - section.virtualAddress >= section.rawSize)
            continue;
        const std::uint32_t into = rva - section.virtualAddress;
        const auto data = file.from(std::size_t{section.rawOffset} + into);
        if (!data)
            return std::nullopt;
        // A section may claim more raw bytes than the file holds.
        const std::size_t inSection = std::size_t{section.rawSize} - into;
        return data->sub(0, std::min(inSection, data->size()));
    }
    return std::nullopt;
}

ByteView PeFile::resourceDirectory() const
{
    if (m_resourceRva == 0)
        return {};
    return tailAtRva(m_resourceRva).value_or(ByteView{});
}

std::optional<ByteView> PeFile::bytesAtRva(std::uint32_t rva, std::uint32_t size) const
{
    const auto tail = tailAtRva(rva);
    return tail ? tail->sub(0, size) : std::nullopt;
}

} // namespace vandrel::pe
