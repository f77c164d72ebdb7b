// Companion files and targets a user cannot trust: huge reference data, an
// empty picture library, a file system with no room.  Each is either used
// as far as it goes or refused with a message, and the editor goes on with
// the item it had.

#include "app/Startup.h"
#include "cli/FieldsText.h"
#include "itemfile/Reader.h"
#include "itemfile/Writer.h"
#include "reslib/CResDll.h"
#include "support/FullDisk.h"
#include "support/RecordBuilder.h"
#include "support/StartedEditor.h"

#include <QDir>
#include <QTest>

#include <unistd.h>

using namespace vandrel;
using vandrel::test::FullDisk;
using vandrel::test::RecordBuilder;
using vandrel::test::StartedEditor;

namespace {

const QByteArray TenMegabytes(10 * 1024 * 1024, 'x');

QByteArray manyLines(const char* name, int count)
{
    QByteArray out;
    for (int k = 0; k < count; ++k)
        out += QByteArray::number(k) + " - " + name + "\r\n";
    return out;
}

// The mini reference file with `extra` right after the header line.
QByteArray withLines(const QByteArray& header, const QByteArray& extra)
{
    QByteArray file = vandrel::test::miniReferenceFile();
    file.replace(header + "\r\n", header + "\r\n" + extra);
    return file;
}

// Item type 1, graphic 200, 17 damage: an item every check lets through.
QByteArray sampleItem() { return RecordBuilder().byte(8, 1).byte(192, 200).int32(204, 17).itm(); }

} // namespace

class TestBadData : public QObject {
    Q_OBJECT

private slots:
    // A data file far larger than ours is still a data file: every line is an
    // entry, the 16-bit last index stops at its limit, and items read and
    // save as before.
    void oversizedReferenceData_data()
    {
        QByteArray hugeType = vandrel::test::miniReferenceFile();
        hugeType.replace("1 - type 1\r\n", "1 - " + TenMegabytes + "\r\n");
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<int>("graphics");
        QTest::addColumn<int>("lastGraphic");
        QTest::addColumn<QString>("subListEnd"); // the last cell of sub-list 2
        QTest::newRow("100,000 graphic lines")
            << withLines("[ItemGraphicList]", manyLines("graphic", 100000)) << 100228 << 32767 << "";
        QTest::newRow("100,000 lines in one sub-list")
            << withLines("[2]", manyLines("name", 100000)) << 228 << 227 << "255 - name";
        QTest::newRow("10 MB item type") << hugeType << 228 << 227 << "";
        QTest::newRow("10 MB at the end without a line end")
            << vandrel::test::miniReferenceFile() + "[Warning!]\r\n" + TenMegabytes << 228 << 227 << "";
    }
    void oversizedReferenceData()
    {
        QFETCH(QByteArray, file);
        QFETCH(int, graphics);
        QFETCH(int, lastGraphic);
        QFETCH(QString, subListEnd);
        StartedEditor ed(file);
        QCOMPARE(ed.result, app::StartResult::Shown);
        QCOMPARE(ed.prompts.texts(), QStringList());
        QCOMPARE(ed->f.Graphic.count(), graphics);
        QCOMPARE(ed->s.LastGraphic, lastGraphic);
        QCOMPARE(ed->f.ItemTypeList.count(), 16);
        QCOMPARE(ed->s.NameTypeSub.at(2, 255), subListEnd);
        QCOMPARE(ed->s.NameTypeSub.at(38, 0), QStringLiteral("King's"));

        itemfile::Load_ItemFile(*ed, ed.writeFile(QStringLiteral("a.itm"), sampleItem()));
        QVERIFY(ed->f.Reload.enabled());
        QCOMPARE(ed->f.Graphic.index(), 200);
        QCOMPARE(ed->f.ItemTypeList.index(), 1);
        const QByteArray fields = cli::fieldsToText(ed->f);
        itemfile::Save_ItemFile(*ed, ed.path(QStringLiteral("b.hif")));
        itemfile::Load_ItemFile(*ed, ed.path(QStringLiteral("b.hif")));
        QCOMPARE(ed.prompts.texts(), QStringList());
        QCOMPARE(cli::fieldsToText(ed->f), fields);
    }

    // The integrity text is not found inside an absurd line: the program
    // ends without a word, as for any other file that is not ours.
    void hugeEndLineIsNotTheCheckText()
    {
        StartedEditor ed(vandrel::test::miniReferenceFile() + TenMegabytes + "\r\n");
        QCOMPARE(ed.result, app::StartResult::Ended);
        QCOMPARE(ed.prompts.texts(), QStringList());
    }

    // An empty file under the library's name counts as present, so the
    // picture boxes are shown, but it holds no pictures: they stay blank,
    // nothing is said, and reading and saving work as without it.
    void emptyPictureLibrary()
    {
        QTemporaryDir dir;
        const auto write = [&dir](const char* name, const QByteArray& bytes) {
            QFile f(dir.filePath(QLatin1String(name)));
            QVERIFY(f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size());
        };
        write("Vandrel.Txt", vandrel::test::miniReferenceFile());
        write("Vandrel.dll", QByteArray());
        write("a.itm", sampleItem());
        vandrel::test::FakePrompts prompts;
        vandrel::test::MemorySettings settings;
        FixedRandom random;
        Editor e;
        e.prompts = &prompts;
        e.settings = &settings;
        e.random = &random;
        e.programDir = dir.path();
        app::wire(e);
        QCOMPARE(app::Form_Load(e), app::StartResult::Shown);
        QVERIFY(e.s.GraphicDllFound);
        QVERIFY(e.f.GraphicImage.visible());

        itemfile::Load_ItemFile(e, dir.filePath(QStringLiteral("a.itm")));
        QVERIFY(e.f.Reload.enabled());
        QVERIFY(e.f.GraphicImage.picture().isNull());
        QVERIFY(e.f.SpellGraphic.picture().isNull());
        e.f.Graphic.setIndex(3);
        QVERIFY(e.f.GraphicImage.picture().isNull());
        itemfile::Save_ItemFile(e, dir.filePath(QStringLiteral("b.itm")));
        QCOMPARE(prompts.texts(), QStringList());
        QCOMPARE(QFileInfo(dir.filePath(QStringLiteral("b.itm"))).size(), 400);
    }

    // A file system with no room left: the save says why, the old file keeps
    // its bytes, no half-written copy is left beside it, and the fields are
    // as they were.
    void fullFileSystem()
    {
        StartedEditor ed;
        const FullDisk disk(ed.path(QStringLiteral("disk")));
        if (!disk.mounted)
            QSKIP("mounting a small file system needs root and a machine that allows it");
        const QString target = ed.writeFile(QStringLiteral("disk/a.hif"), FullDisk::filling());
        itemfile::Load_ItemFile(*ed, ed.writeFile(QStringLiteral("item.itm"), sampleItem()));
        const QByteArray fields = cli::fieldsToText(ed->f);

        itemfile::Save_ItemFile(*ed, target);
        QCOMPARE(ed.prompts.messages.size(), 1);
        QVERIFY2(ed.prompts.messages.first().text.startsWith(QStringLiteral("Error: ")), qPrintable(ed.prompts.messages.first().text));
        QVERIFY(ed.prompts.messages.first().text.size() > 7);
        QCOMPARE(ed.prompts.messages.first().title, QStringLiteral("Error"));
        QCOMPARE(ed.readFile(QStringLiteral("disk/a.hif")), FullDisk::filling());
        QCOMPARE(disk.files(), QStringList{QStringLiteral("a.hif")});
        QCOMPARE(cli::fieldsToText(ed->f), fields);
        QCOMPARE(ed->s.LoadingFields, 0);

        // and the editor goes on: the same item saves where there is room
        itemfile::Save_ItemFile(*ed, ed.path(QStringLiteral("b.hif")));
        QCOMPARE(ed.prompts.messages.size(), 1);
        QCOMPARE(ed.readFile(QStringLiteral("b.hif")).size(), 400);
    }

    // The resource library's own save reports the same failure as its
    // number and keeps the old file.
    void resourceDataToAFullFileSystem()
    {
        QTemporaryDir dir;
        const FullDisk disk(dir.filePath(QStringLiteral("disk")));
        if (!disk.mounted)
            QSKIP("mounting a small file system needs root and a machine that allows it");
        const QString target = dir.filePath(QStringLiteral("disk/data.bin"));
        QFile f(target);
        QVERIFY(f.open(QIODevice::WriteOnly) && f.write(FullDisk::filling()) == FullDisk::filling().size());
        f.close();

        CResDll dll;
        dll.setDllName(QStringLiteral(VANDREL_BINARY_DIR "/tests/reslib/fixtures/fixture64.dll"));
        QCOMPARE(dll.LoadDllData(1), QStringLiteral("ABC"));
        QCOMPARE(dll.SaveDllData(1, target), 75);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), FullDisk::filling());
        QCOMPARE(disk.files(), QStringList{QStringLiteral("data.bin")});
    }
};

QTEST_GUILESS_MAIN(TestBadData)
#include "tst_baddata.moc"
