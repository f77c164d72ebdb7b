#pragma once

// Writes a saved game for tests: inner files encoded with our encoder, in an
// archive written by StormLib (the reader does not care about its layout).

#include "gamedata/MpqArchiveWriter.h"
#include "saves/SaveCodec.h"

#include <QByteArray>
#include <QString>

#include <string>
#include <vector>

namespace vandrel::test {

struct SaveEntry {
    std::string name;
    QByteArray plain;
    std::string_view password = saves::SinglePlayerPassword;
};

// False with a warning when the archive could not be written.
inline bool writeSave(const QString& path, const std::vector<SaveEntry>& entries)
{
    std::vector<gamedata::MpqEntry> files;
    for (const SaveEntry& e : entries) {
        const QByteArray encoded = saves::encodeInnerFile(e.plain, e.password);
        // The games implode their inner files (or keep sectors raw where that
        // does not shrink them).
        files.push_back({e.name, gamedata::MpqBytes(encoded.begin(), encoded.end()), gamedata::MpqImploded});
    }
    if (const auto error = gamedata::writeMpqArchive(path.toStdString(), files)) {
        qWarning("cannot write %s: %s", qPrintable(path), error->c_str());
        return false;
    }
    return true;
}

} // namespace vandrel::test
