#pragma once

// Builds decoded `game` and stash files the way the games lay them out, with
// offsets written down independently of the reader's table, so that a wrong
// entry there shows up as a wrong slot here.

#include <QByteArray>
#include <QList>
#include <QtEndian>
#include <QtGlobal>

#include <cstring>

namespace vandrel::test {

// An item record of `size` bytes: item type 0 (occupied), the two names, and
// `fill` in the bytes nothing reads, so that extraction can be compared byte
// for byte.
inline QByteArray itemRecord(int size, const char* name, const char* identifiedName = "", char fill = 'x')
{
    QByteArray r(size, fill);
    std::memset(r.data() + 8, 0, 4);
    std::memset(r.data() + 61, 0, 128);
    std::memcpy(r.data() + 61, name, std::strlen(name));
    std::memcpy(r.data() + 125, identifiedName, std::strlen(identifiedName));
    return r;
}

// The record with another base index (offset 360).
inline QByteArray withBaseIndex(QByteArray record, qint32 index)
{
    qToLittleEndian(index, record.data() + 360);
    return record;
}

class GameFileBuilder {
public:
    // Offsets in the decoded file, per game: the player's name, gold, first
    // body, inventory and belt record, inventory count, end of the player.
    struct Offsets {
        int name, gold, body, inventory, count, belt, end, recordSize;
    };
    static constexpr Offsets Diablo{499, 639, 1071, 3647, 18367, 18411, 21859, 368};
    static constexpr Offsets Hellfire{563, 703, 1151, 3755, 18635, 18679, 22163, 372};

    explicit GameFileBuilder(const char* magic)
        : m_at((magic[0] == 'H' || magic[2] == 'L') ? Hellfire : Diablo), m_bytes(m_at.end + 500, '\0')
    {
        std::memcpy(m_bytes.data(), magic, 4);
        for (int i = 0; i < 7; ++i)
            put(m_at.body + m_at.recordSize * i, emptyRecord());
        for (int i = 0; i < 40; ++i)
            put(m_at.inventory + m_at.recordSize * i, emptyRecord());
        for (int i = 0; i < 8; ++i)
            put(m_at.belt + m_at.recordSize * i, emptyRecord());
    }

    int recordSize() const { return m_at.recordSize; }
    QByteArray emptyRecord() const
    {
        QByteArray r(m_at.recordSize, 'e');
        std::memset(r.data() + 8, 0xFF, 4);
        return r;
    }

    GameFileBuilder& hero(const char* name) { return put(m_at.name, QByteArray(name).leftJustified(32, '\0')); }
    GameFileBuilder& gold(qint32 amount) { return put(m_at.gold, le(amount)); }
    GameFileBuilder& body(int i, const QByteArray& record) { return put(m_at.body + m_at.recordSize * i, record); }
    GameFileBuilder& inventory(int j, const QByteArray& record) { return put(m_at.inventory + m_at.recordSize * j, record); }
    GameFileBuilder& inventoryCount(qint32 n) { return put(m_at.count, le(n)); }
    GameFileBuilder& belt(int k, const QByteArray& record) { return put(m_at.belt + m_at.recordSize * k, record); }
    // The inventory grid follows the count: 40 signed cells, row by row.
    GameFileBuilder& gridCell(int cell, int value) { return put(m_at.count + 4 + cell, QByteArray(1, char(value))); }

    QByteArray bytes() const { return m_bytes; }

    static QByteArray le(qint32 v)
    {
        QByteArray b(4, '\0');
        for (int i = 0; i < 4; ++i)
            b[i] = char(quint32(v) >> (8 * i));
        return b;
    }

private:
    GameFileBuilder& put(int offset, const QByteArray& b)
    {
        m_bytes.replace(offset, b.size(), b);
        return *this;
    }

    Offsets m_at;
    QByteArray m_bytes;
};

// A stash of the modern port: no pages, the given records, page 0 shown.
inline QByteArray stashFile(qint32 gold, const QList<QByteArray>& records, int pages = 0)
{
    QByteArray b(1, '\0');
    b += GameFileBuilder::le(gold) + GameFileBuilder::le(pages);
    for (int p = 0; p < pages; ++p)
        b += GameFileBuilder::le(p) + QByteArray(200, '\0');
    b += GameFileBuilder::le(qint32(records.size()));
    for (const QByteArray& r : records)
        b += r;
    return b + GameFileBuilder::le(0);
}

} // namespace vandrel::test
