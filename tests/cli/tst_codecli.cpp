// vandrel-item code and uncode, and item codes in the place of an item file
// for the other commands, as a user types them.

#include "cli/CliRunner.h"
#include "saves/SavedGame.h"
#include "support/OpenedSave.h"
#include "support/SinglePlayerSave.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace vandrel;
using namespace vandrel::test;

namespace {

const QString Examples = QStringLiteral(VANDREL_SOURCE_DIR "/examples/");
const QString Damaged = QStringLiteral("the item code is damaged: a character is wrong, missing or out of place");

QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The code `code` prints for one item.
QString codeOf(const QString& item)
{
    const CliResult r = runCli({"code", item});
    if (r.status != 0)
        qFatal("code %s: %s", qPrintable(item), r.err.constData());
    return QString::fromLatin1(r.out).trimmed();
}

// What `show` prints after its first two lines, which name the file and the
// caption.
QByteArray fieldsShown(const QString& item)
{
    const QByteArray out = runCli({"show", item}).out;
    return out.mid(out.indexOf('\n', out.indexOf('\n') + 1));
}

} // namespace

class TestCodeCli : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

    QString path(const QString& name) const { return m_dir.filePath(name); }

private slots:
    // One code a line, or one object a line; each gives the item back: a
    // file of its own game byte for byte, another as convert writes it.
    void codesAndBack()
    {
        const QStringList examples{Examples + "Short Sword.itm", Examples + "King's Long Sword of the Fox.hif",
                                   Examples + "Jade Ring of Vim.mif", Examples + "Potion of Healing.die"};
        const CliResult r = runCli(QStringList{"code"} + examples);
        QCOMPARE(r.status, 0);
        const QStringList codes = QString::fromLatin1(r.out).split('\n', Qt::SkipEmptyParts);
        QCOMPARE(codes.size(), 4);
        const QList<QJsonObject> json = jsonLines(runCli(QStringList{"code", "--json"} + examples).out);
        QCOMPARE(json.size(), 4);
        for (int i = 0; i < 4; ++i) {
            QCOMPARE(json[i]["item"].toString(), examples[i]);
            QCOMPARE(json[i]["code"].toString(), codes[i]);
            QCOMPARE(json[i]["kind"].toString(), codes[i].size() <= 60 ? QString("packed") : QString("record"));
        }

        QCOMPARE(runCli({"uncode", codes[0], "-o", path("sword.itm")}).status, 0);
        QCOMPARE(readAll(path("sword.itm")), readAll(examples[0]).left(400));
        QCOMPARE(runCli({"uncode", codes[1], "-o", path("kings.hif")}).status, 0);
        QCOMPARE(readAll(path("kings.hif")), readAll(examples[1]).left(400));
        // A Diablo record into a Hellfire file, as convert converts it.
        QCOMPARE(runCli({"uncode", codes[2], "-o", path("ring.hif")}).status, 0);
        QCOMPARE(runCli({"convert", examples[2], path("ring2.hif")}).status, 0);
        QCOMPARE(readAll(path("ring.hif")), readAll(path("ring2.hif")));
        QCOMPARE(runCli({"uncode", codes[3], "-o", path("potion.itm")}).status, 0);
        QCOMPARE(readAll(path("potion.itm")).mid(32), readAll(examples[3]).left(368));

        // The same item as the file, for the commands that read one.
        for (int i = 0; i < 4; ++i)
            QCOMPARE(fieldsShown(codes[i]), fieldsShown(examples[i]));
        const QByteArray described = runCli({"describe", codes[1]}).out;
        QVERIFY2(described.contains("\nKing's Long Sword of the Fox\n  damage: 2-10  Dur: 40/40\n"), described.constData());
    }

    // A code as people paste it is taken wherever a code is: by uncode and
    // in the place of an item.
    void codesAsPasted_data()
    {
        const QString code = QString::fromLatin1(runCli({"code", Examples + "Short Sword.itm"}).out).trimmed();
        QTest::addColumn<QString>("given");
        QTest::newRow("blanks around") << " " + code + "\n";
        QTest::newRow("as a link") << "vandrel://" + code.mid(8);
        QTest::newRow("without vandrel:") << code.mid(8);
        QTest::newRow("a whole post") << "My sword, vandrel:Xy12 is the old one:\n\nShort Sword\n" + code + ".";
    }
    void codesAsPasted()
    {
        QFETCH(QString, given);
        const QString out = path("pasted.itm");
        QFile::remove(out);
        const CliResult r = runCli({"uncode", given, "-o", out});
        QVERIFY2(r.status == 0, r.err.constData());
        QCOMPARE(readAll(out), readAll(Examples + "Short Sword.itm").left(400));
        // What show puts above the fields names the item as given.
        const QByteArray shown = runCli({"show", given}).out;
        const QByteArray fields = fieldsShown(Examples + "Short Sword.itm");
        QVERIFY2(shown.endsWith(fields.mid(fields.indexOf("\nIDName:"))), shown.constData());
    }

    // The code of an item the game makes is short and names its rules: the
    // regenerated file, its verdict and a put into a save all come back the
    // same from it.
    void anItemTheGameMakes()
    {
        const QString made = path("platinum.itm");
        QCOMPARE(runCli({"regenerate", "--rules", "original", "--multiplayer", "e803000014017800021b280000000000000000", "-o", made})
                     .status,
                 0);
        const QString code = codeOf(made);
        QVERIFY2(code.size() <= 60, qPrintable(code));
        QCOMPARE(runCli({"regenerate", code, "-o", path("again.itm")}).status, 0);
        QCOMPARE(readAll(path("again.itm")), readAll(made));

        const CliResult verdict = runCli({"verify", "--rules", "original", code});
        QCOMPARE(verdict.status, 0);
        QVERIFY2(verdict.out.contains("Genuine: the game makes exactly this item"), verdict.out.constData());

        const QString save = path("single_0.sv");
        QVERIFY(SinglePlayerSave().writeTo(save));
        const CliResult put = runCli({"save", "put", save, code});
        QCOMPARE(put.status, 0);
        QCOMPARE(saves::findSlot(contentsOf(save), "inventory/3")->record, readAll(made).mid(32));
    }

    void refusals_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("err");
        const QString damaged = "vandrel:Damaged-code_42";
        QTest::newRow("show") << QStringList{"show", damaged} << 1 << "vandrel-item: " + damaged + ": " + Damaged + "\n";
        QTest::newRow("code") << QStringList{"code", damaged} << 1 << "vandrel-item: " + damaged + ": " + Damaged + "\n";
        QTest::newRow("verify") << QStringList{"verify", damaged} << 1 << "vandrel-item: " + damaged + ": " + Damaged + "\n";
        QTest::newRow("regenerate") << QStringList{"regenerate", damaged, "-o", "%D/x.itm"} << 1
                                    << "vandrel-item: " + damaged + ": " + Damaged + "\n";
        QTest::newRow("uncode") << QStringList{"uncode", damaged, "-o", "%D/x.itm"} << 1
                                << "vandrel-item: " + damaged + ": " + Damaged + "\n";
        QTest::newRow("uncode, no code") << QStringList{"uncode", "sword.itm", "-o", "%D/x.itm"} << 2
                                         << "vandrel-item: sword.itm is no item code: a code starts with vandrel:\n"
                                            "usage: vandrel-item uncode [--dir DIR] [--yes] [--strict] CODE -o OUT\n"
                                            "(vandrel-item --help tells more)\n";
        QTest::newRow("code, no such file") << QStringList{"code", "%D/gone.itm"} << 1
                                            << "vandrel-item: %D/gone.itm: no such file\n";
    }
    void refusals()
    {
        QFETCH(QStringList, args);
        QFETCH(int, status);
        QFETCH(QString, err);
        QTemporaryDir dir;
        for (QString& a : args)
            a.replace("%D", dir.path());
        const CliResult r = runCli(args);
        QCOMPARE(QString::fromUtf8(r.err), err.replace("%D", dir.path()));
        QCOMPARE(r.status, status);
        QVERIFY(!QFile::exists(dir.filePath("x.itm")));
    }
};

QTEST_GUILESS_MAIN(TestCodeCli)
#include "tst_codecli.moc"
