/*
 * Loads item files through Load_ItemFile into a started editor and checks what its fields and
 * state then hold. Records are built byte by byte at known offsets, wrapped in one of the file
 * formats, written to the editor's folder and loaded; the result is read back from the controls as
 * text. A load that succeeds also updates the current file, caption and Reload. A load that fails
 * must show one message and leave the earlier item in place, which is why the failure test loads a
 * good file first.
 */
#include "itemfile/Reader.h"
#include "support/RecordBuilder.h"
#include "support/StartedEditor.h"

#include <QTest>

using namespace vandrel;
using vandrel::test::RecordBuilder;
using vandrel::test::StartedEditor;

namespace {

// Gives a control's state as a string so that one table can cover text, list and check fields: a
// list gives its index and a check its value. An unknown name stops the run, since a misspelt row
// would otherwise look like a wrong value.
QString textOf(Editor& ed, const char* field)
{
    auto* c = ed.f.find(QString::fromLatin1(field));
    if (!c)
        qFatal("no such field %s", field);
    switch (c->kind()) {
    case Control::Kind::Text: return static_cast<TextField*>(c)->text();
    case Control::Kind::List: return QString::number(static_cast<ListField*>(c)->index());
    case Control::Kind::Check: return QString::number(static_cast<CheckField*>(c)->value());
    default: return {};
    }
}

} // namespace

class TestReader : public QObject {
    Q_OBJECT

private slots:
    // One record, every place its bytes land, read as an ITM file.  Lists
    // report their index.
    void fieldsFromBytes_data()
    {
        QTest::addColumn<QByteArray>("record");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("shown");
        // Stores the bare record without a file header; fieldsFromBytes puts the header in front.
        // The builder chain is evaluated here, so a row keeps finished bytes.
        const auto row = [](const char* name, const RecordBuilder& b, const char* field, const char* shown) {
            QTest::newRow(name) << b.record() << QString::fromLatin1(field) << QString::fromLatin1(shown);
        };
        // The third of the first four bytes is the highest a byte can hold. They are not all zero,
        // so they are shown as stored and not replaced by fresh seeds.
        row("seed byte 3", RecordBuilder().bytes(0, {12, 0, 255, 7}), "Key3", "255");
        row("seed byte 4", RecordBuilder().bytes(0, {12, 0, 255, 7}), "Key4", "7");
        row("Key18", RecordBuilder().byte(48, 200), "Key18", "200");
        row("signed -1", RecordBuilder().bytes(204, {0xFF, 0xFF, 0xFF, 0xFF}), "MinDamage", "-1");
        row("signed 32768", RecordBuilder().bytes(204, {0, 0x80, 0, 0}), "MinDamage", "32768");
        row("unsigned gold", RecordBuilder().bytes(196, {0xFF, 0xFF, 0xFF, 0xFF}), "UnIDGold", "4294967295");
        // Mana and hit points are stored in 64ths: 64 / 64 = 1, 100 / 64 = 1.5625 and -32 / 64 =
        // -0.5. Light radius goes the other way, stored in tens, so -2 is shown as -20.
        row("mana 1", RecordBuilder().int32(284, 64), "ManaBonus", "1");
        row("mana 1.5625", RecordBuilder().int32(284, 100), "ManaBonus", "1.5625");
        row("hit points -0.5", RecordBuilder().int32(288, -32), "HitPointBonus", "-0.5");
        row("light radius x10", RecordBuilder().int32(300, -2), "LightRad", "-20");
        // One byte with its own sign rule: up to 128 it is shown as it stands, from 129 on 256 is
        // taken off, so 129 gives -127. A plain signed byte would already turn 128 into -128. The
        // 9s in the row for 255 show that the three bytes after it are ignored.
        row("spell bonus 128", RecordBuilder().byte(304, 128), "SpellBonus", "128");
        row("spell bonus 129", RecordBuilder().byte(304, 129), "SpellBonus", "-127");
        row("spell bonus 255", RecordBuilder().bytes(304, {255, 9, 9, 9}), "SpellBonus", "-1");
        row("text colour 1", RecordBuilder().byte(60, 1), "TextColor", "1");
        row("text colour 7", RecordBuilder().byte(60, 7), "TextColor", "2");
        row("identified", RecordBuilder().byte(56, 3), "Identified", "1");
        row("usable", RecordBuilder().byte(356, 1), "Usable", "1");
        row("name", RecordBuilder().text(125, "abc\0zzz"), "IDName", "abc");
        row("unidentified name", RecordBuilder().text(61, "Ring"), "UIDName", "Ring");
        // A byte beyond the end of a list must still select an entry. Graphic, placement, item
        // code and spell fall back to a high fixed index (227, 9, 5 and 52), while the item type
        // falls back to 0.
        row("graphic clamp", RecordBuilder().byte(192, 250), "Graphic", "227");
        row("graphic", RecordBuilder().byte(192, 100), "Graphic", "100");
        row("item type clamp", RecordBuilder().byte(8, 200), "ItemTypeList", "0");
        row("item type", RecordBuilder().byte(8, 15), "ItemTypeList", "15");
        row("placement clamp", RecordBuilder().byte(189, 255), "ItemPlacement", "9");
        row("item code clamp", RecordBuilder().byte(190, 77), "ItemCodeList", "5");
        row("spell clamp", RecordBuilder().byte(224, 99), "SpellName", "52");
        row("magic type", RecordBuilder().byte(220, 17), "MagicType", "17");
        row("charges", RecordBuilder().int32(228, 40), "CurrentCharges", "40");
        row("prefix power", RecordBuilder().byte(332, 4), "Prefix", "4");
        // One stored byte feeds two controls, the text field and the list beside it, and both must
        // show the same number.
        row("unique", RecordBuilder().byte(308, 7), "ShowStatsUnique", "7");
        row("unique list follows", RecordBuilder().byte(308, 7), "ShowStUnList", "7");
        row("Key19", RecordBuilder().int32(336, -5), "Key19", "-5");
        row("multiplier 1", RecordBuilder().byte(340, 38), "NameType1", "38");
        row("multiplier 2 list", RecordBuilder().byte(348, 2), "NameType2List", "2");
        row("requirement", RecordBuilder().byte(354, 30), "DexterityRequired", "30");
        // The flags fill the four bytes from 216 to 219, one bit per check box. 0x7F sets each bit
        // of byte 219 except the one for AllResist, so a reader that tested the whole byte would
        // fail that row.
        row("flag of byte 216", RecordBuilder().byte(216, 0x40), "LoseHitPoints", "1");
        row("flag of byte 219", RecordBuilder().byte(219, 0x80), "AllResist", "1");
        row("other flag clear", RecordBuilder().byte(219, 0x7F), "AllResist", "0");
        // An .itm file numbers its classes without five that the editor's list has, 83 to 86 and
        // 92. Numbers up to 82 are therefore unchanged, 83 to 87 move up by 4 (83 becomes 87) and
        // from 88 on they move up by 5 (88 becomes 93, 114 becomes 119).
        row("class 82", RecordBuilder().byte(360, 82), "ItemClass", "82");
        row("class 83", RecordBuilder().byte(360, 83), "ItemClass", "87");
        row("class 87", RecordBuilder().byte(360, 87), "ItemClass", "91");
        row("class 88", RecordBuilder().byte(360, 88), "ItemClass", "93");
        row("class 114", RecordBuilder().byte(360, 114), "ItemClass", "119");
    }
    void fieldsFromBytes()
    {
        QFETCH(QByteArray, record);
        QFETCH(QString, field);
        QFETCH(QString, shown);
        StartedEditor ed;
        // The 32 header bytes are filler, so this also shows that an .itm is accepted by its name
        // and size without a matching header text.
        itemfile::Load_ItemFile(*ed, ed.writeFile(QStringLiteral("a.itm"), QByteArray(32, 'h') + record));
        // Checked before the field, so that a refused load is reported as such and not as a wrong
        // value.
        QCOMPARE(ed.prompts.messages.size(), 0);
        QCOMPARE(textOf(*ed, field.toLatin1().constData()), shown);
    }

    void aSixtyThreeCharacterNameIsShownWhole()
    {
        StartedEditor ed;
        const QByteArray name(63, 'N');
        // The name field is 64 bytes long, 125 to 188. The X lands in the last of them, which must
        // not be shown even when the file fills it.
        itemfile::Load_ItemFile(*ed, ed.writeFile(QStringLiteral("a.itm"), RecordBuilder().text(125, name + "X").itm()));
        QCOMPARE(ed->f.IDName.text(), QString::fromLatin1(name));
    }

    // The four formats carry the same record at different places.
    void everyFormatGivesTheSameFields_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<int>("fileType");
        // Touches both ends of the record and the name between them, so a wrong start offset for a
        // format shows up at once. Class 90 must come out as 95 in each of these formats, because
        // they share the numbering of .itm.
        const RecordBuilder item = RecordBuilder().bytes(0, {9, 8, 7, 6}).text(125, "King's Sword").int32(204, 5).byte(360, 90);
        QTest::newRow("itm") << "sword.itm" << item.itm() << 2;
        // The extension is compared without regard to case, as the .MIF row confirms.
        QTest::newRow("itm lower case") << "sword.Itm" << item.itm() << 2;
        QTest::newRow("mif") << "sword.MIF" << item.mif() << 3;
        QTest::newRow("die") << "sword.die" << item.die() << 4;
    }
    void everyFormatGivesTheSameFields()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, file);
        QFETCH(int, fileType);
        StartedEditor ed;
        const QString path = ed.writeFile(name, file);
        itemfile::Load_ItemFile(*ed, path);
        QVERIFY(ed.prompts.messages.isEmpty());
        QCOMPARE(ed->f.Key1.text(), QStringLiteral("9"));
        QCOMPARE(ed->f.IDName.text(), QStringLiteral("King's Sword"));
        QCOMPARE(ed->f.MinDamage.text(), QStringLiteral("5"));
        QCOMPARE(ed->f.ItemClass.text(), QStringLiteral("95"));
        QCOMPARE(ed->s.CurrentFileType, fileType);
        QCOMPARE(ed->s.CurrentFileName, path);
        QCOMPARE(ed->f.Caption.caption(), QStringLiteral("Vandrel - [") + path + "]");
        QVERIFY(ed->f.Reload.enabled());
        // LoadingFields is raised only for the duration of a load; it has to be back at 0 once the
        // call returns.
        QCOMPARE(ed->s.LoadingFields, 0);
    }

    void hellfireKeepsItsClass()
    {
        StartedEditor ed;
        // Class 92 in an .itm would be shown as 97. A .hif already uses the editor's own
        // numbering, so nothing is added.
        itemfile::Load_ItemFile(*ed, ed.writeFile(QStringLiteral("a.hif"), RecordBuilder().byte(360, 92).hif()));
        QCOMPARE(ed->f.ItemClass.text(), QStringLiteral("92"));
    }

    void indestructibleDisplay_data()
    {
        QTest::addColumn<int>("current");
        QTest::addColumn<int>("maximum");
        QTest::addColumn<bool>("indestructible");
        // Both durabilities must be 255. One of them alone is an ordinary number, and the fields
        // stay open for editing.
        QTest::newRow("255 255") << 255 << 255 << true;
        QTest::newRow("255 254") << 255 << 254 << false;
        QTest::newRow("20 20") << 20 << 20 << false;
    }
    void indestructibleDisplay()
    {
        QFETCH(int, current);
        QFETCH(int, maximum);
        QFETCH(bool, indestructible);
        StartedEditor ed;
        // Start from the opposite display so that both directions are shown.
        itemfile::Load_ItemFile(*ed, ed.writeFile(QStringLiteral("a.itm"),
                                                  RecordBuilder().int32(236, indestructible ? 1 : 255).int32(240, indestructible ? 1 : 255).itm()));
        itemfile::Load_ItemFile(*ed, ed.writeFile(QStringLiteral("b.itm"), RecordBuilder().int32(236, current).int32(240, maximum).itm()));
        QCOMPARE(ed->f.Indest.value(), indestructible ? 1 : 0);
        for (const TextField* dur : {&ed->f.CurrentDur, &ed->f.MaxDur}) {
            QCOMPARE(dur->locked(), indestructible);
            QCOMPARE(dur->colour(), indestructible ? ColourButtonFace : ColourWindow);
        }
        // Locking the fields does not blank them: the stored number stays visible, 255 included.
        QCOMPARE(ed->f.CurrentDur.text(), QString::number(current));
    }

    // Fresh seeds are made when the first four bytes are all zero, and then for all four. The
    // fifth byte has no say in this: its 9 neither prevents the replacement nor is changed by it.
    // In the second file the 3 is enough to keep the three zeros as they are.
    void zeroSeedsGetFreshOnes()
    {
        StartedEditor ed;
        itemfile::Load_ItemFile(*ed, ed.writeFile(QStringLiteral("a.itm"), RecordBuilder().byte(0, 0).byte(4, 9).itm()));
        for (int k = 0; k < 4; ++k) {
            const int v = ed->f.keys()[size_t(k)]->text().toInt();
            QVERIFY(v >= 1 && v <= 255);
        }
        QCOMPARE(ed->f.Key5.text(), QStringLiteral("9"));

        itemfile::Load_ItemFile(*ed, ed.writeFile(QStringLiteral("b.itm"), RecordBuilder().bytes(0, {0, 0, 0, 3}).itm()));
        QCOMPARE(ed->f.Key1.text(), QStringLiteral("0"));
        QCOMPARE(ed->f.Key4.text(), QStringLiteral("3"));
    }

    // Every failure is shown, naming the file, and leaves the window as it
    // was: the fields, the current file, the caption and Reload; the handlers
    // work again afterwards.
    void failures_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("contents"); // null: no such file; "/": a folder
        QTest::addColumn<QString>("message");
        QTest::newRow("missing") << "gone.itm" << QByteArray() << "Error: No such file.";
        QTest::newRow("folder") << "folder.itm" << QByteArray("/") << "Error: This is a folder, not a file.";
        // An empty array is not a null one, so this row creates a file of no bytes, while the
        // "missing" row creates none.
        QTest::newRow("empty") << "a.itm" << QByteArray("") << "Error 035: File Contains No Data";
        QTest::newRow("one byte") << "a.hif" << QByteArray("x") << "Error 035: File Contains No Data";
        // The size is looked at before the type: an empty .txt is reported as having no data, not
        // as an unknown type.
        QTest::newRow("empty txt") << "a.txt" << QByteArray("") << "Error 035: File Contains No Data";
        // Two bytes are the first size that counts as data but is too short; one byte still gives
        // error 035.
        QTest::newRow("too short") << "short.itm" << QByteArray(2, 'x') << "Error: The file is too short";
        QTest::newRow("hif one short") << "short.hif" << QByteArray(399, 'x') << "Error: The file is too short";
        QTest::newRow("mif short") << "short.mif" << QByteArray(393, 'x') << "Error: The file is too short";
        QTest::newRow("too long") << "long.itm" << QByteArray(32768, 'x') << "Error: The file is too long";
        QTest::newRow("unknown type") << "notes.txt" << QByteArray(400, 'x') << "Error 043: Unknown File Type";
    }
    void failures()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, contents);
        QFETCH(QString, message);
        StartedEditor ed;
        // The value 17 marks this item, so that a failed load which had touched the fields would
        // be noticed.
        const QString good = ed.writeFile(QStringLiteral("good.itm"), RecordBuilder().int32(204, 17).itm());
        itemfile::Load_ItemFile(*ed, good);
        // Leaves the item changed and the text invalid. A failed load may neither clear the
        // changed state nor tidy the text.
        ed->f.Key7.setText("abc"); // an edit, not yet repaired
        QString path = ed.path(name);
        if (contents == "/")
            QDir(ed.dir.path()).mkdir(name);
        else if (!contents.isNull())
            ed.writeFile(name, contents);
        QVERIFY(!itemfile::Load_ItemFile(*ed, path));

        QCOMPARE(ed.prompts.messages.size(), 1);
        const MessageRequest& m = ed.prompts.messages.first();
        // Compares the beginning only, so the message may go on after the words in the table.
        QVERIFY2(m.text.startsWith(message), qPrintable(m.text));
        QCOMPARE(m.file, path);
        QCOMPARE(m.title, QStringLiteral("Error"));
        QCOMPARE(m.icon, MessageIcon::Exclamation);
        // The unknown type is the one failure here that offers Cancel beside OK.
        QCOMPARE(m.buttons, name == "notes.txt" ? MessageButtons::OkCancel : MessageButtons::Ok);
        QCOMPARE(ed->f.MinDamage.text(), QStringLiteral("17"));
        QCOMPARE(ed->f.Key7.text(), QStringLiteral("abc"));
        QVERIFY(ed->itemChanged());
        QVERIFY(ed->f.Reload.enabled());
        QCOMPARE(ed->s.LoadingFields, 0);
        QCOMPARE(ed->s.CurrentFileName, good);
        QCOMPARE(ed->f.Caption.caption(), QStringLiteral("Vandrel - [") + good + "]");
        QCOMPARE(ed->s.SettingValues[2], path); // the recent files take it all the same
        // Clicking another field makes the editor repair Key7, turning "abc" into "0". That proves
        // the field handlers were not left switched off by the failed load.
        ed->f.MinDamage.click();
        QCOMPARE(ed->f.Key7.text(), QStringLiteral("0"));
    }

    void emptyPathChangesNothing()
    {
        StartedEditor ed;
        // An empty path is not an error: no message appears, and the caption stays the one without
        // a file name.
        itemfile::Load_ItemFile(*ed, QString());
        QVERIFY(ed.prompts.messages.isEmpty());
        QCOMPARE(ed->f.Caption.caption(), QStringLiteral("Vandrel"));
        QCOMPARE(ed->s.CurrentFileName, QString());
    }
};

QTEST_GUILESS_MAIN(TestReader)
#include "tst_reader.moc"
