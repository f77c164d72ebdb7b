#pragma once

// Lays out an archive byte by byte exactly as the games write a save: header,
// block table, hash table, then each file's sector table and sectors, every
// sector imploded where that makes it shorter (as the games do) and raw
// otherwise.  Written apart from the program's own writer so that a mistake
// there does not repeat itself here; only the hashing and the table
// encryption are shared, and their known answers are tested on their own.

#include "gamedata/MpqArchiveWriter.h"
#include "saves/ArchiveCrypt.h"
#include "saves/SaveArchive.h"

#include <QByteArray>
#include <QtEndian>

#include <functional>
#include <string>
#include <vector>

namespace vandrel::test {

struct LayoutFile {
    std::string name;
    QByteArray content;
    bool implode = true;
};

// A word past the end reads as 0, which no check of a real table expects.
inline quint32 wordAt(const QByteArray& b, qsizetype at)
{
    if (at < 0 || at + 4 > b.size())
        return 0;
    quint32 word = 0;
    for (int i = 3; i >= 0; --i)
        word = word << 8 | quint8(b.at(at + i));
    return word;
}
inline void setWordAt(QByteArray& b, qsizetype at, quint32 v) { qToLittleEndian(v, b.data() + at); }

// Decrypts a table of the archive, lets `edit` change its 2048 x 4 words,
// and encrypts it again: for the damaged and odd tables of the tests.
inline void editTable(QByteArray& archive, quint32 offset, quint32 key, const std::function<void(std::vector<quint32>&)>& edit)
{
    std::vector<quint32> words(2048 * 4);
    for (size_t i = 0; i < words.size(); ++i)
        words[i] = wordAt(archive, offset + 4 * qsizetype(i));
    saves::decryptWords(words, key);
    edit(words);
    saves::encryptWords(words, key);
    for (size_t i = 0; i < words.size(); ++i)
        setWordAt(archive, offset + 4 * qsizetype(i), words[i]);
}
inline void editBlocks(QByteArray& a, const std::function<void(std::vector<quint32>&)>& edit)
{
    editTable(a, 104, saves::BlockTableKey, edit);
}
inline void editHashes(QByteArray& a, const std::function<void(std::vector<quint32>&)>& edit)
{
    editTable(a, 32872, saves::HashTableKey, edit);
}

inline QByteArray gameLayoutArchive(const std::vector<LayoutFile>& files)
{
    QByteArray data;
    std::vector<quint32> blocks(2048 * 4, 0);
    std::vector<quint32> hashes(2048 * 4, 0xFFFFFFFF);
    for (size_t i = 0; i < files.size(); ++i) {
        const QByteArray& content = files[i].content;
        const int sectors = int((content.size() + 4095) / 4096);
        QByteArray table(4 * (sectors + 1), '\0');
        QByteArray body;
        for (int s = 0; s < sectors; ++s) {
            setWordAt(table, 4 * s, quint32(table.size() + body.size()));
            const QByteArray sector = content.mid(4096 * s, 4096);
            QByteArray stored = sector;
            if (files[i].implode) {
                const gamedata::MpqBytes in(sector.begin(), sector.end());
                const auto packed = gamedata::implodeSector(in);
                if (packed && packed->size() < in.size())
                    stored = QByteArray(reinterpret_cast<const char*>(packed->data()), qsizetype(packed->size()));
            }
            body += stored;
        }
        setWordAt(table, 4 * sectors, quint32(table.size() + body.size()));
        blocks[4 * i + 0] = quint32(65640 + data.size());
        blocks[4 * i + 1] = quint32(table.size() + body.size());
        blocks[4 * i + 2] = quint32(content.size());
        blocks[4 * i + 3] = 0x80000100;
        data += table + body;

        quint32 slot = saves::hashName(files[i].name, saves::NameHash::Slot) % 2048;
        while (hashes[4 * slot + 3] != 0xFFFFFFFF)
            slot = (slot + 1) % 2048;
        hashes[4 * slot + 0] = saves::hashName(files[i].name, saves::NameHash::NameA);
        hashes[4 * slot + 1] = saves::hashName(files[i].name, saves::NameHash::NameB);
        hashes[4 * slot + 2] = 0;
        hashes[4 * slot + 3] = quint32(i);
    }
    QByteArray archive(65640, '\0');
    archive.replace(0, 4, "MPQ\x1A");
    setWordAt(archive, 4, 32);
    setWordAt(archive, 8, quint32(65640 + data.size()));
    setWordAt(archive, 12, 3u << 16); // format version 0, sector shift 3
    setWordAt(archive, 16, 32872);
    setWordAt(archive, 20, 104);
    setWordAt(archive, 24, 2048);
    setWordAt(archive, 28, 2048);
    archive += data;
    editBlocks(archive, [&](std::vector<quint32>& w) { w = blocks; });
    editHashes(archive, [&](std::vector<quint32>& w) { w = hashes; });
    return archive;
}

} // namespace vandrel::test
