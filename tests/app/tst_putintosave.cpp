// File > Put Item into Saved Game with scripted dialogs: the chosen save is
// shown in its window waiting to put the editor's item, and nothing happens
// when the file dialog is cancelled.  What the window then does is in
// tests/ui/tst_windowputsave.cpp.

#include "app/PutIntoSave.h"
#include "app/SavedGameCommands.h"
#include "support/StartedEditor.h"

#include <QDir>
#include <QTest>

using namespace vandrel;
using namespace vandrel::test;

class TestPutIntoSave : public QObject {
    Q_OBJECT

private slots:
    void showsTheChosenSaveWaitingToPut()
    {
        StartedEditor ed(shippedReferenceFile());
        ed.prompts.openAnswers.push_back(std::nullopt);
        app::PutItemIntoSave_Click(*ed);
        QCOMPARE(ed.prompts.openRequests.size(), 1);
        QCOMPARE(ed.prompts.openRequests[0].filter, QString::fromLatin1(app::SavedGameFilter));
        QVERIFY(ed.prompts.savesToPut.isEmpty());

        // A relative name from the dialog is shown as the file it names, so
        // that a window open for it already is found.
        const QString save = ed.path(QStringLiteral("single_0.sv"));
        ed.prompts.openAnswers.push_back(QDir::current().relativeFilePath(save));
        app::PutItemIntoSave_Click(*ed);
        QCOMPARE(ed.prompts.savesToPut, QStringList{save});
        QVERIFY(ed.prompts.shownSaves.isEmpty());
        QVERIFY(ed.prompts.messages.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestPutIntoSave)
#include "tst_putintosave.moc"
