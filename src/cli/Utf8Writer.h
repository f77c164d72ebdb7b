#pragma once

#include <QByteArray>
#include <QStringView>

#include <charconv>
#include <cstring>
#include <memory>

namespace vandrel::cli {

// Collects output text as UTF-8 in one growing buffer, for output that is
// written by the thousand lines: each piece is copied in place, with no text
// object built for it.
class Utf8Writer {
public:
    // Almost every text is plain ASCII, which is copied as it is; any other
    // text goes through Qt's own encoder, so the bytes are exactly those
    // toUtf8() gives.  Output is put together only at ASCII characters, which
    // never belong to a surrogate pair, so encoding it piece by piece gives the
    // same bytes as encoding the whole.
    void text(QStringView t)
    {
        const qsizetype n = t.size();
        const char16_t* from = t.utf16();
        char* to = room(n);
        qsizetype i = 0;
        // Four characters a step: one test tells whether all are ASCII.
        for (; i + 4 <= n; i += 4) {
            if ((from[i] | from[i + 1] | from[i + 2] | from[i + 3]) >= 0x80)
                return bytes(t.toUtf8());
            to[i] = static_cast<char>(from[i]);
            to[i + 1] = static_cast<char>(from[i + 1]);
            to[i + 2] = static_cast<char>(from[i + 2]);
            to[i + 3] = static_cast<char>(from[i + 3]);
        }
        for (; i < n; ++i) {
            if (from[i] >= 0x80)
                return bytes(t.toUtf8());
            to[i] = static_cast<char>(from[i]);
        }
        m_used += n;
    }

    void ascii(const char* s, std::size_t size)
    {
        std::memcpy(room(static_cast<qsizetype>(size)), s, size);
        m_used += static_cast<qsizetype>(size);
    }
    template <std::size_t N>
    void ascii(const char (&s)[N])
    {
        ascii(s, N - 1);
    }

    void ascii(char c)
    {
        *room(1) = c;
        ++m_used;
    }

    void number(int value)
    {
        char* to = room(12);
        m_used = std::to_chars(to, to + 12, value).ptr - m_buffer.get();
    }

    void bytes(const QByteArray& b) { ascii(b.constData(), static_cast<std::size_t>(b.size())); }

    const char* data() const { return m_buffer.get(); }
    qsizetype size() const { return m_used; }

private:
    // Where the next n bytes go.  Growing is rare and kept out of line, so
    // that the check stays small enough to be inlined in every write.
    char* room(qsizetype n)
    {
        if (m_capacity - m_used < n)
            grow(n);
        return m_buffer.get() + m_used;
    }
    void grow(qsizetype n);

    std::unique_ptr<char[]> m_buffer; // left uninitialised: only what is written is read
    qsizetype m_capacity = 0;
    qsizetype m_used = 0;
};

} // namespace vandrel::cli
