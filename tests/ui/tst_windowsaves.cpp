// File > Open Item from Saved Game through the real dialogs: a save chosen
// in the file dialog, an item picked from the list, the item in the window.

#include "UiFixture.h"
#include "support/SaveArchive.h"
#include "support/SaveBuilder.h"
#include "ui/SavedItemDialog.h"

#include <QListWidget>
#include <QMenu>

using namespace vandrel;
using namespace vandrel::test;

// Follows the menu entry from trigger() to the filled window, with two dialogs answered on the
// way. Each NextDialog is set up before trigger(), because it answers a dialog that opens while
// that call runs; the file dialog comes first, and the save it names feeds the item list. What the
// handlers see goes into local variables, compared after trigger() has returned. Both tests share
// m_env and forget its settings before the window starts.
class TestWindowSaves : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { m_env = std::make_unique<UiEnvironment>(); }

    void pickAnItemFromASave()
    {
        m_env->forgetSettings();
        WindowFixture w;
        QVERIFY(QFile::copy(QStringLiteral(VANDREL_BINARY_DIR "/bin/Vandrel.dll"), w.path("Vandrel.dll")));
        QCOMPARE(w.start(), app::StartResult::Shown);

        QByteArray sword = itemRecord(368, "Short Sword", "", 's');
        // The length 4 is needed: without it the array would end at the first zero byte, and
        // replace() would put one byte where four were, moving the rest of the record three bytes
        // forward.
        sword.replace(192, 4, QByteArray("\x40\0\0\0", 4)); // the Short Sword picture
        const QByteArray odd = itemRecord(368, "Oddity", "", 'o'); // no picture for its cursor
        const QString save = w.path("single_4.sv");
        // Body slot 4 is listed as body/left-hand and belt slot 1 as belt/1, in that order.
        QVERIFY(writeSave(save, {{"game", GameFileBuilder("RETL").hero("Aldric").body(4, sword).belt(1, odd).bytes()}}));

        auto* openSaved = w.window->findChild<QAction*>("OpenSaved");
        QVERIFY(openSaved);
        QCOMPARE(openSaved->text(), QStringLiteral("Open Item from Sa&ved Game..."));
        QStringList filters;
        NextDialog<QFileDialog> file([&](QFileDialog* d) {
            filters = d->nameFilters();
            answerFileDialog(d, save);
        });
        QStringList rows;
        QList<bool> icons;
        NextDialog<ui::SavedItemDialog> list([&](ui::SavedItemDialog* d) {
            for (int i = 0; i < d->list()->count(); ++i) {
                rows << d->list()->item(i)->text();
                icons << !d->list()->item(i)->icon().isNull();
            }
            d->list()->setCurrentRow(0);
            d->accept();
        });
        openSaved->trigger();
        QCOMPARE(file.shown(), 1);
        QCOMPARE(list.shown(), 1);
        QCOMPARE(filters, (QStringList{"Saved Games (*.sv;*.hsv)", "All Files (*.*)"}));
        QCOMPARE(rows, (QStringList{"body/left-hand    Short Sword", "belt/1    Oddity"}));
        QCOMPARE(icons, (QList<bool>{true, false}));
        QCOMPARE(w.window->windowTitle(), "Vandrel - [" + save + ":body/left-hand]");
        QCOMPARE(w.widget<QLineEdit>("UIDName")->text(), QStringLiteral("Short Sword"));
        QCOMPARE(disagreements(*w.window), QStringList());
        // A saved game is not a recent file.
        for (QAction* a : w.window->findChild<QAction*>("Recent")->menu()->actions())
            QVERIFY(!a->isVisible() || !a->text().contains(QLatin1String("single_4")));
    }

    void cancellingTheListChangesNothing()
    {
        m_env->forgetSettings();
        WindowFixture w;
        QCOMPARE(w.start(), app::StartResult::Shown);
        const QString save = w.path("single_5.sv");
        QVERIFY(writeSave(save, {{"game", GameFileBuilder("RETL").belt(1, itemRecord(368, "Potion")).bytes()}}));
        const QString title = w.window->windowTitle();
        NextDialog<QFileDialog> file([&](QFileDialog* d) { answerFileDialog(d, save); });
        NextDialog<ui::SavedItemDialog> list([](ui::SavedItemDialog* d) { d->reject(); });
        w.window->findChild<QAction*>("OpenSaved")->trigger();
        // The unchanged title means something only if the list did open, so that is checked first.
        QCOMPARE(list.shown(), 1);
        QCOMPARE(w.window->windowTitle(), title);
    }

private:
    std::unique_ptr<UiEnvironment> m_env;
};

// QTEST_MAIN makes the QApplication that the dialogs need; the moc file is included below because
// the Q_OBJECT class stands in a .cpp file.
QTEST_MAIN(TestWindowSaves)
#include "tst_windowsaves.moc"
