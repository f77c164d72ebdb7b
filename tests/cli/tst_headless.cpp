// The session behind vandrel-item: it starts the editor as the window does,
// but reads and decodes no pictures, which nothing would show.

#include "cli/HeadlessSession.h"
#include "itemfile/Reader.h"

#include <QTest>

using vandrel::cli::HeadlessSession;

class TestHeadlessSession : public QObject {
    Q_OBJECT

private slots:
    void picturesOnlyWhenAskedFor()
    {
        const QString program = QStringLiteral(VANDREL_BINARY_DIR "/bin");
        const QString item = QStringLiteral(VANDREL_SOURCE_DIR "/examples/Short Sword.itm");
        for (const auto pictures : {HeadlessSession::Pictures::Skipped, HeadlessSession::Pictures::Decoded}) {
            HeadlessSession session(program, pictures);
            QVERIFY(session.start());
            QVERIFY(session.editor().s.GraphicDllFound);
            vandrel::itemfile::Load_ItemFile(session.editor(), item);
            const bool decoded = pictures == HeadlessSession::Pictures::Decoded;
            QCOMPARE(!session.editor().f.GraphicImage.picture().isNull(), decoded);
            QCOMPARE(!session.editor().f.SpellGraphic.picture().isNull(), decoded);
        }
    }
};

QTEST_GUILESS_MAIN(TestHeadlessSession)
#include "tst_headless.moc"
