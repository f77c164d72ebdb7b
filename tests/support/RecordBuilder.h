#pragma once

// Builds item records and files byte by byte for the tests.

#include <QByteArray>
#include <QtEndian>

#include <initializer_list>

namespace vandrel::test {

class RecordBuilder {
public:
    explicit RecordBuilder(int size = 372) : m_bytes(size, '\0')
    {
        // A record whose seed bytes are all zero gets fresh seeds on reading;
        // most tests want the file's own values.
        m_bytes[0] = 1;
    }

    RecordBuilder& byte(int offset, int value)
    {
        m_bytes[offset] = static_cast<char>(value & 0xFF);
        return *this;
    }
    RecordBuilder& bytes(int offset, std::initializer_list<int> values)
    {
        for (int v : values)
            byte(offset++, v);
        return *this;
    }
    RecordBuilder& int32(int offset, qint32 value)
    {
        qToLittleEndian(value, m_bytes.data() + offset);
        return *this;
    }
    RecordBuilder& text(int offset, const QByteArray& t)
    {
        m_bytes.replace(offset, t.size(), t);
        return *this;
    }

    QByteArray record(int size = 368) const { return m_bytes.left(size); }

    QByteArray itm() const { return QByteArray("ITM01.I'll get that al'Thor!") + QByteArray(4, '\0') + record(); }
    QByteArray hif() const { return QByteArray("HELLFIRE ITEM FILE") + QByteArray(10, '\0') + record(372); }
    QByteArray mif() const { return QByteArray(26, 'M') + record(); }
    QByteArray die() const { return record(); }

private:
    QByteArray m_bytes;
};

} // namespace vandrel::test
