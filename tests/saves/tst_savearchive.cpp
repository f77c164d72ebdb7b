// The save archive writer: the layout the games demand after every kind of
// write, names found along their hash walks, untouched files byte for byte,
// and archives that do not fit refused whole.

#include "gamedata/MpqArchive.h"
#include "saves/ArchiveCrypt.h"
#include "saves/SaveArchive.h"
#include "support/GameLayoutArchive.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <map>

using namespace vandrel::saves;
using namespace vandrel::test;

namespace {

// The same size and seed give the same bytes, and two different seeds differ at every position.
// The i / 251 term shifts the 256-byte cycle of i * 7, so one stretch is not a plain copy of the
// one before. Content like this still packs somewhat; use noise where stored sizes must be exact.
QByteArray pattern(int size, char seed)
{
    QByteArray b(size, '\0');
    for (int i = 0; i < size; ++i)
        b[i] = char(seed + i * 7 + i / 251);
    return b;
}

// A linear congruential generator on 32-bit wrapping arithmetic, keeping only the top byte of each
// state. It needs no outside randomness, so a seed gives the same bytes on every run.
QByteArray noise(int size, quint32 seed)
{
    QByteArray b(size, '\0');
    for (char& c : b)
        c = char((seed = seed * 1103515245 + 12345) >> 24);
    return b;
}

// For archives that must be readable. A refusal goes to qFatal, which ends the whole test program
// with the reason, so callers need not check the variant. Tests that expect a refusal call
// SaveArchive::read directly.
SaveArchive readOrFail(const QByteArray& bytes)
{
    auto r = SaveArchive::read(bytes);
    if (const QString* why = std::get_if<QString>(&r))
        qFatal("archive refused: %s", qPrintable(*why));
    return std::get<SaveArchive>(std::move(r));
}

// The archive passed in stays as it was and the result comes back as new bytes, so several rows
// can start from one original. A refused write ends the program, as in readOrFail.
QByteArray rewritten(const SaveArchive& a, std::vector<InnerFile> files)
{
    auto r = a.withFiles(files);
    if (const QString* why = std::get_if<QString>(&r))
        qFatal("write refused: %s", qPrintable(*why));
    return std::get<QByteArray>(r);
}

// Every file StormLib finds by name, as it reads them.
std::map<std::string, QByteArray> readWithStormLib(const QByteArray& archive, const std::vector<std::string>& names)
{
    // Declared before the opened archive, so the archive is closed before the directory and its
    // file are removed.
    QTemporaryDir dir;
    const QString path = dir.filePath("single_0.sv");
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(archive) != archive.size())
        qFatal("cannot write the archive");
    // Closing flushes the bytes to disk before StormLib opens the file by its path.
    f.close();
    std::map<std::string, QByteArray> found;
    auto opened = vandrel::gamedata::MpqArchive::open(path.toStdString());
    if (!std::holds_alternative<std::unique_ptr<vandrel::gamedata::MpqArchive>>(opened))
        return found;
    const auto& mpq = *std::get<std::unique_ptr<vandrel::gamedata::MpqArchive>>(opened);
    // A name that cannot be read is left out rather than stored empty. Callers depend on this:
    // at() throws for a missing file, and count() can show that a deleted one is really gone.
    for (const std::string& name : names) {
        auto bytes = mpq.read(name);
        if (const auto* b = std::get_if<vandrel::gamedata::MpqBytes>(&bytes))
            found[name] = QByteArray(reinterpret_cast<const char*>(b->data()), qsizetype(b->size()));
    }
    return found;
}

// The bytes of the data area that no entry lists, neither as a file nor as
// free space: lost to every later write.
qint64 unlistedBytes(const SaveArchive& a)
{
    // Free entries count as well as files, since both carry their length in storedSize. With 100
    // bytes of data, a file of 60 and a free entry of 30, the result is 10.
    qint64 listed = 0;
    for (const BlockEntry& b : a.blocks())
        listed += b.storedSize;
    return a.bytes().size() - layout::DataStart - listed;
}

// Two names whose walks start at the same slot.
std::pair<std::string, std::string> collidingNames()
{
    std::map<quint32, std::string> seen;
    // The loop needs no bound: there are 2048 slots, so by the 2049th name two must share one. The
    // earlier name is returned first.
    for (int i = 0;; ++i) {
        const std::string name = "perml" + std::to_string(i);
        const quint32 slot = hashName(name, NameHash::Slot) % 2048;
        if (auto it = seen.find(slot); it != seen.end())
            return {it->second, name};
        seen[slot] = name;
    }
}

} // namespace

// Most tests lay out an archive with gameLayoutArchive, change it through rewritten, and judge the
// result from several sides: the reader under test, checkRewrite, and StormLib as an independent
// reader. Tests about exact places also look at the hash and block entries directly.
class TestSaveArchive : public QObject {
    Q_OBJECT

private slots:
    void hashKnownAnswers_data()
    {
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<quint32>("slot");
        QTest::addColumn<quint32>("a");
        QTest::addColumn<quint32>("b");
        // The slots of hero and game, 0x3D3 and 0x0AA, appear again in refusals_data, where they
        // locate those names' hash entries.
        QTest::newRow("hero") << QByteArray("hero") << quint32(0x3D3) << quint32(0x33AF486B) << quint32(0xE3D1C651);
        QTest::newRow("game") << QByteArray("game") << quint32(0x0AA) << quint32(0x23D15381) << quint32(0x4E85FBB6);
        QTest::newRow("heroitems, any case") << QByteArray("HeroItems") << quint32(0x6A8) << quint32(0x5C2EC68A)
                                             << quint32(0x3A0553FC);
    }
    void hashKnownAnswers()
    {
        QFETCH(QByteArray, name);
        QFETCH(quint32, slot);
        QFETCH(quint32, a);
        QFETCH(quint32, b);
        // Masking with 0x7FF equals taking the hash modulo 2048, the number of slots.
        QCOMPARE(hashName(name.toStdString(), NameHash::Slot) & 0x7FF, slot);
        QCOMPARE(hashName(name.toStdString(), NameHash::NameA), a);
        QCOMPARE(hashName(name.toStdString(), NameHash::NameB), b);
        // The keys of the two tables are themselves hashes of fixed names, so the constants are
        // checked against the hash function here.
        QCOMPARE(hashName("(hash table)", NameHash::Key), HashTableKey);
        QCOMPARE(hashName("(block table)", NameHash::Key), BlockTableKey);
    }

    // The header the games check, read back independently after each kind
    // of write.
    void headerAfterEveryWrite_data()
    {
        QTest::addColumn<QByteArray>("archive");
        const QByteArray game = pattern(9000, 'g');
        const std::vector<LayoutFile> files{{"hero", pattern(1288, 'h')}, {"game", game}, {"perml00", pattern(5000, 'l')}};
        // Each "replaced" and "added" row starts from this one archive, so no row depends on the
        // write of another.
        const SaveArchive original = readOrFail(gameLayoutArchive(files));
        QTest::newRow("new, empty") << SaveArchive::create({});
        const std::vector<InnerFile> two{{"hero", pattern(1288, 'h')}, {"game", game}};
        QTest::newRow("new, two files") << SaveArchive::create(two);
        QTest::newRow("replaced, same size") << rewritten(original, {{"game", pattern(9000, 'G')}});
        QTest::newRow("replaced, larger") << rewritten(original, {{"hero", pattern(20000, 'H')}});
        QTest::newRow("replaced, smaller") << rewritten(original, {{"game", pattern(100, 's')}});
        QTest::newRow("added") << rewritten(original, {{"heroitems", pattern(300, 'i')}});
        // Two writes in a row: game first grows from 9000 to 20000 bytes, and the result is read
        // back and shrunk to 10. The second write therefore works on a layout the writer itself
        // produced.
        const SaveArchive grown = readOrFail(rewritten(original, {{"game", pattern(20000, 'G')}}));
        QTest::newRow("last file shrunk") << rewritten(grown, {{"game", pattern(10, 'x')}});
    }
    void headerAfterEveryWrite()
    {
        QFETCH(QByteArray, archive);
        struct Field {
            int offset, width;
            quint32 expected;
        };
        // The offsets follow from each other: the block table starts at 104 and takes 2048 entries
        // of 16 bytes, which gives 32872 for the hash table. That one is as long and ends at
        // 65640, where the file data begins. The size at offset 8 must be that of the whole
        // archive.
        const Field fields[] = {
            {0, 4, 0x1A51504D}, {4, 4, 32}, {8, 4, quint32(archive.size())}, {12, 2, 0}, {14, 2, 3},
            {16, 4, 32872},     {20, 4, 104}, {24, 4, 2048}, {28, 4, 2048},
        };
        for (const Field& f : fields) {
            // wordAt reads four bytes, so a two-byte field brings its neighbour along in the upper
            // half. At offset 12 the word is 0x00030000, and the mask leaves the 0 that belongs
            // there.
            const quint32 value = f.width == 4 ? wordAt(archive, f.offset) : (wordAt(archive, f.offset) & 0xFFFF);
            QVERIFY2(value == f.expected, qPrintable(QStringLiteral("offset %1: %2, want %3").arg(f.offset).arg(value).arg(f.expected)));
        }
        // The gap between the 32-byte header and the block table at 104 must be zero throughout.
        QCOMPARE(archive.mid(32, 72), QByteArray(72, '\0'));
        QVERIFY(std::holds_alternative<SaveArchive>(SaveArchive::read(archive)));
    }

    // Files the change does not name keep their place and bytes; StormLib
    // reads every file of the result, imploded or raw.
    void untouchedFilesStayByteForByte_data()
    {
        QTest::addColumn<int>("gameSize");
        QTest::newRow("same size") << 9000;
        QTest::newRow("larger, moved to the end") << 30000;
        QTest::newRow("smaller, in place") << 700;
    }
    void untouchedFilesStayByteForByte()
    {
        QFETCH(int, gameSize);
        // The sizes cover different sector counts: 50 bytes fit in one, 12000 equal bytes span
        // three, and 4097 is one byte more than a sector, leaving a last sector of a single byte.
        const std::vector<LayoutFile> files{
            {"hero", pattern(1288, 'h')},   {"game", pattern(9000, 'g')},   {"perml01", QByteArray(12000, 'z')},
            {"hotkeys", pattern(50, 'k'), false}, {"unknown file", pattern(4097, 'u')},
        };
        const SaveArchive before = readOrFail(gameLayoutArchive(files));
        const QByteArray newGame = pattern(gameSize, 'N');
        const QByteArray after = rewritten(before, {{"game", newGame}});
        // No value means that the check found nothing wrong; otherwise it holds the complaint.
        QCOMPARE(checkRewrite(before, after, std::vector<InnerFile>{{"game", newGame}}), std::nullopt);

        const SaveArchive written = readOrFail(after);
        for (const LayoutFile& f : files) {
            if (f.name == "game")
                continue;
            const auto block = written.blockOf(f.name);
            QVERIFY(block);
            // The same index is used in both archives, so an untouched file must keep its block
            // number as well as its offset, sizes and flags.
            QCOMPARE(written.blocks()[*block], before.blocks()[*block]);
            QCOMPARE(written.storedBytes(*block), before.storedBytes(*block));
        }
        std::vector<std::string> names;
        for (const LayoutFile& f : files)
            names.push_back(f.name);
        const auto read = readWithStormLib(after, names);
        for (const LayoutFile& f : files)
            QCOMPARE(read.at(f.name), f.name == "game" ? newGame : f.content);
    }

    // The hole a moved file leaves is reused, and a hole at the end
    // shortens the file: writing the same file again and again does not
    // grow the save.
    void holesAreReused()
    {
        // hero is laid out behind game, so a game that grows cannot simply run on past its end.
        SaveArchive a = readOrFail(gameLayoutArchive({{"game", pattern(9000, 'g')}, {"hero", pattern(1288, 'h')}}));
        const qsizetype start = a.bytes().size();
        for (int round = 0; round < 6; ++round) {
            // The sizes alternate between 9000 and 9040 while the content changes each time. Round
            // 5 is the last and writes 9040 bytes seeded with 'f', which is what the final check
            // expects.
            a = readOrFail(rewritten(a, {{"game", pattern(9000 + (round % 2) * 40, char('a' + round))}}));
            // Checked after every round, because bytes dropped from the block table in one write
            // could not be found again by the next.
            QCOMPARE(unlistedBytes(a), 0);
        }
        // The slack is two games' worth, 18200 bytes, however many rounds are run.
        QVERIFY2(a.bytes().size() <= start + 2 * 9100, qPrintable(QString::number(a.bytes().size())));
        QCOMPARE(std::get<QByteArray>(a.readFile("game")), pattern(9040, 'f'));
    }

    // Files changed together share the places they all left: one that grew
    // a little does not go to the end while its neighbour's place stays
    // empty.  (Noise, which packing does not shorten, keeps the sizes exact.)
    void filesChangedTogetherShareTheirPlaces()
    {
        const SaveArchive before = readOrFail(
            gameLayoutArchive({{"game", noise(9000, 1)}, {"hero", noise(1288, 2)}, {"perml00", noise(5000, 3)}}));
        // Each file also stores a sector table of four bytes per sector plus four. The old places
        // are 9000 + 16 and 1288 + 8, together 10312 bytes; the new files need 9200 + 16 and 1000
        // + 8, together 10224. They fit only when both places are treated as one, since 9216 is
        // more than the 9016 game had.
        const std::vector<InnerFile> change{{"hero", noise(1000, 4)}, {"game", noise(9200, 5)}};
        const QByteArray after = rewritten(before, change);
        // perml00 still ends the archive, so an equal size shows that nothing was put behind it.
        QCOMPARE(after.size(), before.bytes().size());
        QCOMPARE(checkRewrite(before, after, change), std::nullopt);
        // The 88 bytes left over have to be listed as free space.
        QCOMPARE(unlistedBytes(readOrFail(after)), 0);
        QCOMPARE(readWithStormLib(after, {"game", "hero"}).at("game"), change[1].content);
    }

    // A deleted entry on a walk does not end it: a name behind it is still
    // found, and a new name takes the deleted slot.
    void deletedEntryOnTheWalk()
    {
        const auto [first, second] = collidingNames();
        // Both walks start at the same slot, so first takes it and second has to go to a later
        // one.
        QByteArray bytes = gameLayoutArchive({{first, pattern(100, '1')}, {second, pattern(200, '2')}});
        const quint32 slot = hashName(first, NameHash::Slot) % 2048;
        // A hash entry is four words and the last is its block number. 0xFFFFFFFE marks the entry
        // as deleted, so a walk goes on past it; 0xFFFFFFFF would mean never used and would end
        // the walk before second.
        editHashes(bytes, [&](std::vector<quint32>& w) { w[4 * slot + 3] = 0xFFFFFFFE; });
        // Clears all four words of block 0, the deleted file's entry, so that no block is left
        // without a name.
        editBlocks(bytes, [&](std::vector<quint32>& w) { std::fill(w.begin(), w.begin() + 4, 0); });

        const SaveArchive before = readOrFail(bytes);
        QVERIFY(!before.blockOf(first));
        QCOMPARE(before.blockOf(second), std::optional<std::uint32_t>(1));

        // Tries names until one starts at the very same slot. The prefix differs from that of
        // collidingNames, so it cannot turn out to be first or second.
        const std::string third = [&] {
            for (int i = 0;; ++i) {
                std::string n = "perms" + std::to_string(i);
                if (hashName(n, NameHash::Slot) % 2048 == slot)
                    return n;
            }
        }();
        const std::vector<InnerFile> change{{second, pattern(300, 'S')}, {third, pattern(50, 'T')}};
        const QByteArray after = rewritten(before, change);
        const SaveArchive written = readOrFail(after);
        // The new name must land in the deleted slot itself, not in the free one behind second.
        QCOMPARE(written.hashes()[slot].block, *written.blockOf(third));
        QCOMPARE(std::get<QByteArray>(written.readFile(second)), pattern(300, 'S'));
        const auto read = readWithStormLib(after, {first, second, third});
        QCOMPARE(read.count(first), size_t(0));
        QCOMPARE(read.at(second), pattern(300, 'S'));
        QCOMPARE(read.at(third), pattern(50, 'T'));
    }

    void newArchiveReadsWithStormLib()
    {
        const std::vector<InnerFile> files{{"spstashitems", pattern(5000, 's')}, {"empty", QByteArray()}};
        const QByteArray archive = SaveArchive::create(files);
        const auto read = readWithStormLib(archive, {"spstashitems"});
        QCOMPARE(read.at("spstashitems"), files[0].content);
        // A file of no bytes is still a file: it must be found by name and read back as empty, not
        // refused.
        QCOMPARE(std::get<QByteArray>(readOrFail(archive).readFile("empty")), QByteArray());
    }

    // Each sector is packed where that shortens it and raw where it does
    // not, and the sector table says which by its lengths alone, as the
    // games read it.
    void sectorsPackedOrRaw()
    {
        // Three sectors: 4096 equal bytes that pack well, 4096 of noise that do not, and a short
        // last one of 100 bytes.
        const QByteArray content = QByteArray(4096, 'a') + noise(4096, 12345) + QByteArray(100, 'z');
        const QByteArray archive = SaveArchive::create(std::vector<InnerFile>{{"game", content}});
        const SaveArchive a = readOrFail(archive);
        const BlockEntry& b = a.blocks()[*a.blockOf("game")];
        // Compared as a whole, so an extra flag fails as surely as a missing one.
        QCOMPARE(b.flags, 0x80000100u);
        QCOMPARE(b.realSize, quint32(content.size()));
        // The table holds offsets counted from the file's own start, and a sector's length is the
        // difference of two neighbours.
        auto sector = [&](int i) { return wordAt(archive, b.offset + 4 * (i + 1)) - wordAt(archive, b.offset + 4 * i); };
        // Three sectors need four offsets of four bytes, so the first sector starts at 16.
        QCOMPARE(wordAt(archive, b.offset), 16u);
        QVERIFY(sector(0) < 100);
        // A length equal to the full sector size is what marks this sector as raw; packed data
        // must be shorter than the sector it stands for.
        QCOMPARE(sector(1), 4096u);
        QVERIFY(sector(2) < 100);
        // The fourth offset marks the end of the last sector, and so must equal the stored size.
        QCOMPARE(wordAt(archive, b.offset + 12), b.storedSize);
        QCOMPARE(std::get<QByteArray>(a.readFile("game")), content);
        QCOMPARE(readWithStormLib(archive, {"game"}).at("game"), content);
    }

    void refusals_data()
    {
        QTest::addColumn<QByteArray>("archive");
        QTest::addColumn<QString>("says");
        const QByteArray good = gameLayoutArchive({{"hero", pattern(1288, 'h')}, {"game", pattern(9000, 'g')}});
        // Works on a copy of the good archive, so each row carries one kind of damage and the
        // reason given can be tied to it.
        auto with = [&](const std::function<void(QByteArray&)>& change) {
            QByteArray a = good;
            change(a);
            return a;
        };
        QTest::newRow("too short") << good.left(1000) << "too short";
        QTest::newRow("signature") << with([](QByteArray& a) { a[3] = 0x1B; }) << "signature";
        QTest::newRow("header size") << with([](QByteArray& a) { setWordAt(a, 4, 44); }) << "header size is 44, not 32";
        QTest::newRow("version") << with([](QByteArray& a) { a[12] = 1; }) << "format version";
        QTest::newRow("sector size") << with([](QByteArray& a) { a[14] = 4; }) << "sector size";
        QTest::newRow("hash table elsewhere") << with([](QByteArray& a) { setWordAt(a, 16, 32873); }) << "hash table offset";
        QTest::newRow("block table elsewhere") << with([](QByteArray& a) { setWordAt(a, 20, 108); }) << "block table offset";
        QTest::newRow("larger hash table") << with([](QByteArray& a) { setWordAt(a, 24, 4096); }) << "hash table size";
        QTest::newRow("smaller block table") << with([](QByteArray& a) { setWordAt(a, 28, 16); }) << "block table size";
        // One byte too many here and one too few in the next row: the size in the header must
        // match exactly, in both directions.
        QTest::newRow("bytes after the end") << with([](QByteArray& a) { a += "x"; }) << "gives its size as";
        QTest::newRow("cut short") << with([](QByteArray& a) { a.chop(1); }) << "gives its size as";
        // A block entry is four words, so w[4 + 1] is the stored size of the second file, game. It
        // ends the archive, and one more byte takes it past the end.
        QTest::newRow("file past the end") << with([](QByteArray& a) { editBlocks(a, [](auto& w) { w[4 + 1] += 1; }); })
                                           << "points outside";
        // Offset 200 lies inside the block table, which runs from 104 to 32872.
        QTest::newRow("file in the tables") << with([](QByteArray& a) { editBlocks(a, [](auto& w) { w[0] = 200; }); })
                                            << "points outside";
        // The third entry becomes a free stretch of 10 bytes that begins 8 bytes into hero.
        QTest::newRow("free space over a file")
            << with([](QByteArray& a) { editBlocks(a, [](auto& w) { w[8] = w[0] + 8, w[9] = 10; }); })
                                       << "overlaps";
        QTest::newRow("encrypted file") << with([](QByteArray& a) { editBlocks(a, [](auto& w) { w[3] |= 0x10000; }); })
                                        << "never use";
        // The entry gets a length but no offset and no flags, so it describes neither a file nor a
        // usable free stretch.
        QTest::newRow("neither file nor free") << with([](QByteArray& a) { editBlocks(a, [](auto& w) { w[9] = 5; }); })
                                               << "neither";
        // hero is the first file, so its sector table starts at 65640. Its 1288 bytes make one
        // sector and two offsets, so the first must be 8, not 12.
        QTest::newRow("sector table start") << with([](QByteArray& a) { setWordAt(a, 65640, 12); }) << "sector table";
        // The one sector would run from 8 to 4108, which is 4100 bytes for a sector that holds
        // 1288.
        QTest::newRow("sector longer than its bytes")
            << with([](QByteArray& a) { setWordAt(a, 65640 + 4, 4096 + 12); }) << "sector table";
        // Sends hero's hash entry to block 7, while the two files occupy only blocks 0 and 1.
        QTest::newRow("name of an empty block")
            << with([](QByteArray& a) { editHashes(a, [](auto& w) { w[4 * 0x3D3 + 3] = 7; }); }) << "holds no file";
        // Gives game's hash entry the block number of hero, so two names claim the same file.
        QTest::newRow("two names, one block")
            << with([](QByteArray& a) { editHashes(a, [](auto& w) { w[4 * 0x0AA + 3] = w[4 * 0x3D3 + 3]; }); })
            << "another name";
    }
    void refusals()
    {
        QFETCH(QByteArray, archive);
        QFETCH(QString, says);
        const auto r = SaveArchive::read(archive);
        QVERIFY(std::holds_alternative<QString>(r));
        const QString why = std::get<QString>(r);
        // The reason must contain the expected words and stay on a single line.
        QVERIFY2(why.contains(says) && !why.contains(QLatin1Char('\n')), qPrintable(why));
    }

    // The read-back catches a written archive that lost or changed a file.
    void rewriteCheckSeesDamage()
    {
        const SaveArchive before = readOrFail(gameLayoutArchive({{"hero", pattern(1288, 'h')}, {"perml00", pattern(500, 'p')}}));
        const std::vector<InnerFile> change{{"hero", pattern(1288, 'H')}};
        QByteArray after = rewritten(before, change);
        QVERIFY(!checkRewrite(before, after, change));
        QByteArray otherBytes = after;
        // Flips one bit in the stored bytes of perml00. Its offset can be taken from the archive
        // before the write, because an untouched file does not move.
        otherBytes[qsizetype(before.blocks()[1].offset) + 30] ^= 1;
        QVERIFY(checkRewrite(before, otherBytes, change)->contains("did not touch"));
        // Here the archive is intact and the claim is wrong: it holds the 'H' content while the
        // check is told to expect 'X'.
        const std::vector<InnerFile> claimed{{"hero", pattern(1288, 'X')}};
        QVERIFY(checkRewrite(before, after, claimed)->contains("does not read back"));
        // A packed sector of the file written, damaged after its sector table.
        const SaveArchive written = readOrFail(after);
        const BlockEntry& hero = written.blocks()[*written.blockOf("hero")];
        // Stored raw, the file would take 1288 bytes plus 8 for its sector table, so a smaller
        // size proves that the sector is packed.
        QVERIFY(hero.storedSize < 1288);
        QByteArray packedDamage = after;
        // Skips the 8 bytes of the sector table and goes 20 bytes into the packed data, so the
        // table stays valid and only the content can give the damage away.
        packedDamage[qsizetype(hero.offset) + 8 + 20] ^= 0x10;
        QVERIFY(checkRewrite(before, packedDamage, change)->contains("does not read back"));
    }
};

// Runs without a GUI application object, so no display is needed.
QTEST_GUILESS_MAIN(TestSaveArchive)
#include "tst_savearchive.moc"
