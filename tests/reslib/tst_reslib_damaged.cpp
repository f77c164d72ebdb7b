// Resource libraries come from strangers.  Damaged copies of the test
// libraries must give the fallback results (or, where the damage missed
// what a lookup reads, the intact result): no crash, hang or huge
// allocation, whatever the bytes say.  The sweeps over every byte read
// from memory; damage that only CResDll reports goes through files.

#include "reslib/CResDll.h"
#include "reslib/ResourceLibrary.h"

#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

using vandrel::CResDll;
using vandrel::Picture;
using vandrel::ResourceLibrary;

namespace {

QString fixture(const char* name) { return QStringLiteral(VANDREL_RESLIB_FIXTURES "/") + QLatin1String(name); }

// Gives an empty array when the file cannot be opened; intactLibrariesReadFully would fail if that
// happened to a library.
QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Returns false for a short write as well, so the caller's own QVERIFY can stop the test. Truncate
// matters because one path is rewritten with contents of different lengths.
bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

// Reads little-endian, as PE files store numbers: 10 20 30 40 gives 0x40302010. char may be
// signed, so each byte first becomes unsigned, or 0x80 would spread ones over the higher bits. The
// top byte is widened to 32 bits before it is shifted. There is no range check: `at` and the three
// bytes after it must lie within the array.
std::uint32_t u32(const QByteArray& b, qsizetype at)
{
    return static_cast<std::uint8_t>(b[at]) | static_cast<std::uint8_t>(b[at + 1]) << 8
        | static_cast<std::uint8_t>(b[at + 2]) << 16 | static_cast<std::uint32_t>(static_cast<std::uint8_t>(b[at + 3])) << 24;
}
std::uint16_t u16(const QByteArray& b, qsizetype at)
{
    return static_cast<std::uint16_t>(static_cast<std::uint8_t>(b[at]) | static_cast<std::uint8_t>(b[at + 1]) << 8);
}
// Writes the lowest byte first, the reverse of u32. Writing to a QByteArray that shares its data
// makes a copy first, so damaging a copy leaves the intact `pe` as it was.
void setU32(QByteArray& b, qsizetype at, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[at + i] = static_cast<char>(v >> (8 * i));
}
void setU16(QByteArray& b, qsizetype at, std::uint16_t v)
{
    b[at] = static_cast<char>(v);
    b[at + 1] = static_cast<char>(v >> 8);
}

// Where the headers and the resource section of an intact library are.
struct Layout {
    // File offset of the COFF header, just behind the four signature bytes.
    qsizetype coff = 0;
    qsizetype optional = 0;
    qsizetype resourceDirectoryEntry = 0; // the data directory's RVA field
    // File offset of the 40-byte header of the section that holds the resources.
    qsizetype resourceSectionHeader = 0;
    qsizetype resources = 0; // file offset of the root directory
    std::uint32_t resourceRva = 0;
    // Bytes from the root directory to the end of the section's data in the file; 0 if no section
    // holds the resources.
    qsizetype resourceSize = 0;
};

// For intact libraries only, since offsets are followed without checks. Tests must take the layout
// before they damage the bytes.
Layout layoutOf(const QByteArray& pe)
{
    Layout l;
    // The field at 0x3C holds the file offset of the PE signature, which is 4 bytes long; the COFF
    // header after it takes 20.
    l.coff = u32(pe, 0x3C) + 4;
    l.optional = l.coff + 20;
    const bool plus = u16(pe, l.optional) == 0x20B;
    // The data directories start 96 bytes into a PE32 optional header and 112 into a PE32+ one.
    // Each takes 8 bytes and the resources are number 2, so the field is at 112 or 128.
    l.resourceDirectoryEntry = l.optional + (plus ? 112 : 96) + 2 * 8;
    l.resourceRva = u32(pe, l.resourceDirectoryEntry);
    // The section table follows the optional header, whose size is stored at offset 16 of the COFF
    // header; the number of sections is at offset 2.
    const qsizetype sections = l.optional + u16(pe, l.coff + 16);
    for (int i = 0; i < u16(pe, l.coff + 2); ++i) {
        const qsizetype header = sections + 40 * i;
        const std::uint32_t va = u32(pe, header + 12);
        // In a section header, offset 12 is the address in memory, 16 the size in the file and 20
        // the place in the file.
        if (l.resourceRva >= va && l.resourceRva < va + u32(pe, header + 16)) {
            l.resourceSectionHeader = header;
            // Turns an RVA into a file offset: in a section at RVA 0x5000 stored at 0x1200, RVA
            // 0x5010 lies at 0x1210.
            l.resources = u32(pe, header + 20) + (l.resourceRva - va);
            l.resourceSize = u32(pe, header + 16) - (l.resourceRva - va);
        }
    }
    return l;
}

// File offsets of every directory entry's target field, with the offset of
// the directory holding it, found by walking the intact tree.
struct EntryField {
    // An entry is 8 bytes, a name or identifier and then a target; this is the offset of the
    // second half.
    qsizetype at;
    // Counted from the root directory, as the targets themselves are, so it can be written back as
    // a target.
    std::uint32_t ownDirectory;
    bool toSubdirectory;
};

// Walks the tree depth first, starting from the root at directory 0 and level 1. Levels 1 to 3 are
// type, name and language.
void collectEntries(const QByteArray& pe, const Layout& l, std::uint32_t directory, int level, QList<EntryField>& out)
{
    const qsizetype base = l.resources + directory;
    // A directory has a 16-byte header that ends with two counts, named entries and then numbered
    // ones. The entries of both kinds follow as one list.
    const int count = u16(pe, base + 12) + u16(pe, base + 14);
    for (int i = 0; i < count; ++i) {
        const qsizetype entry = base + 16 + 8 * i;
        const std::uint32_t target = u32(pe, entry + 4);
        // The top bit says that the target is another directory; the other 31 bits are its offset
        // from the root.
        const bool sub = (target & 0x80000000u) != 0;
        out.append({entry + 4, directory, sub});
        // Entries of the third level lead to data, so the walk goes no deeper.
        if (sub && level < 3)
            collectEntries(pe, l, target & 0x7FFFFFFFu, level + 1, out);
    }
}

// The data entry (offset field, size field follows) whose data is `content`.
qsizetype dataEntryHolding(const QByteArray& pe, const Layout& l, const QByteArray& content)
{
    // Tries each multiple of 4 in the section instead of walking the tree. Both size and content
    // must match, so a chance pair of numbers is not mistaken for an entry. The first match wins.
    for (qsizetype at = l.resources; at + 16 <= l.resources + l.resourceSize; at += 4) {
        const std::uint32_t rva = u32(pe, at);
        // The RVA is compared with the section's start before the subtraction, which would
        // otherwise wrap around. mid() shortens a range that runs past the end, and the comparison
        // then fails.
        if (u32(pe, at + 4) == static_cast<std::uint32_t>(content.size()) && rva >= l.resourceRva
            && pe.mid(l.resources + (rva - l.resourceRva), content.size()) == content)
            return at;
    }
    return -1;
}

// What every lookup gives for one library.
struct Results {
    // An empty array stands both for an empty resource and for a failed lookup, while strings and
    // pictures say "nothing" with nullopt.
    QList<QByteArray> data;
    QList<std::optional<QString>> strings;
    QList<std::optional<Picture>> pictures;
};

Results readEverything(const std::optional<ResourceLibrary>& library)
{
    Results r;
    // A library that does not open gives the fallback for all 4 data, 3 string and 7 picture
    // lookups. The lists keep their lengths, so firstDifference can compare them by position.
    if (!library)
        return {{{}, {}, {}, {}}, {{}, {}, {}}, {{}, {}, {}, {}, {}, {}, {}}};
    for (const auto& [index, type] : {std::pair{1, "CUSTOM"}, {2, "CUSTOM"}, {3, "CUSTOM"}, {1, "WAVE"}})
        r.data << library->data(index, QLatin1String(type)).bytes;
    // Strings 1 and 3 share a block and 17 is in the next one, so damage to one block need not
    // affect the other.
    for (int index : {1, 3, 17})
        r.strings << library->string(index);
    // The order fixes the positions: pictures[0] is bitmap 10, which truncatedAnywhere relies on.
    // Bitmap 13 and icon 21 give no picture even in an intact library.
    for (const auto& [index, kind] : {std::pair{10, 0}, {11, 0}, {12, 0}, {13, 0}, {20, 1}, {21, 1}, {30, 2}})
        r.pictures << library->picture(index, kind).picture;
    return r;
}

// Parses the bytes in memory, which keeps the sweeps over thousands of damaged copies free of disk
// access.
Results readEverything(const QByteArray& bytes) { return readEverything(ResourceLibrary::fromBytes(bytes)); }

// Each result is either the fallback or what the intact library gives.
QString firstDifference(const Results& got, const Results& intact)
{
    // Both sides must come from readEverything, since the intact lists are indexed by the damaged
    // ones' positions. Empty data counts as the fallback and is not compared.
    for (qsizetype i = 0; i < got.data.size(); ++i)
        if (!got.data[i].isEmpty() && got.data[i] != intact.data[i])
            return QStringLiteral("data %1").arg(i);
    for (qsizetype i = 0; i < got.strings.size(); ++i)
        if (got.strings[i] && got.strings[i] != intact.strings[i])
            return QStringLiteral("string %1: %2").arg(i).arg(*got.strings[i]);
    for (qsizetype i = 0; i < got.pictures.size(); ++i)
        if (got.pictures[i] && got.pictures[i] != intact.pictures[i])
            return QStringLiteral("picture %1").arg(i);
    // An empty text means no difference.
    return {};
}

// Whatever a damaged library gives, a picture is a whole picture.
bool wellFormed(const Results& got)
{
    // Used where damage may change the pixels themselves, so a comparison with the intact picture
    // would prove nothing. The product is formed in size_t because two large int sides could
    // overflow: 65536 * 65536 does not fit in 32 bits.
    for (const auto& p : got.pictures)
        if (p && (p->isNull() || p->argb.size() != std::size_t(p->width) * std::size_t(p->height)))
            return false;
    return true;
}

} // namespace

// The temporary folder lives as long as the test object and is shared by its tests. They write
// their damaged libraries to the same path one after another.
class TestDamagedLibrary : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

    QString damagedPath() const { return m_dir.filePath(QStringLiteral("damaged.dll")); }

    void bothLibraries()
    {
        QTest::addColumn<QString>("library");
        QTest::newRow("PE32") << fixture("fixture32.dll");
        QTest::newRow("PE32+") << fixture("fixture64.dll");
    }

private slots:
    void intactLibrariesReadFully_data() { bothLibraries(); }
    void intactLibrariesReadFully()
    {
        // The comparisons below mean something only if the intact results are real.
        QFETCH(QString, library);
        const Results intact = readEverything(readFile(library));
        QCOMPARE(intact.data.count(QByteArray()), 1);            // resource 2 is empty
        QCOMPARE(intact.strings.count(std::nullopt), 0);
        QCOMPARE(intact.pictures.count(std::nullopt), 2);        // 13 and 21 are invalid
    }

    void truncatedAnywhere_data() { bothLibraries(); }
    void truncatedAnywhere()
    {
        QFETCH(QString, library);
        const QByteArray pe = readFile(library);
        const Results intact = readEverything(pe);
        for (qsizetype cut = 0; cut < pe.size(); ++cut) {
            const QString difference = firstDifference(readEverything(pe.left(cut)), intact);
            // The message names the cut, so a failing length can be tried again by itself.
            QVERIFY2(difference.isEmpty(), qPrintable(QStringLiteral("cut at %1: %2").arg(cut).arg(difference)));
        }
        // The same through a file, at a few places.
        for (qsizetype cut : {qsizetype{0}, qsizetype{2}, qsizetype{64}, qsizetype{400}, pe.size() / 2, pe.size() - 1}) {
            // The cuts leave an empty file, the two letters "MZ", the bare DOS header, 400 bytes,
            // half the file, and everything but the last byte.
            QVERIFY(writeFile(damagedPath(), pe.left(cut)));
            CResDll dll;
            dll.setDllName(damagedPath());
            const QString data = dll.LoadDllData(1);
            // 48 means the library did not load, 326 that the resource was not found, 31037 that
            // it was found but could not be read.
            const QList<int> fallbacks{48, 326, 31037};
            // lastError is looked at when the data is not intact, and it must be read here because
            // LoadDllBitmap below replaces it.
            QVERIFY(data == QLatin1String("ABC") || fallbacks.contains(dll.lastError().number));
            const auto bitmap = dll.LoadDllBitmap(10);
            QVERIFY(!bitmap || bitmap == intact.pictures[0]);
        }
    }

    void everyResourceByteCorrupted_data() { bothLibraries(); }
    void everyResourceByteCorrupted()
    {
        QFETCH(QString, library);
        const QByteArray pe = readFile(library);
        const Layout l = layoutOf(pe);
        // With a size of 0 the loop below would run no round at all and the test would pass
        // without testing anything.
        QVERIFY(l.resourceSize > 0);
        QByteArray damaged = pe;
        for (qsizetype at = l.resources; at < l.resources + l.resourceSize; ++at) {
            // The smallest and largest values and those around the top bit. In the highest byte of
            // a target, that bit decides between data and a subdirectory.
            for (char value : {'\x00', '\x01', '\x7F', '\x80', '\xFF'}) {
                damaged[at] = value;
                QVERIFY(wellFormed(readEverything(damaged)));
            }
            // Restores the byte, so there is one damaged byte at a time and the copy need not be
            // made anew for every position.
            damaged[at] = pe[at];
        }
    }

    void manyBytesCorruptedAtOnce_data() { bothLibraries(); }
    void manyBytesCorruptedAtOnce()
    {
        // Anywhere in the file, from a fixed seed so a failure can be replayed.
        QFETCH(QString, library);
        const QByteArray pe = readFile(library);
        QRandomGenerator random(0x56414E44);
        for (int round = 0; round < 5000; ++round) {
            QByteArray damaged = pe;
            // bounded(16) gives 0 to 15, so 1 to 16 bytes are hit; the same place may be drawn
            // twice.
            const int count = 1 + random.bounded(16);
            for (int i = 0; i < count; ++i)
                damaged[random.bounded(static_cast<int>(damaged.size()))] = static_cast<char>(random.bounded(256));
            // The message gives the round. The generator runs on from round to round, so replaying
            // one means drawing the numbers of those before it as well.
            QVERIFY2(wellFormed(readEverything(damaged)), qPrintable(QString::number(round)));
        }
    }

    void directoriesPointingAtThemselves_data() { bothLibraries(); }
    void directoriesPointingAtThemselves()
    {
        QFETCH(QString, library);
        const QByteArray pe = readFile(library);
        const Results intact = readEverything(pe);
        const Layout l = layoutOf(pe);
        QList<EntryField> entries;
        collectEntries(pe, l, 0, 1, entries);
        // Makes sure that the walk found a real tree, since an empty list would let the loop pass
        // without a check.
        QVERIFY(entries.size() > 20);
        for (const EntryField& entry : entries) {
            // At its own directory, and at the root.
            for (std::uint32_t target : {0x80000000u | entry.ownDirectory, 0x80000000u}) {
                QByteArray damaged = pe;
                // The top bit is set in both targets, so an entry that led to data now leads back
                // into the tree too: one to the directory that holds it, the other to the root at
                // offset 0.
                setU32(damaged, entry.at, target);
                QElapsedTimer timer;
                timer.start();
                const QString difference = firstDifference(readEverything(damaged), intact);
                QVERIFY2(difference.isEmpty(), qPrintable(difference));
                // Catches a search that does end, but only after going round the loop far too
                // often.
                QVERIFY(timer.elapsed() < 2000);
            }
        }
    }

    void absurdCountsAndSizes_data() { bothLibraries(); }
    void absurdCountsAndSizes()
    {
        QFETCH(QString, library);
        const QByteArray pe = readFile(library);
        const Layout l = layoutOf(pe);
        const qsizetype abc = dataEntryHolding(pe, l, "ABC");
        // dataEntryHolding gives -1 when nothing matches, and the writes below would then land at
        // a wrong offset.
        QVERIFY(abc > 0);
        CResDll dll;
        QTemporaryDir out;

        // A data entry whose size or place lies outside the file: found, but
        // it cannot be read.
        for (auto [field, value] : {std::pair{abc + 4, 0xFFFFFFFFu}, {abc + 4, 0x7FFFFFFFu}, {abc, 0xFFFFFFF0u}, {abc, 0u}}) {
            // Starts from the intact bytes each time, so a single field is wrong. The size is set
            // to the largest unsigned and the largest signed value, the address to one near the
            // top of the 32-bit range and to 0.
            QByteArray damaged = pe;
            setU32(damaged, field, value);
            QVERIFY(writeFile(damagedPath(), damaged));
            // The same object and path serve all four cases, so this depends on each assignment
            // reading the file again.
            dll.setDllName(damagedPath());
            QCOMPARE(dll.LoadDllData(1), QString());
            // The directory entry is intact, so the resource counts as found but unreadable.
            // SaveDllData below reports the same damage as 326 and must not create the file.
            QCOMPARE(dll.lastError().number, 31037);
            QCOMPARE(dll.lastError().text, QStringLiteral("Error loading from file"));
            QCOMPARE(dll.SaveDllData(1, out.filePath(QStringLiteral("x"))), 326);
            QVERIFY(!QFile::exists(out.filePath(QStringLiteral("x"))));
            QCOMPARE(dll.LoadDllData(3), QStringLiteral("\u20AC\u0081\u00FF")); // its neighbour is untouched
        }

        // A bitmap said to be 4 GiB long is there but is no picture.
        const QByteArray bitmap = readFile(fixture("bitmap8.bmp")).mid(14);
        // A bitmap resource lacks the 14-byte file header of a .bmp file, so the file without
        // those bytes is the content to look for.
        const qsizetype bitmapEntry = dataEntryHolding(pe, l, bitmap);
        QVERIFY(bitmapEntry > 0);
        QByteArray damaged = pe;
        setU32(damaged, bitmapEntry + 4, 0xFFFFFFFFu);
        QVERIFY(writeFile(damagedPath(), damaged));
        dll.setDllName(damagedPath());
        QVERIFY(!dll.LoadDllBitmap(10));
        // For a picture, unreadable data is 481, where LoadDllData would report 31037.
        QCOMPARE(dll.lastError().number, 481);

        // Entry counts far beyond the directory.
        for (qsizetype field : {l.resources + 12, l.resources + 14}) {
            // These are the root directory's two counts, named entries and numbered ones. With
            // either at 65535, none of the seven pictures may be found, not even those that are
            // intact.
            damaged = pe;
            setU16(damaged, field, 0xFFFF);
            QCOMPARE(readEverything(damaged).pictures.count(std::nullopt), 7);
        }
    }

    void damagedHeaders_data()
    {
        QTest::addColumn<QString>("library");
        QTest::addColumn<QString>("field");
        // "loads" tells damage that makes the file no library at all from damage that merely puts
        // its resources out of reach.
        QTest::addColumn<bool>("loads");
        for (const char* library : {"fixture32.dll", "fixture64.dll"})
            for (auto [field, loads] : {std::pair{"no MZ", false}, {"new header beyond the file", false},
                                        {"no PE signature", false}, {"65535 sections", false},
                                        {"no optional header", false}, {"unknown magic", false},
                                        {"two data directories", true}, {"no resource directory", true},
                                        {"resource section larger than the file", true},
                                        {"resource section at the end of the file", true}})
                QTest::addRow("%s %s", library, field) << fixture(library) << QString::fromLatin1(field) << loads;
    }
    void damagedHeaders()
    {
        QFETCH(QString, library);
        QFETCH(QString, field);
        QFETCH(bool, loads);
        QByteArray pe = readFile(library);
        // The intact results and the layout are taken before the damage, because layoutOf would
        // follow the broken offsets.
        const Results intact = readEverything(pe);
        const Layout l = layoutOf(pe);
        // The offsets follow from the layout: the signature is 4 bytes before the COFF header, and
        // the number of data directories 20 bytes before the resource entry. With that number set
        // to 2, directories 0 and 1 exist and the resource entry, number 2, no longer counts.
        if (field == QLatin1String("no MZ"))
            pe[0] = 'X';
        else if (field == QLatin1String("new header beyond the file"))
            setU32(pe, 0x3C, 0xFFFFFFF0u);
        else if (field == QLatin1String("no PE signature"))
            pe[l.coff - 4] = 'X';
        else if (field == QLatin1String("65535 sections"))
            setU16(pe, l.coff + 2, 0xFFFF);
        else if (field == QLatin1String("no optional header"))
            setU16(pe, l.coff + 16, 0);
        else if (field == QLatin1String("unknown magic"))
            setU16(pe, l.optional, 0x1234);
        else if (field == QLatin1String("two data directories"))
            setU32(pe, l.resourceDirectoryEntry - 20, 2);
        else if (field == QLatin1String("no resource directory"))
            setU32(pe, l.resourceDirectoryEntry, 0);
        else if (field == QLatin1String("resource section larger than the file"))
            setU32(pe, l.resourceSectionHeader + 16, 0xFFFFFFFFu);
        else if (field == QLatin1String("resource section at the end of the file"))
            setU32(pe, l.resourceSectionHeader + 20, static_cast<std::uint32_t>(pe.size()));

        QVERIFY(writeFile(damagedPath(), pe));
        CResDll dll;
        dll.setDllName(damagedPath());
        QCOMPARE(dll.hModule() != 0, loads);
        // Damaged resources alone are no load error: the library loads with 0, and it is the
        // lookups that then fail.
        QCOMPARE(dll.lastError().number, loads ? 0 : 48);
        // The same bytes are also read from memory, where each lookup must give the fallback or
        // the intact result.
        const QString difference = firstDifference(readEverything(pe), intact);
        QVERIFY2(difference.isEmpty(), qPrintable(difference));
    }

    void filesThatAreNoLibraries()
    {
        // Too large to be one: refused before it is read.
        const QString huge = m_dir.filePath(QStringLiteral("huge.dll"));
        {
            QFile file(huge);
            QVERIFY(file.open(QIODevice::WriteOnly));
            // Begins with a real library, so its size is the one thing that can get it refused.
            file.write(readFile(fixture("fixture64.dll")));
            // One byte over 64 MiB. The inner block closes the file, so its final size is in place
            // before it is loaded.
            QVERIFY(file.resize(64 * 1024 * 1024 + 1));
        }
        // A pipe nobody writes to would block a reader for ever.
        const QString fifo = m_dir.filePath(QStringLiteral("fifo.dll"));
        // Mode 0600 lets this user open the pipe, so a refusal cannot come from missing
        // permissions.
        QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);

        // /dev/zero never ends, so reading it to its end would not return.
        for (const QString& path : {huge, fifo, QStringLiteral("/dev/zero")}) {
            CResDll dll;
            dll.setDllName(path);
            QCOMPARE(dll.hModule(), 0);
            QCOMPARE(dll.lastError().number, 48);
        }
    }
};

// As no display is needed, the test can run on a machine without one.
QTEST_GUILESS_MAIN(TestDamagedLibrary)
#include "tst_reslib_damaged.moc"
