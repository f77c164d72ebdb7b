// Items taken from saved games into the editor.

#include "app/FileCommands.h"
#include "app/GenuineCheck.h"
#include "app/SavedGameCommands.h"
#include "app/SavedItem.h"
#include "app/VaultItem.h"
#include "data/Settings.h"
#include "itemfile/Reader.h"
#include "itemfile/RecordCodec.h"
#include "saves/SavedGame.h"
#include "support/RecordBuilder.h"
#include "support/PackedHero.h"
#include "support/SaveArchive.h"
#include "support/SaveBuilder.h"
#include "support/StartedEditor.h"
#include "vault/Vault.h"

#include <QDir>
#include <QTest>

using namespace vandrel;
using namespace vandrel::test;

namespace {

// Every field's value, by name.
QStringList fieldValues(Editor& ed)
{
    QStringList values;
    for (Control* c : ed.f.controls()) {
        switch (c->kind()) {
        case Control::Kind::Text: values << c->name() + QLatin1Char('=') + static_cast<TextField*>(c)->text(); break;
        case Control::Kind::List: values << c->name() + QLatin1Char('=') + QString::number(static_cast<ListField*>(c)->index()); break;
        case Control::Kind::Check: values << c->name() + QLatin1Char('=') + QString::number(static_cast<CheckField*>(c)->value()); break;
        default: break;
        }
    }
    return values;
}

// A record the reference data can show: a sword-like item with names, seeds
// and an item class that the two games number differently.
QByteArray sampleRecord(int size)
{
    return RecordBuilder()
        .bytes(0, {9, 8, 7, 6})
        .int32(8, 1)
        .text(61, "Short Sword")
        .text(125, "Short Sword of Pain")
        .byte(190, 90)
        .int32(204, 3)
        .int32(208, 7)
        .record(size);
}

} // namespace

class TestSavedItem : public QObject {
    Q_OBJECT

private slots:
    void references_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("save");
        QTest::addColumn<QString>("slot");
        QTest::newRow("body") << "/s/single_0.sv:body/left-hand" << "/s/single_0.sv" << "body/left-hand";
        QTest::newRow("colon in the folder") << "/a:b/x.hsv:belt/7" << "/a:b/x.hsv" << "belt/7";
        QTest::newRow("stash") << "stash.sv:stash/120" << "stash.sv" << "stash/120";
        QTest::newRow("plain file") << "/s/ring.itm" << "" << "";
        QTest::newRow("unknown body slot") << "x.sv:body/feet" << "" << "";
        QTest::newRow("leading zero") << "x.sv:inventory/03" << "" << "";
        QTest::newRow("no save") << ":inventory/3" << "" << "";
    }
    void references()
    {
        QFETCH(QString, text);
        QFETCH(QString, save);
        QFETCH(QString, slot);
        const auto ref = app::saveReferenceOf(text);
        QCOMPARE(ref ? ref->save : QString(), save);
        QCOMPARE(ref ? ref->slot : QString(), slot);
    }

    void existingFileIsAFile()
    {
        StartedEditor ed;
        QVERIFY(QDir(ed.dir.path()).mkdir(QStringLiteral("x.sv:belt")));
        const QString odd = ed.writeFile(QStringLiteral("x.sv:belt/1"), QByteArray("x"));
        QVERIFY(!app::saveReferenceOf(odd));
        // After an existing file, a slot no save has still names the save's
        // item, for the save to say which slots it has.
        const QString save = ed.writeFile(QStringLiteral("single_0.sv"), QByteArray("x"));
        QCOMPARE(app::saveReferenceOf(save + QStringLiteral(":inventory/99")).value_or(app::SaveReference{}).slot, QStringLiteral("inventory/99"));
        QVERIFY(!app::saveReferenceOf(save + QStringLiteral(":pocket/1")));
    }

    // A record from a save fills the fields exactly as the same record read
    // from an item file of its game.
    void loadsAsTheItemFileWould_data()
    {
        QTest::addColumn<QByteArray>("magic");
        QTest::newRow("Diablo") << QByteArray("RETL");
        QTest::newRow("Hellfire") << QByteArray("HELF");
    }
    void loadsAsTheItemFileWould()
    {
        QFETCH(QByteArray, magic);
        const bool hellfire = magic == "HELF";
        const QByteArray record = sampleRecord(hellfire ? 372 : 368);
        StartedEditor ed;
        const QString itemFile = hellfire ? ed.writeFile(QStringLiteral("a.hif"), QByteArray("HELLFIRE ITEM FILE") + QByteArray(10, '\0') + record)
                                          : ed.writeFile(QStringLiteral("a.itm"), QByteArray("ITM01.I'll get that al'Thor!") + QByteArray(4, '\0') + record);
        itemfile::Load_ItemFile(*ed, itemFile);
        const QStringList expected = fieldValues(*ed);

        const QString save = ed.path(hellfire ? QStringLiteral("single_1.hsv") : QStringLiteral("single_1.sv"));
        QVERIFY(writeSave(save, {{"game", GameFileBuilder(magic.constData()).inventoryCount(2).inventory(1, record).bytes()}}));
        const QStringList recentBefore{ed->s.SettingValues.begin(), ed->s.SettingValues.end()};
        app::New_Click(*ed);
        app::Load_SavedItem(*ed, *app::saveReferenceOf(save + QStringLiteral(":inventory/1")));
        QCOMPARE(fieldValues(*ed), expected);
        QCOMPARE(ed->s.ItemGame, hellfire ? Game::Hellfire : Game::Diablo);
        QCOMPARE(ed->f.Caption.caption(), QStringLiteral("Vandrel - [%1:inventory/1]").arg(save));
        QVERIFY(ed->f.Reload.enabled());
        // A save is not an item file: no recent files, no folders change.
        QCOMPARE(QStringList(ed->s.SettingValues.begin(), ed->s.SettingValues.end()), recentBefore);
    }

    void saveAsksForANewNameAndReloadReadsTheSave()
    {
        StartedEditor ed;
        const QString save = ed.path(QStringLiteral("single_0.sv"));
        QVERIFY(writeSave(save, {{"game", GameFileBuilder("RETL").body(6, sampleRecord(368)).bytes()}}));
        app::Load_SavedItem(*ed, *app::saveReferenceOf(save + QStringLiteral(":body/chest")));
        const QByteArray before = ed.readFile(QStringLiteral("single_0.sv"));

        ed.prompts.saveAnswers.push_back(std::nullopt);
        app::Save_Click(*ed);
        QCOMPARE(ed.prompts.saveRequests.size(), 1);
        QCOMPARE(ed.prompts.saveRequests[0].fileName, QStringLiteral("single_0 body-chest"));
        QCOMPARE(ed.prompts.saveRequests[0].filterIndex, 3); // Diablo Item File (*.Itm)
        QCOMPARE(ed.readFile(QStringLiteral("single_0.sv")), before);

        ed->f.MinDamage.setText(QStringLiteral("99"));
        ed.prompts.answers = {Answer::Discard};
        app::Reload_Click(*ed);
        QCOMPARE(ed->f.MinDamage.text(), QStringLiteral("3"));
    }

    void failuresLeaveTheFields()
    {
        StartedEditor ed;
        const QString save = ed.path(QStringLiteral("single_0.sv"));
        QVERIFY(writeSave(save, {{"game", GameFileBuilder("RETL").bytes()}}));
        itemfile::Load_ItemFile(*ed, ed.writeFile(QStringLiteral("a.itm"), RecordBuilder().int32(204, 5).itm()));
        const QStringList before = fieldValues(*ed);
        const QString caption = ed->f.Caption.caption();
        for (const QString& name : {save + QStringLiteral(":belt/0"), ed.path(QStringLiteral("none.sv:belt/0"))}) {
            ed.prompts.messages.clear();
            app::Load_SavedItem(*ed, *app::saveReferenceOf(name));
            QCOMPARE(ed.prompts.messages.size(), 1);
            QCOMPARE(fieldValues(*ed), before);
            QCOMPARE(ed->f.Caption.caption(), caption);
        }
    }

    // File > Open Saved Game and the recent files hand a save to its window;
    // the item in the editor stays as it is, edited or not.
    void savedGamesOpenInTheirWindow()
    {
        StartedEditor ed;
        const QString save = ed.path(QStringLiteral("single_3.hsv"));
        QVERIFY(writeSave(save, {{"game", GameFileBuilder("HELF").hero("Halia").belt(2, sampleRecord(372)).bytes()}}));
        ed->f.MinDamage.setText(QStringLiteral("7"));
        ed.prompts.openAnswers = {save, std::nullopt};
        app::OpenSavedGame_Click(*ed);
        app::OpenSavedGame_Click(*ed); // cancelled
        QCOMPARE(ed.prompts.openRequests.size(), 2);
        QVERIFY(ed.prompts.openRequests[0].filter.contains(QLatin1String("*.hsv")));
        QCOMPARE(ed.prompts.shownSaves, QStringList{save});

        ed->hooks.Add_RecentFile(save);
        app::LastFile_Click(*ed, 1);
        QCOMPARE(ed.prompts.shownSaves, (QStringList{save, save}));
        QVERIFY(ed.prompts.messages.isEmpty());
        QCOMPARE(ed->f.MinDamage.text(), QStringLiteral("7"));

        // The recent files name a save's hero, and the stash as such; other files have none.
        const QString stash = ed.path(QStringLiteral("stash.sv"));
        QVERIFY(writeSave(stash, {{"spstashitems", stashFile(0, {})}}));
        const QString packed = ed.path(QStringLiteral("multi_0.sv"));
        QVERIFY(writeSave(packed, {{"hero", QByteArray(1266, '\0'), saves::MultiPlayerPassword}}));
        QCOMPARE(app::savedGameOwner(save), QStringLiteral("Halia"));
        QCOMPARE(app::savedGameOwner(stash), QStringLiteral("Stash"));
        QCOMPARE(app::savedGameOwner(packed), QString());
        QCOMPARE(app::savedGameOwner(ed.writeFile(QStringLiteral("a.itm"), RecordBuilder().itm())), QString());
        ed->hooks.Show_RecentFiles();
        QVERIFY(ed->f.lastFiles()[1]->caption().startsWith(QStringLiteral("&1 Halia - ")));
    }

    // A multiplayer save keeps its items packed and takes no changes: opened,
    // it lists its items as the game makes them anew and loads the one
    // picked, which compares as the game's own until it is edited.
    void packedSavesListTheirItemsMadeAnew()
    {
        StartedEditor ed;
        const QString save = ed.path(QStringLiteral("multi_0.sv"));
        const QByteArray sword = test::packedItem(1000, 0x114, 120, 2, 27, 40);
        QVERIFY(writeSave(save, {{"hero", test::PackedHeroBuilder().belt(0, sword).bytes(), saves::MultiPlayerPassword}}));
        ed.prompts.openAnswers.push_back(save);
        ed.prompts.picks.push_back(0);
        app::OpenSavedGame_Click(*ed);
        QVERIFY(ed.prompts.shownSaves.isEmpty());
        QCOMPARE(ed.prompts.pickRequests.size(), 1);
        QCOMPARE(ed.prompts.pickRequests[0].size(), 1);
        QCOMPARE(ed.prompts.pickRequests[0][0].slot, QStringLiteral("belt/0"));
        QCOMPARE(ed->f.IDName.text(), QStringLiteral("Platinum Long Sword"));
        QCOMPARE(ed->f.Caption.caption(), QStringLiteral("Vandrel - [%1:belt/0]").arg(save));

        // The item the game made is genuine under its rules; an edit is
        // named with the game's value, and looking changes nothing, not even
        // a negative spell level that is stored as its byte.
        QCOMPARE(app::genuineLines(*ed, {}), QStringList{QStringLiteral("Genuine: the game makes exactly this item")});
        const QString maxDamage = ed->f.MaxDamage.text();
        ed->f.MaxDamage.setText(QStringLiteral("99"));
        ed->f.SpellBonus.setText(QStringLiteral("-2"));
        ed->setItemUnchanged();
        const QStringList lines = app::genuineLines(*ed, {});
        QCOMPARE(lines.first(), QStringLiteral("Edited"));
        QVERIFY2(lines.contains(QStringLiteral("Max Damage: the game makes %1, this item has 99").arg(maxDamage)), qPrintable(lines.join('\n')));
        QCOMPARE(ed->f.SpellBonus.text(), QStringLiteral("-2"));
        QVERIFY(!ed->itemChanged());
        ed->f.SpellBonus.setText(QStringLiteral("x"));
        QVERIFY(app::genuineLines(*ed, {generate::Engine::Original}).first().startsWith(QStringLiteral("Not compared with the game's item: SpellBonus")));
    }

    // An item from a saved game is compared under the save's rules, whatever
    // the choice says of multiplayer and shareware: a book of Heal Other,
    // which only multiplayer rules make, is the game's from a multiplayer
    // save, and edited once it lies in an item file.
    void itemsFromASaveAreComparedUnderItsRules()
    {
        StartedEditor ed;
        const QString save = ed.path(QStringLiteral("multi_1.sv"));
        const QByteArray book = test::packedItem(15, 0x128, 109);
        QVERIFY(writeSave(save, {{"hero", test::PackedHeroBuilder().belt(1, book).bytes(), saves::MultiPlayerPassword}}));
        QVERIFY(app::Load_SavedItem(*ed, app::SaveReference{save, QStringLiteral("belt/1")}));
        QCOMPARE(ed->f.IDName.text(), QStringLiteral("Book of Heal Other"));

        const QStringList genuine{QStringLiteral("Genuine: the game makes exactly this item")};
        const app::RulesChoice singlePlayer;
        const app::RulesChoice shareware{generate::Engine::Port, true, false};
        for (const app::RulesChoice& chosen : {singlePlayer, shareware}) {
            const app::RulesInUse inUse = app::rulesInUse(*ed, chosen);
            QVERIFY(inUse.fromSave);
            QVERIFY(inUse.rules.multiplayer);
            QVERIFY(!inUse.rules.shareware);
            QCOMPARE(app::genuineLines(*ed, chosen), genuine);
        }

        // Kept in the vault, it keeps the save's rules; the choice may add more.
        const QByteArray record = std::get<QByteArray>(itemfile::encodeRecord(*ed, false));
        auto vault = vault::Vault::open(ed.path(QStringLiteral("vault.db")), vault::Vault::Access::Change);
        QVERIFY(std::holds_alternative<vault::Vault>(vault));
        vault::NewItem kept;
        kept.record = record;
        kept.origin.multiplayer = true;
        QVERIFY(std::holds_alternative<std::vector<qint64>>(std::get<vault::Vault>(vault).add({kept})));
        app::useVault(ed.path(QStringLiteral("vault.db")));
        ed->s.CurrentFileName = QStringLiteral("vault:1");
        QVERIFY(app::rulesInUse(*ed, shareware).rules.multiplayer && app::rulesInUse(*ed, shareware).rules.shareware);
        QCOMPARE(app::genuineLines(*ed, singlePlayer), genuine);

        ed->s.CurrentFileName = ed.path(QStringLiteral("book.itm"));
        QVERIFY(!app::rulesInUse(*ed, singlePlayer).fromSave);
        QCOMPARE(app::genuineLines(*ed, singlePlayer).first(), QStringLiteral("Edited"));
        QCOMPARE(app::genuineLines(*ed, {generate::Engine::Port, false, true}), genuine);
    }

    // A shareware save numbers its items apart.  Taken into the editor, from
    // a whole record and from a packed hero alike, the item is itself (a
    // Buckler, 71 in an item file, not the shareware number 62) and the game's
    // own under the save's shareware rules.
    void sharewareItemsOpenAsThemselves()
    {
        StartedEditor ed;
        const QString packed = ed.path(QStringLiteral("share_0.sv"));
        QVERIFY(writeSave(packed, {{"hero", test::PackedHeroBuilder().body(5, test::packedItem(1000, 0x105, 62, 0, 16, 16)).bytes(),
                                    saves::SharewareMultiPlayerPassword}}));
        const auto listed = saves::openSave(packed);
        QVERIFY(std::holds_alternative<saves::SaveContents>(listed));
        QByteArray stored = saves::findSlot(std::get<saves::SaveContents>(listed), QStringLiteral("body/right-hand"))->record;
        stored[360] = 62;
        const QString whole = ed.path(QStringLiteral("spawn_0.sv"));
        QVERIFY(writeSave(whole, {{"hero", QByteArray(1266, '\0'), saves::SharewareSinglePlayerPassword},
                                  {"game", GameFileBuilder("SHAR").hero("Spawn").body(5, stored).bytes(),
                                   saves::SharewareSinglePlayerPassword}}));

        for (const QString& save : {packed, whole}) {
            QVERIFY(app::Load_SavedItem(*ed, app::SaveReference{save, QStringLiteral("body/right-hand")}));
            QCOMPARE(ed->f.ItemClass.text(), QStringLiteral("71"));
            QCOMPARE(ed->f.UIDName.text(), QStringLiteral("Buckler"));
            const app::RulesInUse inUse = app::rulesInUse(*ed, {});
            QVERIFY(inUse.fromSave && inUse.rules.shareware);
            QCOMPARE(app::genuineLines(*ed, {}), QStringList{QStringLiteral("Genuine: the game makes exactly this item")});
        }
    }
};

QTEST_GUILESS_MAIN(TestSavedItem)
#include "tst_saveditem.moc"
