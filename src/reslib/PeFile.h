#pragma once

#include "ByteView.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace vandrel::pe {

// A Windows module (PE32 or PE32+) read whole into memory, reduced to what
// finding its resources needs: the section table and the resource directory.
// Loading checks the headers only; every later read is bounds-checked again.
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
    ByteView resourceDirectory() const;

    // The file bytes of [rva, rva + size), when they lie in one section's data.
    std::optional<ByteView> bytesAtRva(std::uint32_t rva, std::uint32_t size) const;

private:
    struct Section {
        std::uint32_t virtualAddress = 0;
        std::uint32_t rawSize = 0;
        std::uint32_t rawOffset = 0;
    };

    ByteView whole() const;
    // The longest run of file bytes starting at rva inside one section.
    std::optional<ByteView> tailAtRva(std::uint32_t rva) const;

    QByteArray m_bytes;
    std::vector<Section> m_sections;
    std::uint32_t m_resourceRva = 0;
    bool m_pe32Plus = false;
};

} // namespace vandrel::pe
