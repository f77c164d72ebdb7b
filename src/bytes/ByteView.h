#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>

namespace vandrel::bytes {

// A read-only window on bytes that came from a stranger's file, and the one
// place that reads their little-endian numbers.  Every read names its offset
// and either lands wholly inside the window or yields nothing: no read past
// the end, and no offset sum that can wrap around.
class ByteView {
public:
    ByteView() = default;
    ByteView(const std::uint8_t* data, std::size_t size) : m_data(data), m_size(size) {}

    // Any contiguous run of single bytes: QByteArrayView, std::span,
    // std::vector, std::string_view ...  The view does not own them.
    template <typename Bytes>
        requires(sizeof(*std::declval<const Bytes&>().data()) == 1)
    explicit ByteView(const Bytes& bytes)
        : m_data(reinterpret_cast<const std::uint8_t*>(bytes.data())), m_size(static_cast<std::size_t>(bytes.size()))
    {
    }

    std::size_t size() const { return m_size; }
    const std::uint8_t* data() const { return m_data; }

    bool contains(std::size_t offset, std::size_t length) const
    {
        return offset <= m_size && length <= m_size - offset;
    }

    std::optional<ByteView> sub(std::size_t offset, std::size_t length) const
    {
        if (!contains(offset, length))
            return std::nullopt;
        return ByteView(m_data + offset, length);
    }

    std::optional<ByteView> from(std::size_t offset) const
    {
        if (offset > m_size)
            return std::nullopt;
        return ByteView(m_data + offset, m_size - offset);
    }

    std::optional<std::uint8_t> u8(std::size_t offset) const
    {
        if (!contains(offset, 1))
            return std::nullopt;
        return m_data[offset];
    }

    std::optional<std::uint16_t> u16(std::size_t offset) const
    {
        if (!contains(offset, 2))
            return std::nullopt;
        return static_cast<std::uint16_t>(m_data[offset] | (m_data[offset + 1] << 8));
    }

    std::optional<std::uint32_t> u32(std::size_t offset) const
    {
        if (!contains(offset, 4))
            return std::nullopt;
        return static_cast<std::uint32_t>(m_data[offset]) | (static_cast<std::uint32_t>(m_data[offset + 1]) << 8)
            | (static_cast<std::uint32_t>(m_data[offset + 2]) << 16)
            | (static_cast<std::uint32_t>(m_data[offset + 3]) << 24);
    }

    std::optional<std::int32_t> i32(std::size_t offset) const
    {
        const auto value = u32(offset);
        if (!value)
            return std::nullopt;
        return static_cast<std::int32_t>(*value);
    }

private:
    const std::uint8_t* m_data = nullptr;
    std::size_t m_size = 0;
};

} // namespace vandrel::bytes
