// The "Vandrel.Txt" we ship: it must pass its own integrity test, list every
// section in code order, and give every code the real games use an entry that
// survives a read and a save.  The codes come from the game tables kept in
// tools/reference/, the same ones the file is generated from.

#include "data/ReferenceData.h"
#include "text/Numbers.h"

#include <QFile>
#include <QtTest>

using namespace vandrel;

namespace {

QByteArray readSource(const QString& relative)
{
    QFile f(QStringLiteral(VANDREL_SOURCE_DIR "/") + relative);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A tab-separated table with one header row.
struct Table {
    QStringList columns;
    QList<QStringList> rows;

    int column(const QString& name) const { return int(columns.indexOf(name)); }
};

Table readTable(const QString& file)
{
    Table t;
    const QList<QByteArray> lines = readSource(QStringLiteral("tools/reference/") + file).split('\n');
    for (const QByteArray& line : lines) {
        if (line.isEmpty())
            continue;
        const QStringList cells = QString::fromUtf8(line).split(QLatin1Char('\t'));
        if (t.columns.isEmpty())
            t.columns = cells;
        else
            t.rows.push_back(cells);
    }
    return t;
}

// The way the editor takes an identified name apart to find the multiplier
// sub-list entries: the first word, and the last two words.
QString firstWord(const QString& name) { return name.section(QLatin1Char(' '), 0, 0); }
QString lastTwoWords(const QString& name) { return name.section(QLatin1Char(' '), -2); }

bool subListHolds(const NameTypeSubTable& table, int code, const QString& word)
{
    for (int k = 0; k < NameTypeSubTable::Size && !table.at(code, k).isEmpty(); ++k)
        if (table.at(code, k).compare(word, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

} // namespace

class TstShippedData : public QObject {
    Q_OBJECT

    QByteArray m_bytes;
    data::ReferenceData m_data;

    const QStringList* list(const QString& key) const
    {
        if (key == QLatin1String("graphics")) return &m_data.graphics;
        if (key == QLatin1String("placements")) return &m_data.placements;
        if (key == QLatin1String("spells")) return &m_data.spells;
        if (key == QLatin1String("affixes")) return &m_data.affixes;
        if (key == QLatin1String("uniques")) return &m_data.uniques;
        if (key == QLatin1String("itemTypes")) return &m_data.itemTypes;
        if (key == QLatin1String("itemClasses")) return &m_data.itemClasses;
        if (key == QLatin1String("magicTypes")) return &m_data.magicTypes;
        if (key == QLatin1String("itemCodes")) return &m_data.itemCodes;
        return nullptr;
    }
    // These lists turn their last entry into code 255 ("none"), so the last
    // entry must be an extra one past every real code.
    static bool endsWithNoneEntry(const QString& key)
    {
        return key == QLatin1String("affixes") || key == QLatin1String("uniques") || key == QLatin1String("itemClasses") || key == QLatin1String("magicTypes");
    }

private slots:
    void initTestCase()
    {
        m_bytes = readSource(QStringLiteral("data/Vandrel.Txt"));
        QVERIFY2(!m_bytes.isEmpty(), "data/Vandrel.Txt is missing or empty");
        m_data = data::parseReferenceData(m_bytes);
    }

    void isPlainAsciiWithWindowsLineEnds()
    {
        QVERIFY(m_bytes.endsWith("\r\n"));
        for (qsizetype i = 0; i < m_bytes.size(); ++i) {
            const auto c = static_cast<unsigned char>(m_bytes[i]);
            QVERIFY2(c < 128, qPrintable(QStringLiteral("non-ASCII byte at offset %1").arg(i)));
            if (c == '\n')
                QVERIFY2(i > 0 && m_bytes[i - 1] == '\r', qPrintable(QStringLiteral("bare LF at offset %1").arg(i)));
            if (c == '\r')
                QVERIFY2(i + 1 < m_bytes.size() && m_bytes[i + 1] == '\n',
                         qPrintable(QStringLiteral("bare CR at offset %1").arg(i)));
        }
    }

    void passesItsIntegrityTest()
    {
        QCOMPARE(m_data.checkText, QString::fromLatin1(data::IntegrityText));
        QVERIFY(m_data.integrityOk());
    }

    void listsRunInCodeOrderFromZero_data()
    {
        QTest::addColumn<QString>("key");
        for (const char* key : {"graphics", "placements", "spells", "affixes", "uniques", "itemTypes",
                                "itemClasses", "magicTypes", "itemCodes"})
            QTest::newRow(key) << QString::fromLatin1(key);
    }
    void listsRunInCodeOrderFromZero()
    {
        QFETCH(QString, key);
        const QStringList& entries = *list(key);
        QVERIFY(!entries.isEmpty());
        for (int i = 0; i < entries.size(); ++i) {
            const QString& e = entries[i];
            const QString prefix = QString::number(i) + QStringLiteral(" - ");
            QVERIFY2(e.startsWith(prefix) && e.size() > prefix.size(), qPrintable(key + QStringLiteral(": ") + e));
            // What the editor itself reads back as the entry's code.
            QCOMPARE(text::valueOf(e), double(i));
        }
        if (endsWithNoneEntry(key))
            QVERIFY2(entries.last().startsWith(QString::number(entries.size() - 1) + QStringLiteral(" - None")),
                     qPrintable(key + QStringLiteral(" ends with ") + entries.last()));
    }

    // The graphic check sends every entry from 227 on back to the first one,
    // so a longer list would only offer codes that cannot be kept.
    void graphicListStopsAtTheLastGraphic() { QCOMPARE(m_data.graphics.size(), 227); }

    // Each row: a list, a game table and the column holding codes that real
    // items carry in that record byte; optionally a column with the name the
    // entry must show.  Negative codes (the games' "none", byte 255) are
    // covered by the none entries.
    void everyCodeTheGamesUseHasItsEntry_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("codeColumn");
        QTest::addColumn<QString>("nameColumn");
        const auto row = [](const char* key, const char* table, const char* code, const char* name = "") {
            QTest::addRow("%s <- %s:%s", key, table, code)
                << QString::fromLatin1(key) << QString::fromLatin1(table) << QString::fromLatin1(code)
                << QString::fromLatin1(name);
        };
        row("graphics", "item_cursors.tsv", "value");
        row("graphics", "base_items.tsv", "cursor");
        row("placements", "item_locations.tsv", "value");
        row("placements", "base_items.tsv", "equip_loc");
        row("spells", "spells.tsv", "value", "name");
        row("spells", "base_items.tsv", "spell");
        row("affixes", "item_powers.tsv", "value");
        row("affixes", "prefixes.tsv", "power");
        row("affixes", "suffixes.tsv", "power");
        for (const char* power : {"power1", "power2", "power3", "power4", "power5", "power6"})
            row("affixes", "unique_items.tsv", power);
        row("uniques", "unique_items.tsv", "idx_hellfire", "name");
        row("itemTypes", "item_types.tsv", "value");
        row("itemTypes", "base_items.tsv", "item_type");
        row("itemClasses", "base_items.tsv", "idx_hellfire", "name");
        row("magicTypes", "misc_ids.tsv", "value");
        row("magicTypes", "base_items.tsv", "misc_id");
        row("itemCodes", "item_classes.tsv", "value");
        row("itemCodes", "base_items.tsv", "class");
    }
    void everyCodeTheGamesUseHasItsEntry()
    {
        QFETCH(QString, key);
        QFETCH(QString, table);
        QFETCH(QString, codeColumn);
        QFETCH(QString, nameColumn);
        const QStringList& entries = *list(key);
        // With a none entry, a code on the last index would be saved as 255.
        const int codesBelow = endsWithNoneEntry(key) ? int(entries.size()) - 1 : int(entries.size());

        const Table t = readTable(table);
        const int codeAt = t.column(codeColumn);
        const int nameAt = nameColumn.isEmpty() ? -1 : t.column(nameColumn);
        QVERIFY2(codeAt >= 0 && !t.rows.isEmpty(), qPrintable(table + QStringLiteral(" has no column ") + codeColumn));
        QVERIFY(nameColumn.isEmpty() || nameAt >= 0);

        int checked = 0;
        for (const QStringList& r : t.rows) {
            bool ok = false;
            const int code = r.value(codeAt).toInt(&ok);
            if (!ok || code < 0)
                continue; // not in this game, an empty power slot, or the games' "none"
            QVERIFY2(code < codesBelow, qPrintable(QStringLiteral("%1: code %2 from %3 has no entry it can keep")
                                                       .arg(key).arg(code).arg(table)));
            const QString name = nameAt >= 0 ? r.value(nameAt).trimmed() : QString();
            if (!name.isEmpty())
                QVERIFY2(entries[code].contains(name), qPrintable(entries[code] + QStringLiteral(" should name ") + name));
            ++checked;
        }
        QVERIFY(checked > 0);
    }

    // An affix's price multiplier lands in the record's multiplier byte (a
    // negative one as its byte value); the sub-list of that code must hold the
    // words the editor picks from the item's name: a prefix's first word, a
    // suffix's last two.
    void everyAffixIsInItsMultiplierSubList_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<bool>("prefix");
        QTest::newRow("prefixes") << QStringLiteral("prefixes.tsv") << true;
        QTest::newRow("suffixes") << QStringLiteral("suffixes.tsv") << false;
    }
    void everyAffixIsInItsMultiplierSubList()
    {
        QFETCH(QString, table);
        QFETCH(bool, prefix);
        const Table t = readTable(table);
        const int nameAt = t.column(QStringLiteral("name"));
        const int multAt = t.column(QStringLiteral("mult_val"));
        QVERIFY(nameAt >= 0 && multAt >= 0 && !t.rows.isEmpty());
        for (const QStringList& r : t.rows) {
            bool ok = false;
            const int code = r.value(multAt).toInt(&ok) & 0xFF;
            QVERIFY(ok);
            const QString& affix = r.value(nameAt);
            const QString itemName = prefix ? affix + QStringLiteral(" Short Sword")
                                            : QStringLiteral("Short Sword of ") + affix;
            const QString word = prefix ? firstWord(itemName) : lastTwoWords(itemName);
            QVERIFY2(subListHolds(m_data.nameTypeSub, code, word),
                     qPrintable(QStringLiteral("sub-list %1 lacks \"%2\" (%3)").arg(code).arg(word, itemName)));
        }
    }
};

QTEST_GUILESS_MAIN(TstShippedData)
#include "tst_shippeddata.moc"
