/*
 * Saves items from a started editor with Save_ItemFile and checks the bytes on disk, the messages
 * shown and the files left behind. Fields are set directly or filled by loading a file first; the
 * target's extension then selects the layout and the class numbering. Before an .itm is written,
 * list positions that Diablo cannot take raise a warning, and the tests queue its answer in the
 * editor's prompts before saving. A refused, cancelled or failed save must leave the target's old
 * bytes in place, so those tests put a recognisable file there beforehand.
 */
#include "itemfile/Reader.h"
#include "itemfile/SaveRange.h"
#include "itemfile/Writer.h"
#include "support/RecordBuilder.h"
#include "support/StartedEditor.h"

#include <QFileInfo>
#include <QTest>

using namespace vandrel;
using vandrel::test::RecordBuilder;
using vandrel::test::StartedEditor;

class TestWriter : public QObject {
    Q_OBJECT

private slots:
    // What the reader reads, the writer writes back byte for byte.
    void readThenSaveGivesTheSameBytes_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("file");
        // The values stay inside the Diablo ranges, so neither save asks anything. One chain
        // serves both formats: class 120 is shown as 125 from the .itm and goes back as 120, while
        // the .hif keeps 120 throughout. Byte 368 lies past the end of an .itm record and so takes
        // part in the .hif row alone.
        const RecordBuilder item = RecordBuilder()
                                       .bytes(0, {1, 2, 3, 4, 5, 6})
                                       .byte(8, 3)
                                       .byte(12, 7)
                                       .byte(56, 1)
                                       .byte(60, 2)
                                       .text(61, "Long Sword")
                                       .text(125, "King's Long Sword of the Fox")
                                       .byte(189, 1)
                                       .byte(190, 1)
                                       .byte(192, 60)
                                       .int32(196, 350)
                                       .int32(200, 20350)
                                       .int32(204, -2)
                                       .int32(208, 10)
                                       .bytes(216, {0x81, 0x02, 0x40, 0x80})
                                       .byte(220, 25)
                                       .byte(224, 30)
                                       .int32(236, 40)
                                       .int32(240, 40)
                                       .int32(284, 100)
                                       .int32(288, -640)
                                       .int32(300, -2)
                                       .byte(304, 255)
                                       .byte(308, 12)
                                       .byte(332, 4)
                                       .byte(333, 31)
                                       .int32(336, -7)
                                       .byte(340, 38)
                                       .int32(344, 16777215)
                                       .byte(348, 2)
                                       .bytes(352, {30, 0, 30, 0, 1})
                                       .byte(360, 120)
                                       .byte(368, 16);
        QTest::newRow("itm") << "item.itm" << item.itm();
        QTest::newRow("hif") << "item.hif" << item.hif();
    }
    void readThenSaveGivesTheSameBytes()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, file);
        StartedEditor ed;
        itemfile::Load_ItemFile(*ed, ed.writeFile(name, file));
        QVERIFY(ed.prompts.messages.isEmpty());
        // Keeps the extension, because the writer picks its format from the name of the target and
        // not from the file that was loaded.
        const QString out = ed.path(QStringLiteral("out.") + name.right(3));
        itemfile::Save_ItemFile(*ed, out);
        // Puts the texts of unexpected messages, joined by bars, into the test output.
        QVERIFY2(ed.prompts.messages.isEmpty(), qPrintable(ed.prompts.texts().join('|')));
        QCOMPARE(ed.readFile(QFileInfo(out).fileName()), file);
        QCOMPARE(ed->s.LoadingFields, 0);
    }

    void headers()
    {
        StartedEditor ed;
        itemfile::Save_ItemFile(*ed, ed.path(QStringLiteral("a.itm")));
        itemfile::Save_ItemFile(*ed, ed.path(QStringLiteral("a.HiF")));
        // An extension the writer does not know gives an .itm file, although the reader would
        // refuse to load it under that name.
        itemfile::Save_ItemFile(*ed, ed.path(QStringLiteral("a.txt")));
        const QByteArray itm = ed.readFile(QStringLiteral("a.itm"));
        const QByteArray hif = ed.readFile(QStringLiteral("a.HiF"));
        // Both formats are 400 bytes long but divide them differently: 32 of header and 368 of
        // record for .itm, 28 and 372 for .hif.
        QCOMPARE(itm.size(), 400);
        QCOMPARE(hif.size(), 400);
        // The text has 28 characters and four zeros fill it up to 32. In the .hif below, 18
        // characters and ten zeros make 28.
        QCOMPARE(itm.left(32), QByteArray("ITM01.I'll get that al'Thor!") + QByteArray(4, '\0'));
        QCOMPARE(hif.left(28), QByteArray("HELLFIRE ITEM FILE") + QByteArray(10, '\0'));
        QCOMPARE(ed.readFile(QStringLiteral("a.txt")), itm);
    }

    // Field texts and the bytes they are saved as.
    void encodings_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("offset");
        QTest::addColumn<QByteArray>("bytes");
        // The bonus takes one byte and the three after it are zero. Writing -1 as a four-byte
        // number would give ffffffff instead. Negative values have 256 added, so -127 becomes 129,
        // which is 0x81.
        QTest::newRow("spell bonus -1") << "SpellBonus" << "-1" << 304 << QByteArray::fromHex("ff000000");
        QTest::newRow("spell bonus 128") << "SpellBonus" << "128" << 304 << QByteArray::fromHex("80000000");
        QTest::newRow("spell bonus -127") << "SpellBonus" << "-127" << 304 << QByteArray::fromHex("81000000");
        // Multiplied by 64: 1.5 gives 96 = 0x60, and 1.5625 gives 100 = 0x64.
        QTest::newRow("mana 1.5") << "ManaBonus" << "1.5" << 284 << QByteArray::fromHex("60000000");
        QTest::newRow("mana 1.5625") << "ManaBonus" << "1.5625" << 284 << QByteArray::fromHex("64000000");
        QTest::newRow("light 30") << "LightRad" << "30" << 300 << QByteArray::fromHex("03000000");
        // Divided by 10 and then rounded, with halves going to the even neighbour: 1.5 and 2.5
        // both give 2.
        QTest::newRow("light 15 to even") << "LightRad" << "15" << 300 << QByteArray::fromHex("02000000");
        QTest::newRow("light 25 to even") << "LightRad" << "25" << 300 << QByteArray::fromHex("02000000");
        QTest::newRow("light -20") << "LightRad" << "-20" << 300 << QByteArray::fromHex("feffffff");
        // Text that is not a number is saved as 0 without a message. A fraction is rounded like
        // the others, so 2.5 gives 2.
        QTest::newRow("Key7 not a number") << "Key7" << "abc" << 12 << QByteArray::fromHex("00");
        QTest::newRow("Key7 2.5") << "Key7" << "2.5" << 12 << QByteArray::fromHex("02");
        QTest::newRow("gold") << "IDGold" << "300" << 200 << QByteArray::fromHex("2c010000");
        // The expected bytes cover the whole 64-byte field, so leftovers behind the name would be
        // noticed. With 63 characters there is room for exactly one closing zero.
        QTest::newRow("name") << "IDName" << "Sword" << 125 << QByteArray("Sword") + QByteArray(59, '\0');
        QTest::newRow("63 characters") << "UIDName" << QString(63, 'n') << 61 << QByteArray(63, 'n') + '\0';
        // Names are stored in Windows-1252: the euro sign, three bytes in UTF-8, becomes the
        // single byte 0x80.
        QTest::newRow("1252 name") << "IDName" << QString::fromUtf8("\xE2\x82\xAC") << 125 << QByteArray("\x80") + QByteArray(63, '\0');
    }
    void encodings()
    {
        QFETCH(QString, field);
        QFETCH(QString, text);
        QFETCH(int, offset);
        QFETCH(QByteArray, bytes);
        StartedEditor ed;
        // The cast is unchecked, so a row may name text fields only.
        auto* f = static_cast<TextField*>(ed->f.find(field));
        f->setText(text);
        itemfile::Save_ItemFile(*ed, ed.path(QStringLiteral("a.itm")));
        QVERIFY2(ed.prompts.messages.isEmpty(), qPrintable(ed.prompts.texts().join('|')));
        // Record offsets start behind the 32-byte .itm header. Just the listed bytes are compared,
        // so a row with a single byte says nothing about its neighbours.
        QCOMPARE(ed.readFile(QStringLiteral("a.itm")).mid(32 + offset, bytes.size()), bytes);
        // The conversion to an unsigned byte must not leak back into the field: after saving -1 it
        // still reads -1, not 255.
        if (field == QLatin1String("SpellBonus"))
            QCOMPARE(f->text(), text); // the field keeps what the user sees
    }

    // The reverse of the reader's renumbering. Going to .itm, codes from 87 to 91 lose 4 (91
    // becomes 87) and those from 93 on lose 5 (93 becomes 88, 166 becomes 161). A .hif takes the
    // code as it is.
    void itemClassNumbering_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("diablo");
        QTest::newRow("82") << 82 << 82;
        QTest::newRow("87") << 87 << 83;
        QTest::newRow("91") << 91 << 87;
        QTest::newRow("93") << 93 << 88;
        QTest::newRow("97") << 97 << 92;
        QTest::newRow("166") << 166 << 161;
    }
    void itemClassNumbering()
    {
        QFETCH(int, code);
        QFETCH(int, diablo);
        StartedEditor ed;
        ed->f.ItemClassList.setIndex(code);
        // One answer is enough, since the .hif save does not ask. For the codes that raise no
        // warning it goes unused.
        ed.prompts.answers = {Answer::Yes}; // past 160 the warning asks
        itemfile::Save_ItemFile(*ed, ed.path(QStringLiteral("a.itm")));
        itemfile::Save_ItemFile(*ed, ed.path(QStringLiteral("a.hif")));
        // The step through uchar is needed where char is signed; 161 would otherwise compare as
        // -95.
        QCOMPARE(int(uchar(ed.readFile(QStringLiteral("a.itm"))[32 + 360])), diablo);
        QCOMPARE(int(uchar(ed.readFile(QStringLiteral("a.hif"))[28 + 360])), code);
    }

    void effectBitsOnlyInHellfire()
    {
        StartedEditor ed;
        ed->f.Doppel.setValue(1);
        for (CheckField* flag : ed->f.flags())
            flag->setValue(1);
        itemfile::Save_ItemFile(*ed, ed.path(QStringLiteral("a.itm")));
        itemfile::Save_ItemFile(*ed, ed.path(QStringLiteral("a.hif")));
        const QByteArray hif = ed.readFile(QStringLiteral("a.hif"));
        // Doppel is bit 4 of byte 368, hence 0x10, and the three bytes after it are zero. The
        // comparison runs to the end of the file, so it also proves that nothing follows them.
        QCOMPARE(hif.mid(28 + 368), QByteArray::fromHex("10000000"));
        QCOMPARE(hif.mid(28 + 216, 4), QByteArray::fromHex("ffffffff"));
        // Offset 32 + 368 is exactly the end of the 400 bytes, so mid() returns an empty array.
        QCOMPARE(ed.readFile(QStringLiteral("a.itm")).mid(32 + 368), QByteArray());
    }

    // An item saved over any file leaves exactly the item: nothing of a
    // longer file survives past it.
    void anItemSavedOverAFileIsExactlyTheItem()
    {
        StartedEditor ed;
        itemfile::Save_ItemFile(*ed, ed.path(QStringLiteral("fresh.itm")));
        const QByteArray item = ed.readFile(QStringLiteral("fresh.itm"));
        QCOMPARE(item.size(), 400);
        // One old file is shorter than an item, one is a single byte longer, and two are longer by
        // far.
        for (const int size : {368, 401, 500, 5000}) {
            const QString name = QStringLiteral("old%1.itm").arg(size);
            ed.writeFile(name, QByteArray(size, 'L'));
            itemfile::Save_ItemFile(*ed, ed.path(name));
            QCOMPARE(ed.readFile(name), item);
        }
    }

    // Nothing is written over a saved game or a game archive, whatever its
    // name; a file that merely begins like one is an ordinary file.
    void savedGamesAreNeverWrittenOver_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("refused");
        // The length is passed so that exactly these four signature bytes come first. The filler
        // makes the file larger than an item, so a partial overwrite would show.
        const QByteArray archive = QByteArray("MPQ\x1A", 4) + QByteArray(600, 's');
        QTest::newRow("saved game") << "single_0.sv" << archive << true;
        QTest::newRow("archive named as an item") << "hero.itm" << archive << true;
        QTest::newRow("Hellfire target") << "hero.hif" << archive << true;
        // Four bytes are the least that can hold the signature; a check that wanted a longer file
        // would let this one be overwritten.
        QTest::newRow("signature only") << "four.itm" << QByteArray("MPQ\x1A", 4) << true;
        // Differs in the fourth byte alone, so comparing just the three letters would wrongly
        // refuse it.
        QTest::newRow("not the signature") << "mpq.itm" << QByteArray("MPQ!") + QByteArray(600, 's') << false;
    }
    void savedGamesAreNeverWrittenOver()
    {
        QFETCH(QString, target);
        QFETCH(QByteArray, bytes);
        QFETCH(bool, refused);
        StartedEditor ed;
        const QString path = ed.writeFile(target, bytes);
        const itemfile::SaveResult result = itemfile::Save_ItemFile(*ed, path);
        // An ordinary file is replaced, and its 604 bytes shrink to the 400 of an item.
        if (!refused) {
            QCOMPARE(result, itemfile::SaveResult::Saved);
            QCOMPARE(ed.readFile(target).size(), 400);
            return;
        }
        QCOMPARE(result, itemfile::SaveResult::Refused);
        QCOMPARE(ed.readFile(target), bytes);
        QCOMPARE(ed.prompts.messages.size(), 1);
        QCOMPARE(ed.prompts.messages.first().title, QStringLiteral("Error"));
        QCOMPARE(ed.prompts.messages.first().file, path);
        // A third file here would be something the refused save had left behind.
        QCOMPARE(QDir(ed.dir.path()).entryList(QDir::Files).size(), 2); // the target and the data file
    }

    void warningTexts_data()
    {
        QTest::addColumn<int>("mask");
        QTest::addColumn<QString>("text");
        // Ordered by mask, with text n at index n - 1. Bit 1 is the graphic, 2 the spell, 4 the
        // unique list and 8 the class, so mask 5 = 1 + 4 names the graphic and the unique list.
        // One name takes "is Out of Range", several take "Are out of Range".
        const char* texts[] = {"Item Graphic is Out of Range",
                               "Spell Name is Out of Range",
                               "Item Graphic, Spell Name Are out of Range",
                               "Unique List is Out of Range",
                               "Item Graphic, Unique List Are out of Range",
                               "Spell Name, Unique List Are out of Range",
                               "Item Graphic, Spell Name, Unique List Are out of Range",
                               "Item Class is Out of Range",
                               "Item Graphic, Item Class Are out of Range",
                               "Spell Name, Item Class Are out of Range",
                               "Item Graphic, Spell Name, Item Class Are out of Range",
                               "Unique List, Item Class Are out of Range",
                               "Item Graphic, Unique List, Item Class Are out of Range",
                               "Spell Name, Unique List, Item Class Are out of Range",
                               "Item Graphic, Spell Name, Unique List, Item Class Are out of Range"};
        for (int mask = 1; mask <= 15; ++mask)
            QTest::newRow(QByteArray::number(mask).constData()) << mask << QString::fromLatin1(texts[mask - 1]);
    }
    void warningTexts()
    {
        QFETCH(int, mask);
        QFETCH(QString, text);
        QCOMPARE(itemfile::saveRangeText(mask), text);
    }

    // Which list positions pass for a Diablo file; the mini data file's
    // entries start with their own index.
    void warningBounds_data()
    {
        QTest::addColumn<QString>("list");
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("firstLine"); // empty: no warning
        // The rows come in pairs around a limit: the last position that passes and the first that
        // warns.
        QTest::newRow("graphic 167") << "Graphic" << 167 << "";
        QTest::newRow("graphic 168") << "Graphic" << 168 << "Warning: Item Graphic is Out of Range";
        QTest::newRow("spell 36") << "SpellName" << 36 << "";
        QTest::newRow("spell 37") << "SpellName" << 37 << "Warning: Spell Name is Out of Range";
        QTest::newRow("unique 89") << "ShowStUnList" << 89 << "";
        QTest::newRow("unique 90") << "ShowStUnList" << 90 << "Warning: Unique List is Out of Range";
        QTest::newRow("class 160") << "ItemClassList" << 160 << "";
        QTest::newRow("class 161") << "ItemClassList" << 161 << "Warning: Item Class is Out of Range";
        QTest::newRow("class 82") << "ItemClassList" << 82 << "";
        // The class is not a simple upper limit. Codes 83 to 86 and 92 have no number in the
        // Diablo numbering, so they warn although 87 passes.
        QTest::newRow("hellfire oil 83") << "ItemClassList" << 83 << "Warning: Item Class is Out of Range";
        QTest::newRow("hellfire oil 86") << "ItemClassList" << 86 << "Warning: Item Class is Out of Range";
        QTest::newRow("class 87") << "ItemClassList" << 87 << "";
        QTest::newRow("scroll of search 92") << "ItemClassList" << 92 << "Warning: Item Class is Out of Range";
    }
    void warningBounds()
    {
        QFETCH(QString, list);
        QFETCH(int, index);
        QFETCH(QString, firstLine);
        StartedEditor ed;
        static_cast<ListField*>(ed->f.find(list))->setIndex(index);
        // Queued for each row, since the table decides whether the question comes up. Yes lets the
        // save go on, so the written bytes can be checked below.
        ed.prompts.answers = {Answer::Yes};
        itemfile::Save_ItemFile(*ed, ed.path(QStringLiteral("a.itm")));
        if (firstLine.isEmpty()) {
            QVERIFY(ed.prompts.messages.isEmpty());
            return;
        }
        QCOMPARE(ed.prompts.messages.size(), 1);
        const MessageRequest& m = ed.prompts.messages.first();
        // The whole text is compared, with its line breaks and its spelling, so changing a word of
        // the warning means changing it here too.
        QCOMPARE(m.text, firstLine + "\r\nUsing This Item in Diablo will Cause\r\nDiablo to Crash and Your Charictor to be lost.\r\n\r\n"
                                     "Do You Want to Continue With Save");
        QCOMPARE(m.title, QStringLiteral("Warning"));
        QCOMPARE(m.buttons, MessageButtons::YesNo);
        QCOMPARE(m.defaultAnswer, Answer::Yes);
        QCOMPARE(m.icon, MessageIcon::Exclamation);
        // Yes: written as it stands, a Hellfire-only class under its own number.
        const QByteArray saved = ed.readFile(QStringLiteral("a.itm"));
        QCOMPARE(saved.size(), 400);
        // Leaves out 161, which does have a Diablo number and is written as 161 - 5 = 156. The
        // class rows that get here with a lower index are 83, 86 and 92.
        if (list == QLatin1String("ItemClassList") && index < 93)
            QCOMPARE(int(uchar(saved[32 + 360])), index);
    }

    void answeringNoWritesNothing()
    {
        StartedEditor ed;
        // Both positions are past their limits, 167 and 89, yet they lead to one question per save
        // that names both.
        ed->f.Graphic.setIndex(200);
        ed->f.ShowStUnList.setIndex(100);
        const QString existing = ed.writeFile(QStringLiteral("old.itm"), QByteArray(450, 'o'));
        // One No for the save over an existing file and one for the save to a new name. Neither
        // may touch the disk.
        ed.prompts.answers = {Answer::No, Answer::No};
        itemfile::Save_ItemFile(*ed, existing);
        itemfile::Save_ItemFile(*ed, ed.path(QStringLiteral("new.itm")));
        QCOMPARE(ed.readFile(QStringLiteral("old.itm")), QByteArray(450, 'o'));
        QVERIFY(!QFileInfo::exists(ed.path(QStringLiteral("new.itm"))));
        QVERIFY(ed->s.CancelSave);
        QVERIFY(ed.prompts.messages.first().text.startsWith(QStringLiteral("Warning: Item Graphic, Unique List Are out of Range\r\n")));

        // A Hellfire file is never checked.
        itemfile::Save_ItemFile(*ed, ed.path(QStringLiteral("new.hif")));
        // Still the two warnings from before. The save goes through although CancelSave was set by
        // the previous one, so an earlier No does not block it.
        QCOMPARE(ed.prompts.messages.size(), 2);
        QVERIFY(QFileInfo::exists(ed.path(QStringLiteral("new.hif"))));
    }

    // A save that cannot be done says so and leaves the target as it was.
    void failures_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("setup");
        // The text is below 256 but rounds up to it, so the range has to be checked after
        // rounding. Cutting it to a byte would store 0.
        QTest::newRow("byte rounds to 256") << "a.itm" << "Key5=255.7";
        QTest::newRow("no entry selected") << "a.itm" << "ItemTypeList=-1";
        QTest::newRow("negative requirement") << "a.itm" << "StrenghtRequired=-5";
        QTest::newRow("missing folder") << "nowhere/a.itm" << "";
        QTest::newRow("target is a folder") << "folder.itm" << "";
        // These two formats can be loaded but not written; the capital letters in the next row
        // show that case does not matter.
        QTest::newRow("mif") << "a.mif" << "";
        QTest::newRow("die") << "a.DIE" << "";
    }
    void failures()
    {
        QFETCH(QString, target);
        QFETCH(QString, setup);
        StartedEditor ed;
        // Made for every row, though a single one saves to it. It is a folder, so the file listing
        // at the end does not pick it up.
        QDir(ed.dir.path()).mkdir(QStringLiteral("folder.itm"));
        const QByteArray old(450, 'o');
        // Gives the target old contents to lose, except where its folder is missing or the target
        // itself is a folder.
        if (!target.contains('/') && target != QLatin1String("folder.itm"))
            ed.writeFile(target, old);
        if (!setup.isEmpty()) {
            // The setup has the form field=value. A list takes the value as an index, so -1 clears
            // the selection; other fields take it as text.
            const QString name = setup.section('=', 0, 0), value = setup.section('=', 1);
            if (auto* list = dynamic_cast<ListField*>(ed->f.find(name)))
                list->setIndex(value.toInt());
            else
                static_cast<TextField*>(ed->f.find(name))->setText(value);
        }
        itemfile::Save_ItemFile(*ed, ed.path(target));
        // Exactly one message: a failure must be neither silent nor reported a second time further
        // up.
        QCOMPARE(ed.prompts.messages.size(), 1);
        QCOMPARE(ed.prompts.messages.first().title, QStringLiteral("Error"));
        QVERIFY2(ed.prompts.messages.first().text.startsWith(QStringLiteral("Error: ")), qPrintable(ed.prompts.messages.first().text));
        // The counter has to return to 0 on the failing paths too, not just after a finished save.
        QCOMPARE(ed->s.LoadingFields, 0);
        if (!target.contains('/') && target != QLatin1String("folder.itm"))
            QCOMPARE(ed.readFile(target), old);
        // A save that failed halfway must not leave a temporary file next to the target.
        QCOMPARE(QDir(ed.dir.path()).entryList(QDir::Files).filter(QStringLiteral(".tmp")), QStringList());
    }

    void emptyPathWritesNothing()
    {
        StartedEditor ed;
        // As with loading, an empty path is passed over without a message.
        itemfile::Save_ItemFile(*ed, QString());
        QVERIFY(ed.prompts.messages.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestWriter)
#include "tst_writer.moc"
