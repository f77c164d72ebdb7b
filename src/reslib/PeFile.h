#pragma once

#include "ByteSource.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace vandrel::pe {

// A Windows module (PE32 or PE32+) reduced to what finding its resources
// needs: the section table and the resource directory.  Loading reads and
// checks the headers only; the directory and each resource are read when
// first asked for, and every such read is bounds-checked again.
class PeFile {
public:
    // Resource libraries are small; anything bigger is refused unread.
    static constexpr std::int64_t MaxFileSize = 64 * 1024 * 1024;

    // Nothing when the file cannot be read, is too large or is not a PE image.
    static std::optional<PeFile> load(const QString& path);
    static std::optional<PeFile> parse(QByteArray bytes);

    bool isPe32Plus() const { return m_pe32Plus; }

    // From the root resource directory to the end of its section; empty when
    // the module has no resources.
    const GrowingRegion& resourceDirectory() const { return *m_directory; }

    // The file bytes of [rva, rva + size), when they lie in one section's data.
    std::optional<QByteArray> bytesAtRva(std::uint32_t rva, std::uint32_t size) const;

private:
    struct Section {
        std::uint32_t virtualAddress = 0;
        std::uint32_t rawSize = 0;
        std::uint32_t rawOffset = 0;
    };
    // Where in the file a run of a section's bytes lies.
    struct FileSpan {
        std::uint64_t offset = 0;
        std::uint64_t length = 0;
    };

    static std::optional<PeFile> parse(std::shared_ptr<const ByteSource> source);
    // The longest run of file bytes starting at rva inside one section.
    std::optional<FileSpan> tailAtRva(std::uint32_t rva) const;

    std::shared_ptr<const ByteSource> m_source;
    // Shared by copies, so what one lookup read serves the next.
    std::shared_ptr<GrowingRegion> m_directory;
    std::vector<Section> m_sections;
    bool m_pe32Plus = false;
};

} // namespace vandrel::pe
