#pragma once

#include "itemfile/Formats.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <optional>

namespace vandrel::itemfile {

// The item file a record of a save or the vault goes into unchanged: the
// format of its own game (.itm for Diablo, .hif for Hellfire), so that its
// bytes need no conversion.
const FormatInfo& recordFileFormat(bool hellfire);

// That file whole: the format's header, then the record where the reader
// takes it, byte for byte.
QByteArray recordFile(QByteArrayView record, bool hellfire);

// The same, written durably to `path`; why not, when it was not.
std::optional<QString> writeRecordFile(const QString& path, QByteArrayView record, bool hellfire);

} // namespace vandrel::itemfile
