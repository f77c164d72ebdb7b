#include "PeFile.h"

#include "bytes/ByteView.h"

#include <QFile>

#include <sys/stat.h>
#include <time.h>

#include <algorithm>

namespace vandrel::pe {

namespace {

// Offsets from the documented PE/COFF layout.
constexpr std::size_t DosHeaderSize = 0x40;
constexpr std::size_t DosNewHeaderField = 0x3C;
constexpr std::size_t SignatureSize = 4;
constexpr std::size_t CoffHeaderSize = 20;
constexpr std::size_t SectionHeaderSize = 40;
constexpr std::uint16_t MagicPe32 = 0x10B;
constexpr std::uint16_t MagicPe32Plus = 0x20B;
constexpr std::uint32_t ResourceDirectoryIndex = 2;

// Which file a path names and how it stood when it was opened: the same
// stamp means the same bytes.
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
    // The picture preview loads the library afresh for every picture; an
    // unchanged file keeps its open handle, its headers and the part of its
    // directory already read.  A file replaced, rewritten or deleted since
    // then is opened (or missed) anew, and the one kept is closed first, so
    // that a deleted library does not stay open until a later load succeeds.
    thread_local std::optional<std::pair<FileStamp, PeFile>> lastOpened;
    const auto stamp = stampOf(path);
    if (stamp && lastOpened && lastOpened->first == *stamp)
        return lastOpened->second;
    lastOpened.reset();
    if (!stamp || stamp->size > MaxFileSize)
        return std::nullopt;

    auto source = ByteSource::openFile(path);
    if (!source || source->size() != static_cast<std::uint64_t>(stamp->size))
        return std::nullopt;
    auto module = parse(std::move(source));
    // A file written in the last moments could be written again within the
    // same tick of the file system's clock without its stamp changing; only
    // a file that has rested a while is remembered.
    struct timespec now = {};
    ::clock_gettime(CLOCK_REALTIME, &now);
    if (module && now.tv_sec - stamp->modified.tv_sec > 2)
        lastOpened.emplace(*stamp, *module);
    return module;
}

std::optional<PeFile> PeFile::parse(QByteArray bytes)
{
    if (bytes.size() > MaxFileSize)
        return std::nullopt;
    return parse(ByteSource::ofBytes(std::move(bytes)));
}

std::optional<PeFile> PeFile::parse(std::shared_ptr<const ByteSource> source)
{
    const auto dos = source->read(0, DosHeaderSize);
    if (!dos || bytes::ByteView(*dos).u16(0) != std::uint16_t{0x5A4D}) // "MZ"
        return std::nullopt;
    const std::uint32_t peOffset = *bytes::ByteView(*dos).u32(DosNewHeaderField);

    const auto coffBytes = source->read(peOffset, SignatureSize + CoffHeaderSize);
    if (!coffBytes)
        return std::nullopt;
    const bytes::ByteView coff(*coffBytes);
    if (coff.u32(0) != std::uint32_t{0x00004550}) // "PE\0\0"
        return std::nullopt;
    const std::uint16_t sectionCount = *coff.u16(SignatureSize + 2);
    const std::uint16_t optionalSize = *coff.u16(SignatureSize + 16);

    // The optional header and the section table follow, all in one read.
    const std::uint64_t optional = std::uint64_t{peOffset} + SignatureSize + CoffHeaderSize;
    const auto rest = source->read(optional, std::uint64_t{optionalSize} + std::uint64_t{sectionCount} * SectionHeaderSize);
    if (!rest)
        return std::nullopt;
    const auto header = bytes::ByteView(*rest).sub(0, optionalSize);
    const auto magic = header->u16(0);
    if (magic != MagicPe32 && magic != MagicPe32Plus)
        return std::nullopt;

    PeFile pe;
    pe.m_source = std::move(source);
    pe.m_pe32Plus = magic == MagicPe32Plus;

    // The resource entry exists only when the header declares and holds it.
    const std::size_t countField = pe.m_pe32Plus ? 108 : 92;
    const std::size_t directories = countField + 4;
    std::uint32_t resourceRva = 0;
    const auto directoryCount = header->u32(countField);
    if (directoryCount && *directoryCount > ResourceDirectoryIndex)
        resourceRva = header->u32(directories + ResourceDirectoryIndex * 8).value_or(0);

    const bytes::ByteView table = *bytes::ByteView(*rest).from(optionalSize);
    pe.m_sections.reserve(sectionCount);
    for (std::size_t i = 0; i < sectionCount; ++i) {
        const std::size_t at = i * SectionHeaderSize;
        pe.m_sections.push_back(Section{*table.u32(at + 12), *table.u32(at + 16), *table.u32(at + 20)});
    }

    const auto directory = resourceRva != 0 ? pe.tailAtRva(resourceRva) : std::nullopt;
    pe.m_directory = directory ? std::make_shared<GrowingRegion>(pe.m_source, directory->offset, directory->length)
                               : std::make_shared<GrowingRegion>();
    return pe;
}

std::optional<PeFile::FileSpan> PeFile::tailAtRva(std::uint32_t rva) const
{
    const std::uint64_t fileSize = m_source->size();
    for (const Section& section : m_sections) {
        if (rva < section.virtualAddress || rva - section.virtualAddress >= section.rawSize)
            continue;
        const std::uint32_t into = rva - section.virtualAddress;
        const std::uint64_t offset = std::uint64_t{section.rawOffset} + into;
        if (offset > fileSize)
            return std::nullopt;
        // A section may claim more raw bytes than the file holds.
        const std::uint64_t inSection = std::uint64_t{section.rawSize} - into;
        return FileSpan{offset, std::min(inSection, fileSize - offset)};
    }
    return std::nullopt;
}

std::optional<QByteArray> PeFile::bytesAtRva(std::uint32_t rva, std::uint32_t size) const
{
    const auto tail = tailAtRva(rva);
    if (!tail || size > tail->length)
        return std::nullopt;
    return m_source->read(tail->offset, size);
}

} // namespace vandrel::pe
