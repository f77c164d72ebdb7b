#include "ByteSource.h"

#include "bytes/ByteView.h"

#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace vandrel::pe {

namespace {

// The directory is read in pieces no smaller than this, and at least doubles
// each time, so a walk needs only a few reads.
constexpr std::uint64_t MinimumGrowth = 16 * 1024;

} // namespace

std::shared_ptr<const ByteSource> ByteSource::ofBytes(QByteArray bytes)
{
    std::shared_ptr<ByteSource> source(new ByteSource);
    source->m_size = static_cast<std::uint64_t>(bytes.size());
    source->m_bytes = std::move(bytes);
    return source;
}

std::shared_ptr<const ByteSource> ByteSource::openFile(const QString& path)
{
    // Not blocking: a pipe put in the file's place would otherwise wait for a writer.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return nullptr;
    std::shared_ptr<ByteSource> source(new ByteSource);
    source->m_fd = fd;
    struct stat st = {};
    // Only plain files: a device or pipe could stream without end.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size < 0)
        return nullptr;
    source->m_size = static_cast<std::uint64_t>(st.st_size);
    return source;
}

ByteSource::~ByteSource()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

std::optional<QByteArray> ByteSource::read(std::uint64_t offset, std::uint64_t length) const
{
    if (offset > m_size || length > m_size - offset)
        return std::nullopt;
    if (m_fd < 0)
        return m_bytes.mid(static_cast<qsizetype>(offset), static_cast<qsizetype>(length));

    QByteArray bytes(static_cast<qsizetype>(length), Qt::Uninitialized);
    std::uint64_t done = 0;
    while (done < length) {
        const ssize_t got = ::pread(m_fd, bytes.data() + done, length - done, static_cast<off_t>(offset + done));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return std::nullopt; // an error, or the file shrank since it was opened
        done += static_cast<std::uint64_t>(got);
    }
    return bytes;
}

bool GrowingRegion::contains(std::uint64_t offset, std::uint64_t length) const
{
    if (!m_source || offset > m_length || length > m_length - offset)
        return false;
    const std::uint64_t end = offset + length;
    const auto have = static_cast<std::uint64_t>(m_read.size());
    if (end <= have)
        return true;
    const std::uint64_t want = std::min(m_length, std::max({end, 2 * have, MinimumGrowth}));
    const auto more = m_source->read(m_start + have, want - have);
    if (!more)
        return false;
    m_read.append(*more);
    return true;
}

std::optional<std::uint16_t> GrowingRegion::u16(std::uint64_t offset) const
{
    if (!contains(offset, 2))
        return std::nullopt;
    return bytes::ByteView(m_read).u16(static_cast<std::size_t>(offset));
}

std::optional<std::uint32_t> GrowingRegion::u32(std::uint64_t offset) const
{
    if (!contains(offset, 4))
        return std::nullopt;
    return bytes::ByteView(m_read).u32(static_cast<std::size_t>(offset));
}

} // namespace vandrel::pe
