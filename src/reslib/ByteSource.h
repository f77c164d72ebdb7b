#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <memory>
#include <optional>

namespace vandrel::pe {

// Where a module's bytes come from: a buffer already in memory, or a file
// that is read a piece at a time, so that looking up one picture in a large
// library reads that picture and the directory that leads to it, not the
// whole file.  Every read is checked against the size the source had when
// it was opened, and a file that shrank since gives nothing, never garbage.
class ByteSource {
public:
    static std::shared_ptr<const ByteSource> ofBytes(QByteArray bytes);
    // Nothing when the path names no plain file that can be opened.
    static std::shared_ptr<const ByteSource> openFile(const QString& path);

    ~ByteSource();
    ByteSource(const ByteSource&) = delete;
    ByteSource& operator=(const ByteSource&) = delete;

    std::uint64_t size() const { return m_size; }

    // Exactly the bytes [offset, offset + length), or nothing.
    std::optional<QByteArray> read(std::uint64_t offset, std::uint64_t length) const;

private:
    ByteSource() = default;

    QByteArray m_bytes; // when in memory
    int m_fd = -1;      // when read from a file
    std::uint64_t m_size = 0;
};

// The first bytes of a region of a source, read on demand and kept: the
// resource directory, whose extent nothing states in advance.  Reads give
// values rather than views, since the kept bytes move as they grow.
class GrowingRegion {
public:
    GrowingRegion() = default;
    GrowingRegion(std::shared_ptr<const ByteSource> source, std::uint64_t start, std::uint64_t length)
        : m_source(std::move(source)), m_start(start), m_length(length)
    {
    }

    std::uint64_t length() const { return m_length; }
    // Whether [offset, offset + length) lies in the region and could be read.
    bool contains(std::uint64_t offset, std::uint64_t length) const;
    std::optional<std::uint16_t> u16(std::uint64_t offset) const;
    std::optional<std::uint32_t> u32(std::uint64_t offset) const;

private:
    std::shared_ptr<const ByteSource> m_source;
    std::uint64_t m_start = 0;
    std::uint64_t m_length = 0;
    mutable QByteArray m_read;
};

} // namespace vandrel::pe
