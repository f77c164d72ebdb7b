#include "cli/CliRunner.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

using vandrel::test::runCli;

namespace {

const QString Examples = QStringLiteral(VANDREL_SOURCE_DIR "/examples");

// Every field of the main window that holds a part of the item.
const QStringList TextFields = {
    "IDName", "IDGold", "UIDName", "UnIDGold", "ItemClass", "MagicType", "ShowStatsUnique", "CurrentCharges", "MaxCharges",
    "SpellBonus", "Prefix", "Suffix", "NameType1", "NameType2", "Key1", "Key2", "Key3", "Key4", "Key5", "Key6", "Key7", "Key8",
    "Key9", "Key10", "Key11", "Key12", "Key13", "Key14", "Key15", "Key16", "Key17", "Key18", "Key19", "Key20", "StrenghtBonus",
    "MagicBonus", "DexterityBonus", "VitalityBonus", "ResistFire", "ResistLightning", "ResistMagic", "StrenghtRequired",
    "MagicRequired", "DexterityRequired", "VitalityRequired", "HitPointBonus", "ManaBonus", "LightRad", "MinDamage", "MaxDamage",
    "ExtraDamage", "PlusDamage", "MinFireDamage", "MaxFireDamage", "MinLightningDamage", "MaxLightningDamage", "ArmorClass",
    "ArmorClassBonus", "CurrentDur", "MaxDur", "RecDamage", "ChanceToHit"};
const QStringList ListFields = {"Graphic", "ItemTypeList", "ItemPlacement", "ItemCodeList", "TextColor", "ItemClassList",
                                "MagicTypeList", "ShowStUnList", "SpellName", "PrefixList", "SuffixList", "NameType1List",
                                "NameTypeSub1List", "NameType2List", "NameTypeSub2List"};
const QStringList CheckFields = {
    "Doppel", "Identified", "Usable", "Indest", "Infra", "RndLifest", "RndSpeedArr", "Burning", "ExtraFireDam", "ExtraLightDam",
    "LoseHitPoints", "NotUsed1", "NotUsed2", "MArrows", "NotUsed4", "Bear", "NotUsed5", "Bat", "Vampire", "Leech", "Blood",
    "Readyness", "Swiftness", "Speed", "Haste", "Balance", "Stability", "Harmony", "FastBlock", "Thunder", "Thorns",
    "Curruption", "Thieves", "NotUsed6", "Demons", "AllResist"};

QList<QJsonObject> jsonLines(const QByteArray& out)
{
    QList<QJsonObject> objects;
    for (const QByteArray& line : out.split('\n'))
        if (!line.isEmpty())
            objects << QJsonDocument::fromJson(line).object();
    return objects;
}

} // namespace

class TestShow : public QObject {
    Q_OBJECT

private slots:
    void everyExamplePrintsEveryField()
    {
        const QStringList files = QDir(Examples).entryList(QDir::Files);
        QCOMPARE(files.size(), 4);
        QStringList paths;
        for (const QString& f : files)
            paths << Examples + '/' + f;
        const auto r = runCli(QStringList{"show", "--json"} + paths);
        QCOMPARE(r.status, 0);
        QCOMPARE(r.err, QByteArray());
        const auto objects = jsonLines(r.out);
        QCOMPARE(objects.size(), 4);
        for (const QJsonObject& o : objects) {
            const QJsonObject fields = o["fields"].toObject();
            for (const QString& name : TextFields)
                QVERIFY2(fields[name].toObject().contains("text") && fields[name].toObject().contains("locked")
                             && fields[name].toObject().contains("colour"),
                         qPrintable(name));
            for (const QString& name : ListFields)
                QVERIFY2(fields[name].toObject().contains("index") && fields[name].toObject().contains("count"), qPrintable(name));
            for (const QString& name : CheckFields)
                QVERIFY2(fields[name].toObject().contains("value"), qPrintable(name));
            QCOMPARE(fields.size(), TextFields.size() + ListFields.size() + CheckFields.size());
            QVERIFY(o["state"].toObject()["Reload"].toBool());
            QCOMPARE(o["messages"].toArray().size(), 0);
            QCOMPARE(o["caption"].toString(), "Vandrel - [" + o["file"].toString() + "]");
        }
    }

    void theMagicSwordShowsItsAffixes()
    {
        const auto r = runCli({"show", "--json", Examples + "/King's Long Sword of the Fox.hif"});
        QCOMPARE(r.status, 0);
        const QJsonObject f = jsonLines(r.out).first()["fields"].toObject();
        QCOMPARE(f["IDName"].toObject()["text"].toString(), "King's Long Sword of the Fox");
        QCOMPARE(f["NameType1"].toObject()["text"].toString(), "38");
        QCOMPARE(f["NameTypeSub1List"].toObject()["text"].toString(), "King's");
        QCOMPARE(f["NameTypeSub2List"].toObject()["text"].toString(), "the fox");
        QCOMPARE(f["ItemClass"].toObject()["text"].toString(), "125");
        QCOMPARE(f["HitPointBonus"].toObject()["text"].toString(), "12");
    }

    void failuresAreReportedAndCounted()
    {
        QTemporaryDir dir;
        const auto r = runCli({"show", "--json", dir.filePath("missing.itm"), Examples + "/Short Sword.itm"});
        QCOMPARE(r.status, 1);
        QVERIFY(r.err.startsWith("Error: Error: "));
        const auto objects = jsonLines(r.out);
        QCOMPARE(objects.size(), 2);
        QCOMPARE(objects[0]["messages"].toArray().first().toObject()["title"].toString(), "Error");
        QCOMPARE(objects[1]["messages"].toArray().size(), 0);
    }

    void withoutItsDataFileTheProgramEnds()
    {
        QTemporaryDir dir;
        const auto r = runCli({"show", "--dir", dir.path(), Examples + "/Short Sword.itm"});
        QCOMPARE(r.status, 1);
        QCOMPARE(r.err, QByteArray("Error: Error 039: Ini File Not Found\n"));
        QCOMPARE(r.out, QByteArray());
    }

    void wrongCommandLinesAreUsageErrors_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::newRow("nothing") << QStringList{};
        QTest::newRow("unknown command") << QStringList{"frobnicate"};
        QTest::newRow("show without files") << QStringList{"show"};
        QTest::newRow("unknown option") << QStringList{"show", "--colour", "a.itm"};
        QTest::newRow("dir without folder") << QStringList{"show", "--dir"};
    }
    void wrongCommandLinesAreUsageErrors()
    {
        QFETCH(QStringList, args);
        const auto r = runCli(args);
        QCOMPARE(r.status, 2);
        QVERIFY(r.err.contains("usage: vandrel-item"));
    }
};

QTEST_GUILESS_MAIN(TestShow)
#include "tst_show.moc"
