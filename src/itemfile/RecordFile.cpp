/*
 * Puts the matching game's file header before a finished record, without converting it, and writes
 * the result to disk.
 */
#include "itemfile/RecordFile.h"

#include "files/DurableFile.h"

namespace vandrel::itemfile {

const FormatInfo& recordFileFormat(bool hellfire)
{
    const Format wanted = hellfire ? Format::Hif : Format::Itm;
    for (const FormatInfo& f : Formats)
        if (f.format == wanted)
            return f;
    return Formats[0];
}

QByteArray recordFile(QByteArrayView record, bool hellfire)
{
    QByteArray bytes(hellfire ? HifHeaderText : ItmHeaderText);
    // Zeros fill the gap up to recordStart: 18 bytes of Hellfire text take 10, putting the record
    // at 28.
    bytes.append(QByteArray(recordFileFormat(hellfire).recordStart - bytes.size(), '\0'));
    bytes.append(record);
    return bytes;
}

std::optional<QString> writeRecordFile(const QString& path, QByteArrayView record, bool hellfire)
{
    return files::writeDurably(path, recordFile(record, hellfire));
}

} // namespace vandrel::itemfile
