// Item codes wherever an item is read: the record they give in place of an
// item file or SAVE:SLOT, the editor's new item, and the code found in a
// pasted text.

#include "app/CodedItem.h"
#include "app/ItemForSave.h"
#include "app/SavedItem.h"
#include "app/Startup.h"
#include "itemfile/RecordCodec.h"
#include "saves/SavedGame.h"
#include "support/PackedHero.h"
#include "support/RecordBuilder.h"
#include "support/SaveArchive.h"
#include "support/SaveScenes.h"
#include "support/SinglePlayerSave.h"
#include "support/StartedEditor.h"

#include <QDir>
#include <QScopeGuard>
#include <QTest>

using namespace vandrel;
using namespace vandrel::test;

namespace {

QString codeOf(const QByteArray& record, bool hellfire, itemcode::Kind* kind = nullptr)
{
    const auto code = itemcode::encode({hellfire ? Game::Hellfire : Game::Diablo, record});
    if (const QString* why = std::get_if<QString>(&code))
        qFatal("no code: %s", qPrintable(*why));
    if (kind)
        *kind = std::get<itemcode::Code>(code).kind;
    return std::get<itemcode::Code>(code).text;
}

// Why a value-or-reason holds no value; empty when it holds one.
template <class T> QString reasonOf(const std::variant<T, QString>& v)
{
    return std::holds_alternative<QString>(v) ? std::get<QString>(v) : QString();
}

} // namespace

class TestCodedItem : public QObject {
    Q_OBJECT

private slots:
    // Every item of every kind of save comes back from its code byte for
    // byte, through the same door as an item file or SAVE:SLOT; the items a
    // save keeps only packed are made by the game, so their codes are packed.
    void everyKindOfSaveItemRoundTrips_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("name");
        QTest::newRow("Diablo") << "Diablo" << "single_0.sv";
        QTest::newRow("Diablo, the port's") << "Diablo, the port's" << "single_1.sv";
        QTest::newRow("Hellfire, the port's") << "Hellfire, the port's" << "single_0.hsv";
        QTest::newRow("Diablo shareware") << "Diablo shareware" << "spawn0.sv";
        QTest::newRow("the port's stash") << "stash" << "stash.sv";
        QTest::newRow("multiplayer, packed only") << "multiplayer" << "multi_0.sv";
        QTest::newRow("Hellfire multiplayer, packed only") << "multiplayer" << "multi_1.hsv";
    }
    void everyKindOfSaveItemRoundTrips()
    {
        QFETCH(QString, kind);
        QFETCH(QString, name);
        QTemporaryDir dir;
        const QString path = dir.filePath(name);
        if (kind == "Diablo" || kind == "Diablo, the port's") {
            scene::Hero hero;
            hero.port = kind != "Diablo";
            QVERIFY(hero.writeTo(path));
        } else if (kind == "Hellfire, the port's" || kind == "Diablo shareware") {
            SinglePlayerSave save;
            save.hellfire = kind.startsWith("Hellfire");
            save.shareware = kind.contains("shareware");
            save.port = !save.shareware;
            QVERIFY(save.writeTo(path));
        } else if (kind == "stash") {
            QVERIFY(scene::Stash().writeTo(path));
        } else {
            PackedHeroBuilder hero;
            hero.body(4, packedItem(1000, 0x114, 120, 2, 27, 40)).belt(1, packedItem(15, 0x128, 109));
            hero.inventory(0, packedItem(77, 0x0105, 24), 0).inventoryCount(1);
            QVERIFY(writeSave(path, {{"hero", hero.bytes(), saves::MultiPlayerPassword}}));
        }
        const auto opened = saves::openSave(path);
        QVERIFY2(std::holds_alternative<saves::SaveContents>(opened), qPrintable(reasonOf(opened)));
        const auto& contents = std::get<saves::SaveContents>(opened);
        QVERIFY(contents.items.size() >= 2);
        for (const saves::SavedItem& item : contents.items) {
            itemcode::Kind codeKind;
            const QString code = codeOf(item.record, contents.hellfire, &codeKind);
            if (item.regenerated) {
                QCOMPARE(codeKind, itemcode::Kind::Packed);
                QVERIFY(code.size() <= itemcode::MaxPackedLength);
            }
            const auto source = app::sourceRecordOf(code);
            QVERIFY2(std::holds_alternative<app::SourceRecord>(source), qPrintable(reasonOf(source)));
            QCOMPARE(std::get<app::SourceRecord>(source).record, item.record);
            QCOMPARE(std::get<app::SourceRecord>(source).hellfire, contents.hellfire);
            // The same as the save's own slot gives.
            const auto slot = app::sourceRecordOf(path + ':' + item.slot);
            QCOMPARE(std::get<app::SourceRecord>(slot).record, std::get<app::SourceRecord>(source).record);
        }
    }

    // A code opens as a new item, read as its file would be read; a damaged
    // one is one error that names it, and the item in hand stays.
    void openedAsANewItem()
    {
        StartedEditor ed;
        const RecordBuilder item = RecordBuilder().int32(204, 33).text(125, "Blade");
        const QString file = ed.writeFile("blade.hif", item.hif());
        QVERIFY(app::Load_ItemFileOrSavedItem(*ed, file));
        const QByteArray fromFile = std::get<QByteArray>(itemfile::encodeRecord(*ed, true));

        const QString code = codeOf(item.record(372), true);
        QVERIFY(app::Load_ItemFileOrSavedItem(*ed, code));
        QCOMPARE(ed->s.CurrentFileName, QString());
        QCOMPARE(ed->f.Caption.shown(), QString("Vandrel *"));
        QCOMPARE(ed->s.ItemGame, Game::Hellfire);
        QCOMPARE(std::get<QByteArray>(itemfile::encodeRecord(*ed, true)), fromFile);
        QCOMPARE(ed.settings.values.value("File1"), QString()); // no recent file

        QString damaged = code;
        damaged[12] = damaged[12] == 'A' ? 'B' : 'A';
        QVERIFY(!app::Load_ItemFileOrSavedItem(*ed, damaged));
        QCOMPARE(ed.prompts.messages.size(), 1);
        QCOMPARE(ed.prompts.messages[0].file, damaged);
        QCOMPARE(ed.prompts.messages[0].text, QString("Error: the item code is damaged: a character is wrong, missing or out of place"));
        QCOMPARE(ed->f.MinDamage.text(), QString("33"));
        QVERIFY(std::holds_alternative<QString>(app::sourceRecordOf(damaged)));

        // `vandrel CODE` opens the item too.
        StartedEditor started(miniReferenceFile(), code);
        QCOMPARE(started->f.MinDamage.text(), QString("33"));
        QCOMPARE(started->s.CurrentFileName, QString());
        QVERIFY(started->itemChanged());
    }

    // What a later start of the program hands over replaces the item in
    // the fields only after the question about its changes; a file's name
    // is made absolute where it was given.
    void handedOverByALaterStart()
    {
        StartedEditor ed;
        QVERIFY(app::Load_ItemFileOrSavedItem(*ed, codeOf(RecordBuilder().int32(204, 33).record(), false)));
        QVERIFY(ed->itemChanged());
        const QString other = codeOf(RecordBuilder().int32(204, 7).record(), false);
        ed.prompts.answers = {Answer::Cancel};
        app::openHandedCommandLine(*ed, other);
        QCOMPARE(ed.prompts.messages.size(), 1);
        QCOMPARE(ed->f.MinDamage.text(), QString("33"));
        ed.prompts.answers = {Answer::Discard};
        app::openHandedCommandLine(*ed, other);
        QCOMPARE(ed->f.MinDamage.text(), QString("7"));

        QCOMPARE(app::commandLineToHand(other), other);
        QCOMPARE(app::commandLineToHand("sword.itm"), QDir::current().absoluteFilePath("sword.itm"));
        QCOMPARE(app::commandLineToHand(QString()), QString());
    }

    // A file is always the file, whatever its name looks like.
    void aFileNamedLikeACodeIsTheFile()
    {
        StartedEditor ed;
        const QString code = codeOf(RecordBuilder().int32(204, 5).record(), false);
        const QString before = QDir::currentPath();
        QDir::setCurrent(ed.dir.path());
        const auto back = qScopeGuard([&] { QDir::setCurrent(before); });
        QVERIFY(app::isItemCode(code));
        ed.writeFile(code, RecordBuilder().int32(204, 9).itm());
        QVERIFY(!app::isItemCode(code));
        QVERIFY(!app::isItemCode("notes.txt"));
    }
};

QTEST_GUILESS_MAIN(TestCodedItem)
#include "tst_codeditem.moc"
