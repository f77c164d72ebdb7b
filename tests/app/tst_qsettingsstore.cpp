/*
 * Checks that settings written through one store can be read by a later one, and that entries
 * which are not plain text read as absent. The tests share one temporary folder, and the second
 * appends to the file the first has created, so their order matters.
 */
#include "app/QSettingsStore.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using vandrel::app::QSettingsStore;

class TestQSettingsStore : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // Never the user's own file.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_dir.path());
    }

    void valuesSurviveANewStore()
    {
        {
            // The block ends this store's life before the next one reads.
            QSettingsStore store;
            store.setValue("File1", "/items/a b.itm");
            store.setValue("LoadDir", "/items/");
        }
        QSettingsStore again;
        QCOMPARE(again.value("File1"), std::optional<QString>("/items/a b.itm"));
        QCOMPARE(again.value("LoadDir"), std::optional<QString>("/items/"));
        QCOMPARE(again.value("File2"), std::nullopt);
        QVERIFY(QFile::exists(m_dir.filePath("Vandrel/Vandrel.conf")));
    }

    void aValueThatIsNotTextCountsAsAbsent()
    {
        {
            QFile f(m_dir.filePath("Vandrel/Vandrel.conf"));
            QVERIFY(f.open(QIODevice::Append));
            // QSettings reads unquoted commas as a string list and @Invalid() as an invalid
            // variant, so neither is a single text.
            f.write("\n[Settings]\nFile3=a, b, c\nFile4=@Invalid()\n");
        }
        QSettingsStore store;
        QCOMPARE(store.value("File3"), std::nullopt);
        QCOMPARE(store.value("File4"), std::nullopt);
    }

private:
    QTemporaryDir m_dir;
};

QTEST_GUILESS_MAIN(TestQSettingsStore)
#include "tst_qsettingsstore.moc"
