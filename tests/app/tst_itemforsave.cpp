// An item on its way into a save of the other game (or the shareware game):
// every signed member of the record keeps its value, its sign above all.

#include "app/ItemForSave.h"
#include "app/SavedItem.h"
#include "generate/Regenerate.h"
#include "itemfile/RecordLayout.h"
#include "saves/SaveEditor.h"
#include "saves/SavedGame.h"
#include "support/RecordBuilder.h"
#include "support/StartedEditor.h"

#include <QTest>
#include <QtEndian>

#include <set>

using namespace vandrel;
using namespace vandrel::test;

namespace {

// A Short Sword (the same base index in both games) of the given game.
QByteArray sword(int size)
{
    return RecordBuilder(size)
        .int32(0, 4321)
        .int32(4, 0x0105)
        .int32(8, 1)
        .text(61, "Short Sword")
        .byte(189, 1)
        .byte(190, 1)
        .int32(192, 64)
        .int32(204, 2)
        .int32(208, 6)
        .int32(236, 20)
        .int32(240, 20)
        .byte(332, -1)
        .byte(333, -1)
        .int32(360, 1)
        .record(size);
}

// The value of a member as the game reads it: a signed char or a four-byte number.
qint32 memberAt(const QByteArray& record, int offset, int width)
{
    return width == 1 ? qint32(static_cast<signed char>(record[offset])) : qFromLittleEndian<qint32>(record.constData() + offset);
}

} // namespace

class TestItemForSave : public QObject {
    Q_OBJECT

private slots:
    // Every member of the record's layout that holds a signed number of the
    // item's own (its stats, powers and multipliers), set negative in an item
    // of one game and put into the other's stash.
    void signedMembersKeepTheirSign_data()
    {
        QTest::addColumn<int>("offset");
        QTest::addColumn<int>("width"); // the game's member: 1 a signed char, 4 a number
        QTest::addColumn<QString>("stash");
        QTest::addColumn<int>("value");
        // Members the games never make negative, which the editor's field
        // repairs keep in their ranges as Save Item does (a negative
        // resistance, durability, unique or kind of item is none of the
        // games'); and the powers, whose only negative value is -1, none.
        const std::set<int> repaired{220, 236, 240, 272, 276, 280, 308};
        const std::set<int> noneIsMinusOne{332, 333};
        using itemfile::Codec;
        const auto& layout = itemfile::Record;
        for (std::size_t i = 0; i < layout.size(); ++i) {
            const itemfile::RecordEntry& e = layout[i];
            const bool number = e.codec == Codec::Signed32 || e.codec == Codec::Signed32Per64 || e.codec == Codec::Signed32Per10;
            const bool oneByte = e.codec == Codec::CodeByte || e.codec == Codec::SpellBonus || e.codec == Codec::Byte;
            // The members before the stats are the seed and the game's own
            // bookkeeping (position, animation), which no item file keeps.
            if (e.offset < 204 || !(number || oneByte) || e.offset == 353 || repaired.count(e.offset)) // the magic requirement is unsigned
                continue;
            const int value = noneIsMinusOne.count(e.offset) ? -1 : e.codec == Codec::Signed32Per64 ? -4 * 64 : -4;
            const bool wide = number
                || (i + 1 < layout.size() && layout[i + 1].codec == Codec::Zero && layout[i + 1].width >= 3 && e.offset % 4 == 0);
            for (const char* stash : {"stash.sv", "stash.hsv", "stash_spawn.sv"})
                QTest::addRow("offset %d into %s", e.offset, stash) << e.offset << (wide ? 4 : 1) << QString::fromLatin1(stash) << value;
        }
    }
    void signedMembersKeepTheirSign()
    {
        QFETCH(int, offset);
        QFETCH(int, width);
        QFETCH(QString, stash);
        QFETCH(int, value);
        const bool hellfire = stash.endsWith(".hsv");
        // The item comes from the other game, so that it is converted.
        QByteArray item = sword(hellfire ? 368 : 372);
        if (width == 1)
            item[offset] = char(value);
        else
            qToLittleEndian(qint32(value), item.data() + offset);
        StartedEditor ed(shippedReferenceFile());
        const QString file = ed.writeFile(hellfire ? "sword.itm" : "sword.hif",
                                          hellfire ? RecordBuilder().itm().left(32) + item
                                                   : QByteArray("HELLFIRE ITEM FILE") + QByteArray(10, '\0') + item);
        QVERIFY(app::Load_ItemFileOrSavedItem(*ed, file));
        const auto source = app::sourceRecordOf(file);
        QVERIFY(std::holds_alternative<app::SourceRecord>(source));
        const app::ItemForSave converted = app::itemForSave(*ed, hellfire, true, std::get<app::SourceRecord>(source));
        QVERIFY2(!converted.record.isEmpty(), qPrintable(converted.refusal));

        // Through the save's own numbering and back, as the stash lists it.
        auto opened = saves::EditableSave::open(ed.path(stash));
        saves::EditableSave& save = std::get<saves::EditableSave>(opened);
        saves::Safety safety;
        safety.runningGame = [] { return std::optional<QString>(); };
        const saves::ChangeResult r = save.put(converted.record, std::get<saves::Place>(saves::parsePlace("stash")), false, safety);
        QVERIFY2(r.done(), qPrintable(r.message));
        const auto listed = saves::openSave(ed.path(stash));
        const QByteArray stored = saves::findSlot(std::get<saves::SaveContents>(listed), r.slot)->record;
        QCOMPARE(memberAt(stored, offset, width), memberAt(item, offset, width));
    }

    // The port's Hellfire game keeps an item Diablo made by its flag's bit 0
    // and names it by Diablo's rules: carried into a Hellfire save as it is,
    // the record keeps that bit, and only a record no game made otherwise is
    // flagged as Hellfire's own.
    void keepsTheGameThatMadeIt_data()
    {
        QTest::addColumn<bool>("edited");
        QTest::addColumn<bool>("flaggedHellfire");
        QTest::addColumn<bool>("flaggedAfter");
        QTest::newRow("Diablo's Short Staff of Charged Bolt, kept as Diablo's") << false << false << false;
        QTest::newRow("the same staff flagged as Hellfire's stays so") << false << true << true;
        QTest::newRow("a record Diablo did not make") << true << false << true;
    }
    void keepsTheGameThatMadeIt()
    {
        QFETCH(bool, edited);
        QFETCH(bool, flaggedHellfire);
        QFETCH(bool, flaggedAfter);
        generate::PackedItem packed;
        packed.seed = 7;
        packed.baseIndex = 5;
        const generate::Regenerated made = generate::regenerate(packed, generate::Rules(Game::Diablo, generate::Engine::Port));
        const std::vector<std::uint8_t> bytes = generate::encodeRecord(made.generated, Game::Diablo);
        QByteArray record(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
        record.resize(372, '\0');
        if (edited)
            record[61] = 'X'; // its name
        qToLittleEndian(qint32(flaggedHellfire ? 1 : 0), record.data() + 364);
        StartedEditor ed(shippedReferenceFile());
        const app::ItemForSave kept = app::itemForSave(*ed, true, true, app::SourceRecord{record, true});
        QVERIFY2(!kept.record.isEmpty(), qPrintable(kept.refusal));
        QCOMPARE(kept.record.left(364) + kept.record.mid(365), record.left(364) + record.mid(365));
        QCOMPARE((kept.record[364] & 1) != 0, flaggedAfter);
    }
};

QTEST_GUILESS_MAIN(TestItemForSave)
#include "tst_itemforsave.moc"
