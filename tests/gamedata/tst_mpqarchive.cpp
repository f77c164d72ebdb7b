// The StormLib wrapper on archives written here, stored as the game's are.

#include "gamedata/MpqArchive.h"
#include "gamedata/MpqArchiveWriter.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace vandrel::gamedata;

namespace {

// Gives the same bytes on each call, but no plain 256-byte cycle: byte 0 is 0, while byte 256 is
// 1792 + 19, which masks to 19. Data shifted or swapped by a sector therefore compares unequal.
MpqBytes pattern(std::size_t size)
{
    MpqBytes bytes(size);
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<std::uint8_t>((i * 7 + i / 13) & 0xFF);
    return bytes;
}

std::filesystem::path inDir(const QTemporaryDir& dir, const char* name)
{
    return std::filesystem::path(dir.path().toStdString()) / name;
}

// For tests that need a working archive: a failure ends the whole program with the archive's
// message. The caller owns the result, which is moved out of the variant because a unique_ptr
// cannot be copied.
std::unique_ptr<MpqArchive> openOk(const std::filesystem::path& path)
{
    auto opened = MpqArchive::open(path);
    if (auto* error = std::get_if<MpqError>(&opened))
        qFatal("%s", error->message.c_str());
    return std::move(std::get<std::unique_ptr<MpqArchive>>(opened));
}

} // namespace

// Archives are written with writeMpqArchive and read back through MpqArchive, so most tests
// exercise the pair together. Both report failure by value: the writer through an optional, the
// reader through a variant holding an MpqError.
class TestMpqArchive : public QObject {
    Q_OBJECT

private slots:
    void readsBackWhatWasStored_data()
    {
        QTest::addColumn<unsigned>("storage");
        QTest::addColumn<QString>("lookup");
        // Bigger than one 4 KiB sector, so the sector table and the key
        // adjustment of a fix-key file both matter.
        QTest::newRow("imploded, encrypted, fix key; other case") << unsigned(MpqLikeTheGame) << "data\\inv\\OBJCURS.cel";
        QTest::newRow("imploded, encrypted, fix key; slashes") << unsigned(MpqLikeTheGame) << "Data/Inv/Objcurs.CEL";
        QTest::newRow("compressed and encrypted") << unsigned(MpqCompressed | MpqEncrypted) << "Data\\Inv\\Objcurs.CEL";
        // Without compression or encryption, this row tests the name lookup and plain copying
        // alone.
        QTest::newRow("stored plain") << unsigned(MpqStored) << "DATA/INV/objcurs.cel";
    }
    void readsBackWhatWasStored()
    {
        QFETCH(unsigned, storage);
        QFETCH(QString, lookup);
        QTemporaryDir dir;
        const auto path = inDir(dir, "DIABDAT.MPQ");
        // 10000 bytes make two full sectors of 4096 and a last one of 1808, so a partly filled
        // sector is read as well.
        const MpqBytes data = pattern(10000);
        QCOMPARE(writeMpqArchive(path, {{"Data\\Inv\\Objcurs.CEL", data, storage}, {"Empty.bin", {}, storage}}),
                 std::nullopt);

        const auto archive = openOk(path);
        QVERIFY(archive->hasFile(lookup.toStdString()));
        const auto read = archive->read(lookup.toStdString());
        QVERIFY(std::holds_alternative<MpqBytes>(read));
        QVERIFY(std::get<MpqBytes>(read) == data);
        // A stored file of no bytes is a successful read with an empty result, not an error.
        QVERIFY(std::get<MpqBytes>(archive->read("empty.bin")).empty());
    }

    void refusesWhatItCannotRead()
    {
        QTemporaryDir dir;
        const auto path = inDir(dir, "game.mpq");
        QCOMPARE(writeMpqArchive(path, {{"Levels\\TownData\\Town.pal", pattern(768)}}), std::nullopt);
        const auto archive = openOk(path);

        // Returns nothing when the read succeeds and otherwise the reason, so one QCOMPARE serves
        // both outcomes.
        const auto failureOf = [&](std::string_view name, std::size_t cap) {
            const auto read = archive->read(name, cap);
            const auto* error = std::get_if<MpqError>(&read);
            if (!error)
                return std::optional<MpqFailure>();
            // Every message names the archive.
            if (error->message.find(path.string()) == std::string::npos)
                qFatal("message without the archive: %s", error->message.c_str());
            return std::optional(error->failure);
        };
        QCOMPARE(failureOf("Levels\\TownData\\Town.pal", 768), std::nullopt);
        // The cap is inclusive: 768 bytes pass at 768 and fail at 767. A file over it is refused
        // whole, not cut short.
        QCOMPARE(failureOf("Levels\\TownData\\Town.pal", 767), MpqFailure::TooLarge);
        QCOMPARE(failureOf("Levels\\TownData\\L1.pal", 1 << 20), MpqFailure::NoSuchFile);
        QCOMPARE(failureOf("", 1 << 20), MpqFailure::NoSuchFile);
        // The length is given because a plain C string would end at the null and ask for "Levels".
        // Like the empty and the 400-character name, it counts as a file that is not there.
        QCOMPARE(failureOf(std::string_view("Levels\0x", 8), 1 << 20), MpqFailure::NoSuchFile);
        QCOMPARE(failureOf(std::string(400, 'a'), 1 << 20), MpqFailure::NoSuchFile);
        QVERIFY(!archive->hasFile("Levels\\TownData\\L1.pal"));
    }

    void refusesArchivesItCannotOpen()
    {
        QTemporaryDir dir;
        const auto notMpq = inDir(dir, "DIABDAT.MPQ");
        {
            // The name is right and only the contents are wrong. The file is closed before
            // anything opens it, so the buffered bytes have reached the disk.
            std::FILE* file = std::fopen(notMpq.c_str(), "wb");
            const MpqBytes junk = pattern(5000);
            std::fwrite(junk.data(), 1, junk.size(), file);
            std::fclose(file);
        }
        const auto failureOf = [](const std::filesystem::path& path) {
            auto opened = MpqArchive::open(path);
            // The pointer looks into opened, so the failure is returned by value before opened
            // goes away.
            const auto* error = std::get_if<MpqError>(&opened);
            if (!error)
                qFatal("opened %s", path.c_str());
            if (error->message.find(path.string()) == std::string::npos)
                qFatal("message without the archive: %s", error->message.c_str());
            return error->failure;
        };
        QCOMPARE(failureOf(inDir(dir, "missing.mpq")), MpqFailure::NoSuchArchive);
        QCOMPARE(failureOf(notMpq), MpqFailure::NotAnArchive);
        // The path leads to the folder itself: it exists, so the answer is not the one for a
        // missing archive.
        QCOMPARE(failureOf(inDir(dir, ".")), MpqFailure::NotAnArchive);
        // Writing never touches an existing file.
        QVERIFY(writeMpqArchive(notMpq, {}).has_value());
        QCOMPARE(std::filesystem::file_size(notMpq), 5000u);
    }

    // Headers whose claims StormLib would allocate for (gigabytes from a few
    // bytes), or that it would go looking for past the start of the file.
    void refusesHeadersItShouldNotBelieve_data()
    {
        QTest::addColumn<int>("offset");
        QTest::addColumn<quint32>("value");
        QTest::addColumn<bool>("prependSector");
        // The control row: an untouched archive must open, which shows that the other rows fail
        // because of their change. An offset of -1 means no field is overwritten.
        QTest::newRow("unchanged") << -1 << 0u << false;
        QTest::newRow("header not at the start") << -1 << 0u << true;
        QTest::newRow("format version 1") << 12 << 1u << false;
        // At 16 bytes an entry, 0x20000000 entries would need 8 GiB.
        QTest::newRow("half a billion hash entries") << 24 << 0x20000000u << false;
        // 0x10000 entries of 16 bytes claim 1 MiB, far more than an archive of one 3000-byte file
        // holds.
        QTest::newRow("block table larger than the file") << 28 << 0x10000u << false;
    }
    void refusesHeadersItShouldNotBelieve()
    {
        QFETCH(int, offset);
        QFETCH(quint32, value);
        QFETCH(bool, prependSector);
        QTemporaryDir dir;
        const auto path = inDir(dir, "hero.sv");
        QVERIFY(!writeMpqArchive(path, {{"hero", pattern(3000), MpqLikeTheGame}}));
        QFile file(QString::fromStdString(path.string()));
        QVERIFY(file.open(QIODevice::ReadWrite));
        QByteArray bytes = file.readAll();
        if (offset >= 0) {
            // The format version is 16 bits; the next 16 bits are left alone.
            const int width = offset == 12 ? 2 : 4;
            // Header fields are little-endian, so the lowest byte goes first: 0x20000000 is
            // written as 00 00 00 20.
            for (int i = 0; i < width; ++i)
                bytes[offset + i] = char((value >> (8 * i)) & 0xFF);
        }
        // MPQ headers may start at multiples of 512 bytes, so a reader that searches would still
        // find this one.
        if (prependSector)
            bytes.prepend(QByteArray(512, '\0'));
        // Reading left the position at the end, so the file is emptied and rewound before the
        // write. It is then closed, so that open sees the full contents.
        QVERIFY(file.resize(0) && file.seek(0) && file.write(bytes) == bytes.size());
        file.close();

        auto opened = MpqArchive::open(path);
        const bool unchanged = offset < 0 && !prependSector;
        QCOMPARE(std::holds_alternative<std::unique_ptr<MpqArchive>>(opened), unchanged);
        // Only the changed rows get here, since std::get would throw on an archive that opened.
        if (!unchanged)
            QCOMPARE(std::get<MpqError>(opened).failure, MpqFailure::NotAnArchive);
    }
};

QTEST_GUILESS_MAIN(TestMpqArchive)
#include "tst_mpqarchive.moc"
