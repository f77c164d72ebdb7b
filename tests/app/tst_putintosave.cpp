// File > Put Item into Saved Game with scripted dialogs: the places offered,
// the confirmation naming the backup, the item in the save afterwards, and a
// message box for what cannot be done.

#include "app/PutIntoSave.h"
#include "itemfile/Reader.h"
#include "saves/SaveEditor.h"
#include "support/SinglePlayerSave.h"
#include "support/StartedEditor.h"

#include <QTest>

using namespace vandrel;
using namespace vandrel::test;

namespace {

saves::SaveContents listed(const QString& path)
{
    auto opened = saves::EditableSave::open(path);
    if (!std::holds_alternative<saves::EditableSave>(opened))
        qFatal("cannot open %s", qPrintable(path));
    return std::get<saves::EditableSave>(opened).contents();
}

QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class TestPutIntoSave : public QObject {
    Q_OBJECT

private slots:
    void putsTheEditorsItem()
    {
        StartedEditor ed(shippedReferenceFile());
        itemfile::Load_ItemFile(*ed, QStringLiteral(VANDREL_SOURCE_DIR "/examples/Short Sword.itm"));
        const QString save = ed.path(QStringLiteral("single_0.sv"));
        QVERIFY(SinglePlayerSave().writeTo(save));
        ed.prompts.messages.clear();
        ed.prompts.openAnswers.push_back(save);
        ed.prompts.picks.push_back(0);
        ed.prompts.answers.push_back(Answer::Yes);
        app::PutItemIntoSave_Click(*ed);

        QCOMPARE(ed.prompts.pickRequests.size(), 1);
        QStringList offered;
        for (const SavedItemEntry& e : ed.prompts.pickRequests[0])
            offered << e.slot + QLatin1Char(' ') + e.name;
        QCOMPARE(offered, (QStringList{"inventory@4,0 free", "body/head replace Helm", "body/left-hand replace Short Sword",
                                       "inventory/0 replace Potion of Healing", "inventory/1 replace Gold",
                                       "inventory/2 replace Short Bow", "belt/0 replace Potion of Healing"}));
        QCOMPARE(ed.prompts.messages.size(), 2);
        QCOMPARE(ed.prompts.messages[0].buttons, MessageButtons::YesNo);
        QVERIFY(ed.prompts.messages[0].text.contains(save + ".bak"));
        QVERIFY(ed.prompts.messages[0].text.contains("Load Game"));
        QCOMPARE(ed.prompts.messages[1].text,
                 QStringLiteral("Put Short Sword at inventory/3.\nThe save as it was is in %1.bak.").arg(save));
        const saves::SaveContents contents = listed(save);
        const saves::SavedItem* put = saves::findSlot(contents, "inventory/3");
        QVERIFY(put);
        QCOMPARE(saves::shownName(put->record), QStringLiteral("Short Sword"));
        QCOMPARE(put->cells, std::optional(saves::CellRect{4, 0, 1, 3}));
    }

    // A place the item does not fit, a No at the confirmation and a save that
    // takes no item: the save stays as it was.
    void nothingWrittenUnlessDone()
    {
        StartedEditor ed(shippedReferenceFile());
        itemfile::Load_ItemFile(*ed, QStringLiteral(VANDREL_SOURCE_DIR "/examples/Short Sword.itm"));
        const QString save = ed.path(QStringLiteral("single_0.sv"));
        QVERIFY(SinglePlayerSave().writeTo(save));
        const QByteArray before = readFile(save);

        ed.prompts.messages.clear();
        ed.prompts.openAnswers.push_back(save);
        ed.prompts.picks.push_back(3); // replace the potion at inventory/0
        ed.prompts.answers.push_back(Answer::Yes);
        app::PutItemIntoSave_Click(*ed);
        QCOMPARE(ed.prompts.messages.size(), 2);
        QCOMPARE(ed.prompts.messages[1].icon, MessageIcon::Exclamation);
        QVERIFY2(ed.prompts.messages[1].text.endsWith("the item takes 1 x 3 cells and inventory/0 takes 1 x 1 cells"),
                 qPrintable(ed.prompts.messages[1].text));

        ed.prompts.messages.clear();
        ed.prompts.openAnswers.push_back(save);
        ed.prompts.picks.push_back(0);
        ed.prompts.answers.push_back(Answer::No);
        app::PutItemIntoSave_Click(*ed);
        QCOMPARE(ed.prompts.messages.size(), 1);
        QCOMPARE(readFile(save), before);
        QVERIFY(!QFile::exists(save + ".bak"));

        // A save of the shareware version takes no item: said at once,
        // without a list of places.
        SinglePlayerSave shareware;
        shareware.shareware = true;
        const QString spawn = ed.path(QStringLiteral("spawn_0.sv"));
        QVERIFY(shareware.writeTo(spawn));
        const QByteArray spawnBefore = readFile(spawn);
        ed.prompts.messages.clear();
        ed.prompts.pickRequests.clear();
        ed.prompts.openAnswers.push_back(spawn);
        app::PutItemIntoSave_Click(*ed);
        QCOMPARE(ed.prompts.pickRequests.size(), 0);
        QCOMPARE(ed.prompts.messages.size(), 1);
        QVERIFY2(ed.prompts.messages[0].text.contains("shareware"), qPrintable(ed.prompts.messages[0].text));
        QCOMPARE(readFile(spawn), spawnBefore);
    }
};

QTEST_GUILESS_MAIN(TestPutIntoSave)
#include "tst_putintosave.moc"
