// vandrel-item save list|extract, and SAVE:SLOT where an item file goes.

#include "cli/CliRunner.h"
#include "support/SaveArchive.h"
#include "support/SaveBuilder.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

using namespace vandrel::test;

namespace {

QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class TestSaveCommands : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_diablo, m_hellfire, m_multi;
    QByteArray m_helm, m_potion, m_ring;

private slots:
    void initTestCase()
    {
        m_helm = itemRecord(368, "Cap", "Cap of the Fox", 'h');
        m_helm.replace(56, 4, QByteArray("\1\0\0\0", 4));
        m_potion = itemRecord(368, "Potion of Healing", "", 'p');
        m_ring = itemRecord(372, "Ring", "Ring of Vim", 'r');
        m_diablo = m_dir.filePath("single_0.sv");
        m_hellfire = m_dir.filePath("single_1.hsv");
        m_multi = m_dir.filePath("multi_0.sv");
        QVERIFY(writeSave(m_diablo, {{"hero", QByteArray(1266, '\0')},
                                     {"game", GameFileBuilder("RETL").hero("Aldric").gold(1234).body(0, m_helm).inventoryCount(1).inventory(0, m_potion).bytes()}}));
        QVERIFY(writeSave(m_hellfire, {{"game", GameFileBuilder("HELF").hero("Halia").belt(5, m_ring).bytes()}}));
        QVERIFY(writeSave(m_multi, {{"hero", QByteArray(1266, '\0'), vandrel::saves::MultiPlayerPassword}}));
    }

    void listText()
    {
        const CliResult r = runCli({"save", "list", m_diablo});
        QCOMPARE(r.status, 0);
        QCOMPARE(r.out, QByteArray("body/head         Cap of the Fox\n"
                                   "inventory/0       Potion of Healing\n"));
    }

    void listJson()
    {
        const CliResult r = runCli({"save", "list", "--json", m_hellfire});
        QCOMPARE(r.status, 0);
        const QJsonObject o = QJsonDocument::fromJson(r.out).object();
        QCOMPARE(o["file"].toString(), m_hellfire);
        QCOMPARE(o["game"].toString(), QStringLiteral("hellfire"));
        QCOMPARE(o["shareware"].toBool(true), false);
        QCOMPARE(o["hero"].toString(), QStringLiteral("Halia"));
        QCOMPARE(o["gold"].toInt(-1), 0);
        const QJsonArray items = o["items"].toArray();
        QCOMPARE(items.size(), 1);
        QCOMPARE(items[0].toObject(), (QJsonObject{{"slot", "belt/5"}, {"name", "Ring"}, {"identified_name", "Ring of Vim"}}));
    }

    void extractByteForByte_data()
    {
        QTest::addColumn<bool>("hellfire");
        QTest::addColumn<QString>("slot");
        QTest::addColumn<QString>("out");
        QTest::newRow("Diablo") << false << "body/head" << "helm.itm";
        QTest::newRow("Hellfire, capital extension") << true << "belt/5" << "ring.HIF";
    }
    void extractByteForByte()
    {
        QFETCH(bool, hellfire);
        QFETCH(QString, slot);
        QFETCH(QString, out);
        const QString path = m_dir.filePath(out);
        const CliResult r = runCli({"save", "extract", hellfire ? m_hellfire : m_diablo, slot, "-o", path});
        QCOMPARE(r.status, 0);
        const QByteArray expected = hellfire ? QByteArray("HELLFIRE ITEM FILE") + QByteArray(10, '\0') + m_ring
                                             : QByteArray("ITM01.I'll get that al'Thor!") + QByteArray(4, '\0') + m_helm;
        QCOMPARE(readAll(path), expected);
        // And the editor reads it as that item.
        const CliResult shown = runCli({"show", "--json", path});
        QCOMPARE(shown.status, 0);
        QVERIFY(shown.out.contains(hellfire ? "Ring of Vim" : "Cap of the Fox"));
    }

    void extractRefusals_data()
    {
        QTest::addColumn<QStringList>("args"); // SAVE SLOT OUT, names in the folder
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("says");
        QTest::newRow("Diablo item into .hif") << QStringList{"single_0.sv", "body/head", "x.hif"} << 2 << ".itm";
        QTest::newRow("Hellfire item into .itm") << QStringList{"single_1.hsv", "belt/5", "x.itm"} << 2 << ".hif";
        QTest::newRow("no extension") << QStringList{"single_0.sv", "body/head", "itm"} << 2 << ".itm";
        QTest::newRow("empty slot") << QStringList{"single_0.sv", "body/chest", "x.itm"} << 2 << "no item at body/chest";
        QTest::newRow("past the live inventory") << QStringList{"single_0.sv", "inventory/1", "x.itm"} << 2 << "no item";
        QTest::newRow("no such slot") << QStringList{"single_0.sv", "body/feet", "x.itm"} << 2 << "not a slot";
        QTest::newRow("no such save") << QStringList{"none.sv", "body/head", "x.itm"} << 1 << "no such file";
        QTest::newRow("multiplayer") << QStringList{"multi_0.sv", "body/head", "x.itm"} << 1 << "only in packed form";
    }
    void extractRefusals()
    {
        QFETCH(QStringList, args);
        QFETCH(int, status);
        QFETCH(QString, says);
        const QString out = m_dir.filePath(args[2]);
        const CliResult r = runCli({"save", "extract", m_dir.filePath(args[0]), args[1], "-o", out});
        QCOMPARE(r.status, status);
        QVERIFY2(QString::fromUtf8(r.err).contains(says), r.err.constData());
        QVERIFY(r.err.startsWith("vandrel-item: "));
        QVERIFY(!QFile::exists(out));
    }

    void listRefusals()
    {
        const CliResult r = runCli({"save", "list", m_multi});
        QCOMPARE(r.status, 1);
        QCOMPARE(r.err, QByteArray("vandrel-item: ") + m_multi.toUtf8() + ": this save holds its items only in packed form\n");
        QVERIFY(r.out.isEmpty());
        QCOMPARE(runCli({"save", "list"}).status, 2);
        QCOMPARE(runCli({"save", "peek", m_diablo}).status, 2);
    }

    void showAcceptsSaveSlot()
    {
        const QString name = m_diablo + ":inventory/0";
        const CliResult r = runCli({"show", "--json", name});
        QCOMPARE(r.status, 0);
        const QJsonObject o = QJsonDocument::fromJson(r.out).object();
        QCOMPARE(o["caption"].toString(), "Vandrel - [" + name + "]");
        QCOMPARE(o["fields"].toObject()["UIDName"].toObject()["text"].toString(), QStringLiteral("Potion of Healing"));
        // An item from a Hellfire save is described as Hellfire shows it.
        const CliResult described = runCli({"describe", "--json", m_hellfire + ":belt/5"});
        QCOMPARE(described.status, 0);
        QCOMPARE(QJsonDocument::fromJson(described.out).object()["game"].toString(), QStringLiteral("hellfire"));

        const QString png = m_dir.filePath("helm.png");
        const CliResult picture = runCli({"picture", m_diablo + ":body/head", "-o", png});
        QVERIFY2(picture.status == 0, picture.err.constData());
        QVERIFY(readAll(png).startsWith("\x89PNG"));

        const CliResult empty = runCli({"show", m_diablo + ":body/chest"});
        QCOMPARE(empty.status, 1);
        QCOMPARE(empty.err, "vandrel-item: " + m_diablo.toUtf8() + ":body/chest: the save holds no item in this slot\n");
        QVERIFY(empty.out.isEmpty());
        const CliResult packed = runCli({"show", m_multi + ":belt/0"});
        QCOMPARE(packed.status, 1);
        QCOMPARE(packed.err, "vandrel-item: " + m_multi.toUtf8() + ":belt/0: this save holds its items only in packed form\n");
    }
};

QTEST_GUILESS_MAIN(TestSaveCommands)
#include "tst_save.moc"
