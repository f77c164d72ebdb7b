#pragma once

#include <QByteArrayView>
#include <QString>

#include <optional>

namespace vandrel::itemfile {

// The four item file formats.  The extension alone picks the format; header
// bytes are never examined on reading.
enum class Format { Itm, Hif, Mif, Die };

inline constexpr int RecordSize = 368;      // the game's item record
inline constexpr int HellfireRecordSize = 372; // plus the Hellfire tail
inline constexpr int ImageSize = 400;          // what the writer writes, both formats

inline constexpr char ItmHeaderText[] = "ITM01.I'll get that al'Thor!"; // then 4 zero bytes
inline constexpr char HifHeaderText[] = "HELLFIRE ITEM FILE";           // then 10 zero bytes

struct FormatInfo {
    Format format;
    const char* extension;
    int recordStart;    // file offset of record byte 0
    int recordLength;   // bytes of record the reader decodes
    short fileType;     // the open dialog's filter index for this format
    bool diablo;        // Diablo item class numbering, no Hellfire tail
};

inline constexpr FormatInfo Formats[] = {
    {Format::Itm, "ITM", 32, RecordSize, 2, true},
    {Format::Hif, "HIF", 28, HellfireRecordSize, 2, false},
    {Format::Mif, "MIF", 26, RecordSize, 3, true},
    {Format::Die, "DIE", 0, RecordSize, 4, true},
};

// The last three characters of a path, upper-cased.
inline QString extensionOf(const QString& path) { return path.right(3).toUpper(); }

// Formats the editor reads but never writes: a Diablo file saved under such
// a name would be decoded at another record offset when read back.
inline bool isReadOnlyFormat(const QString& path)
{
    const QString ext = extensionOf(path);
    return ext == QLatin1String("MIF") || ext == QLatin1String("DIE");
}

inline const FormatInfo* formatOf(const QString& path)
{
    const QString ext = extensionOf(path);
    for (const FormatInfo& f : Formats)
        if (ext == QLatin1String(f.extension))
            return &f;
    return nullptr;
}

} // namespace vandrel::itemfile
