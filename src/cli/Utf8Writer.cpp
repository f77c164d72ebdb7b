/*
 * Enlarges the output buffer to double its capacity, or to 4096 bytes beyond the present need if
 * that is more, keeping the bytes written.
 */
#include "cli/Utf8Writer.h"

#include <algorithm>

namespace vandrel::cli {

void Utf8Writer::grow(qsizetype n)
{
    const qsizetype capacity = std::max(m_capacity * 2, m_used + n + 4096);
    auto buffer = std::make_unique_for_overwrite<char[]>(static_cast<std::size_t>(capacity));
    if (m_used > 0)
        std::memcpy(buffer.get(), m_buffer.get(), static_cast<std::size_t>(m_used));
    m_buffer = std::move(buffer);
    m_capacity = capacity;
}

} // namespace vandrel::cli
