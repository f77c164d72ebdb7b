#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <optional>

namespace vandrel::saves {

// A save's sectors packed as the games pack them: PKWARE Data Compression
// Library "implode", binary literals, a 4096-byte dictionary.  The packed form
// can come out longer than the input; the archive then keeps the sector raw.
QByteArray implode(QByteArrayView data);

// The bytes of a packed sector, which must unpack to exactly `size` bytes and
// end with the stream's end marker; nothing for anything else.  Never writes
// or allocates more than `size` bytes, whatever the stream claims.
std::optional<QByteArray> explode(QByteArrayView packed, qsizetype size);

} // namespace vandrel::saves
