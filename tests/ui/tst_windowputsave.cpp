// File > Put Item into Saved Game through the real dialogs: the menu entry,
// the file dialog, the list of places, the confirmation and the closing
// message, and the item in the save afterwards.

#include "UiFixture.h"
#include "itemfile/Reader.h"
#include "saves/SaveEditor.h"
#include "support/SinglePlayerSave.h"
#include "ui/SavedItemDialog.h"

#include <QListWidget>

using namespace vandrel;
using namespace vandrel::test;

class TestWindowPutSave : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { m_env = std::make_unique<UiEnvironment>(); }

    void putTheItemIntoASave()
    {
        m_env->forgetSettings();
        WindowFixture w;
        QCOMPARE(w.start(), app::StartResult::Shown);
        itemfile::Load_ItemFile(w.ed(), w.example("Short Sword.itm", "sword.itm"));
        const QString save = w.path("single_0.sv");
        QVERIFY(SinglePlayerSave().writeTo(save));

        auto* put = w.window->findChild<QAction*>("PutSaved");
        QVERIFY(put);
        QCOMPARE(put->text(), QStringLiteral("&Put Item into Saved Game..."));
        NextDialog<QFileDialog> file([&](QFileDialog* d) { answerFileDialog(d, save); });
        QString listTitle;
        QStringList rows;
        NextDialog<ui::SavedItemDialog> list([&](ui::SavedItemDialog* d) {
            listTitle = d->windowTitle();
            for (int i = 0; i < d->list()->count(); ++i)
                rows << d->list()->item(i)->text();
            d->list()->setCurrentRow(0);
            d->accept();
        });
        // The confirmation is answered Yes, then the closing message is read.
        QList<MessageSeen> boxes;
        std::unique_ptr<NextDialog<QMessageBox>> closing;
        NextDialog<QMessageBox> confirmation([&](QMessageBox* box) {
            boxes.append(MessageSeen());
            boxes.last().record(box);
            closing = std::make_unique<NextDialog<QMessageBox>>([&](QMessageBox* last) {
                boxes.append(MessageSeen());
                boxes.last().record(last);
                last->accept();
            });
            box->button(QMessageBox::Yes)->click();
        });
        put->trigger();

        QCOMPARE(file.shown(), 1);
        QCOMPARE(list.shown(), 1);
        QCOMPARE(listTitle, QStringLiteral("Put Item into Saved Game"));
        QCOMPARE(rows.first(), QStringLiteral("inventory@4,0    free"));
        QCOMPARE(boxes.size(), 2);
        QVERIFY(boxes[0].text.contains(save + ".bak"));
        QCOMPARE(boxes[1].icon, QMessageBox::Information);
        QCOMPARE(boxes[1].text, QStringLiteral("Put Short Sword at inventory/3.\nThe save as it was is in %1.bak.").arg(save));

        auto opened = saves::EditableSave::open(save);
        QVERIFY(std::holds_alternative<saves::EditableSave>(opened));
        QVERIFY(saves::findSlot(std::get<saves::EditableSave>(opened).contents(), "inventory/3"));
    }

private:
    std::unique_ptr<UiEnvironment> m_env;
};

QTEST_MAIN(TestWindowPutSave)
#include "tst_windowputsave.moc"
