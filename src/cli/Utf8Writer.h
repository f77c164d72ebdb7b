#pragma once

#include <QByteArray>
#include <QStringView>

#include <algorithm>
#include <charconv>
#include <cstring>
#include <string>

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
        char* to = room(t.size());
        for (const QChar c : t) {
            if (c.unicode() >= 0x80)
                return bytes(t.toUtf8());
            *to++ = static_cast<char>(c.unicode());
        }
        m_used += t.size();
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
        m_used = std::to_chars(to, to + 12, value).ptr - m_buffer.data();
    }

    void bytes(const QByteArray& b) { ascii(b.constData(), static_cast<std::size_t>(b.size())); }

    const char* data() const { return m_buffer.data(); }
    qsizetype size() const { return m_used; }

private:
    // Where the next n bytes go; the buffer only ever grows.
    char* room(qsizetype n)
    {
        if (static_cast<qsizetype>(m_buffer.size()) - m_used < n)
            m_buffer.resize(std::max(m_buffer.size() * 2, static_cast<std::size_t>(m_used + n) + 4096));
        return m_buffer.data() + m_used;
    }

    std::string m_buffer;
    qsizetype m_used = 0;
};

} // namespace vandrel::cli
