/*
 * Feeds a seven-byte head, the record and any packed form to one hash. Sums are stored in the
 * vault, so a change to the order or layout here would make the ones already kept stop matching.
 */
#include "vault/RecordSum.h"

#include <QCryptographicHash>
#include <QtEndian>

namespace vandrel::vault {

namespace {

void addSized(QCryptographicHash& hash, const QByteArray& bytes)
{
    char size[4];
    // Fixed byte order gives the same sum on every machine: a length of 368 is 70 01 00 00.
    qToLittleEndian(quint32(bytes.size()), size);
    hash.addData(QByteArrayView(size, 4));
    hash.addData(bytes);
}

} // namespace

QByteArray recordSum(const QByteArray& record, const std::optional<QByteArray>& packed, const ItemOrigin& origin)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    // Each part with its length: no two different items make the same input.
    const char flags[] = {'V', 'R', '1', char(origin.hellfire), char(origin.shareware), char(origin.multiplayer), char(packed.has_value())};
    hash.addData(QByteArrayView(flags, sizeof flags));
    addSized(hash, record);
    if (packed)
        addSized(hash, *packed);
    return hash.result();
}

} // namespace vandrel::vault
