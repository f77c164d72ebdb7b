/*
 * Feeds small hand-made byte arrays to parseReferenceData and checks what comes back: the nine
 * code lists, the nameTypeSub table and the integrity verdict. A section header decides where the
 * lines after it go, so the cases vary the headers, the line ends and the text under them. The
 * input is built in memory, and the slots share no state, so they can run in any order.
 */
#include "data/ReferenceData.h"

#include <QTest>

using namespace vandrel::data;

namespace {

// The last line gets a line end too: {"a", "b"} becomes a, CR LF, b, CR LF.
QByteArray lines(std::initializer_list<const char*> ls, const char* eol = "\r\n")
{
    QByteArray out;
    for (const char* l : ls)
        out += QByteArray(l) + eol;
    return out;
}

} // namespace

class TestReferenceData : public QObject {
    Q_OBJECT

private slots:
    void sectionsFillTheirLists()
    {
        const auto d = parseReferenceData(lines({"before any header", "[ItemGraphicList]", "0 - pot", "1 - scroll", "[ItemPlacment]",
                                                 "0 - none", "[SpellList]", "0 - none", "[Prefix/SuffixList]", "0 - to hit",
                                                 "[UniqueList]", "0 - cleaver", "[ItemType]", "0 - misc", "[ItemClass]", "0 - gold",
                                                 "[MagicType]", "0 - none", "[ItemCode]", "0 - none", "[Warning!]",
                                                 "ignored text", "[End]", "VandrelItemData!"}));
        QCOMPARE(d.graphics, QStringList({"0 - pot", "1 - scroll"}));
        // One entry each: a line leaking in from a neighbouring section, or the text before the
        // first header, would raise a count.
        for (const QStringList* l : {&d.placements, &d.spells, &d.affixes, &d.uniques, &d.itemTypes, &d.itemClasses,
                                     &d.magicTypes, &d.itemCodes})
            QCOMPARE(l->size(), 1);
        QVERIFY(d.integrityOk());
    }

    void blankLinesAndLineEndsDoNotMatter()
    {
        const auto crlf = parseReferenceData(lines({"[ItemType]", "0 - a", "", "1 - b", "", "[End]", "VandrelItemData!"}));
        const auto cr = parseReferenceData(lines({"[ItemType]", "0 - a", "1 - b", "[End]", "VandrelItemData!"}, "\r"));
        const auto lf = parseReferenceData(lines({"[ItemType]", "0 - a", "1 - b", "[End]", "VandrelItemData!"}, "\n"));
        for (const auto* d : {&crlf, &cr, &lf}) {
            QCOMPARE(d->itemTypes, QStringList({"0 - a", "1 - b"}));
            QVERIFY(d->integrityOk());
        }
    }

    void repeatedSectionContinues()
    {
        const auto d = parseReferenceData(lines({"[ItemType]", "0 - a", "[SpellList]", "0 - s", "[ItemType]", "1 - b"}));
        QCOMPARE(d.itemTypes, QStringList({"0 - a", "1 - b"}));
    }

    // Headers match exactly; anything else is a data line of the section in force.
    void nearHeadersAreData()
    {
        // Only the first line acts as a header. The second differs by a trailing blank and is kept
        // with that blank, so lines must not be trimmed.
        const auto d = parseReferenceData(lines({"[ItemType]", "[ItemType] ", "[itemtype]", "[Unknown]", "0 - a"}));
        QCOMPARE(d.itemTypes, QStringList({"[ItemType] ", "[itemtype]", "[Unknown]", "0 - a"}));
    }

    void affixesFillOneListForBoth()
    {
        QByteArray file = "[Prefix/SuffixList]\r\n";
        for (int i = 0; i < 100; ++i)
            file += QByteArray::number(i) + " - x\r\n";
        QCOMPARE(parseReferenceData(file).affixes.size(), 100);
    }

    void subListNumbering_data()
    {
        QTest::addColumn<QByteArray>("opening");
        QTest::addColumn<int>("number");
        QTest::newRow("one digit") << QByteArray("[5]") << 5;
        QTest::newRow("three digits") << QByteArray("[005]") << 5;
        // Three digits are read at most: [2551] opens sub-list 255 and the final 1 is ignored.
        QTest::newRow("three digits, more after") << QByteArray("[2551]") << 255;
        QTest::newRow("no digits") << QByteArray("[x]") << 0;
        QTest::newRow("bracket alone") << QByteArray("[") << 0;
    }
    void subListNumbering()
    {
        QFETCH(QByteArray, opening);
        QFETCH(int, number);
        // The opening line only selects the sub-list; the next line lands at index 0. Reading past
        // the last entry gives an empty string.
        const auto d = parseReferenceData("[NameTypeSub]\r\n" + opening + "\r\nfirst\r\nsecond\r\n");
        QCOMPARE(d.nameTypeSub.at(number, 0), QStringLiteral("first"));
        QCOMPARE(d.nameTypeSub.at(number, 1), QStringLiteral("second"));
        QCOMPARE(d.nameTypeSub.at(number, 2), QString());
    }

    void subListLinesWithoutRoomAreSkipped()
    {
        // "orphan" has no sub-list open and must not fall into number 0; 999 is out of range, so
        // "lost" goes nowhere. Of the 300 names, n0 to n255 fit and the other 44 are dropped.
        QByteArray file = "[NameTypeSub]\r\norphan\r\n[999]\r\nlost\r\n[7]\r\n";
        for (int i = 0; i < 300; ++i)
            file += "n" + QByteArray::number(i) + "\r\n";
        file += "[7]\r\nagain\r\n";
        const auto d = parseReferenceData(file);
        QCOMPARE(d.nameTypeSub.at(0, 0), QString());
        QCOMPARE(d.nameTypeSub.at(7, 0), QStringLiteral("again")); // opened again: written from the top
        // Opening 7 again replaces n0 but clears nothing, so n1 stays. An index that wrapped at
        // 256 would have left n257 here.
        QCOMPARE(d.nameTypeSub.at(7, 1), QStringLiteral("n1"));
        QCOMPARE(d.nameTypeSub.at(7, 255), QStringLiteral("n255"));
    }

    void integrityText_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<bool>("ok");
        QTest::newRow("one line") << lines({"[End]", "VandrelItemData!"}) << true;
        // The pieces are joined with nothing between them and the blank line is skipped, which
        // gives VandrelItemData! again.
        QTest::newRow("split") << lines({"[End]", "VandrelItem", "", "Data!"}) << true;
        QTest::newRow("two sections") << lines({"[End]", "VandrelItem", "[SpellList]", "0 - x", "[End]", "Data!"}) << true;
        // The trailing blank counts as text: the joined result is "VandrelItem Data!", which does
        // not match.
        QTest::newRow("trailing blank") << lines({"[End]", "VandrelItem ", "Data!"}) << false;
        QTest::newRow("no end section") << lines({"[ItemType]", "VandrelItemData!"}) << false;
        QTest::newRow("other text") << lines({"[End]", "Something else!!"}) << false;
        QTest::newRow("empty file") << QByteArray() << false;
    }
    void integrityText()
    {
        QFETCH(QByteArray, file);
        QFETCH(bool, ok);
        QCOMPARE(parseReferenceData(file).integrityOk(), ok);
    }

    void bytesAreWindows1252()
    {
        // Byte 0x80 is the euro sign in Windows-1252 but a control character in Latin-1, so it
        // tells the two apart; 0xE9 is the same letter in both.
        const auto d = parseReferenceData("[ItemType]\r\n0 - caf\xe9 \x80\r\n");
        QCOMPARE(d.itemTypes.first(), QString::fromUtf8("0 - caf\xC3\xA9 \xE2\x82\xAC"));
    }
};

QTEST_GUILESS_MAIN(TestReferenceData)
#include "tst_referencedata.moc"
