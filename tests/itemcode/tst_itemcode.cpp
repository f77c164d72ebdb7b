/*
 * Checks the text codes that carry an item: that an item comes back byte for byte, that damaged or
 * malformed text is refused with the right message, and that codes written down here still read.
 * Items come from example files, random bytes or the game's own generator. The free helpers above
 * the test class turn them into codes and back, and the class's slots call those helpers, several
 * of them once for each row of a table. Random input comes from fixed seeds, so a failure repeats
 * on the next run. Loops that may skip cases count what they tried and fail when too little was
 * left.
 */
#include "generate/Compare.h"
#include "generate/Maker.h"
#include "itemcode/CodeText.h"
#include "itemcode/ItemCode.h"

#include <QFile>
#include <QRandomGenerator>
#include <QTest>
#include <QtEndian>

using namespace vandrel;
using namespace vandrel::itemcode;

namespace {

// VANDREL_SOURCE_DIR must be a string literal set by the build, since it is joined to the next
// literal at compile time. The closing slash lets a bare file name be appended.
const QString Examples = QStringLiteral(VANDREL_SOURCE_DIR "/examples/");

// Skips the file's own header by cutting from recordStart, then takes 372 bytes for Hellfire or
// 368 for Diablo. A file that ends early gives a shorter record here without complaint, as mid()
// returns what there is.
Item exampleItem(const QString& name, int recordStart, Game game)
{
    QFile f(Examples + name);
    if (!f.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", qPrintable(name));
    return {game, f.readAll().mid(recordStart, game == Game::Hellfire ? 372 : 368)};
}

// This QByteArray constructor copies the bytes, so the result may outlive the vector, which
// callers pass as a temporary.
QByteArray bytesOf(const std::vector<std::uint8_t>& v) { return QByteArray(reinterpret_cast<const char*>(v.data()), qsizetype(v.size())); }

// The record the game rebuilds from a packed item, or an empty one when it
// makes none.
Item madeItem(std::uint32_t seed, std::uint16_t createInfo, std::uint16_t baseIndex, const generate::Rules& rules,
              std::uint8_t identified = 1)
{
    generate::PackedItem packed;
    packed.seed = seed;
    packed.createInfo = createInfo;
    packed.baseIndex = baseIndex;
    packed.identifiedAndQuality = identified;
    const generate::Regenerated made = generate::regenerate(packed, rules);
    // An empty record stands for "no item", and a caller with random input has to test for it
    // before reading any bytes.
    if (made.outcome != generate::Outcome::Made)
        return {rules.game, {}};
    return {rules.game, bytesOf(generate::encodeRecord(made.item, rules.game))};
}

// Stops the whole run when encoding is refused. QVERIFY cannot be used here, because on failure it
// returns without a value and this function has to return a Code.
Code codeOf(const Item& item)
{
    const auto code = encode(item);
    if (const QString* why = std::get_if<QString>(&code))
        qFatal("no code: %s", qPrintable(*why));
    return std::get<Code>(code);
}

// An empty result means the text was accepted, so tests read isEmpty() as "this code was let
// through".
QString refusal(const QString& text)
{
    const auto d = decode(text);
    return std::holds_alternative<QString>(d) ? std::get<QString>(d) : QString();
}

// A code made by hand around a payload, its CRC and check characters right,
// as a stranger could make one.
QString craftedCode(QByteArray payload)
{
    // The CRC is taken before anything is appended, so it covers the payload alone, and goes
    // behind it as four little-endian bytes. Rows built this way get past the CRC and are refused
    // for what the payload says.
    char crc[4];
    qToLittleEndian(crc32(payload), crc);
    payload.append(crc, 4);
    return QLatin1String(Scheme) + textOf(payload);
}

// A failed check in here returns from this helper but not from the test that called it. The test
// is still marked as failed, yet its loop goes on with the next item.
void roundTrips(const Item& item, Kind expected)
{
    const Code code = codeOf(item);
    QCOMPARE(code.kind, expected);
    QVERIFY(code.text.startsWith("vandrel:"));
    QVERIFY2(code.text.size() <= (expected == Kind::Packed ? MaxPackedLength : MaxLength), qPrintable(code.text));
    const auto back = decode(code.text);
    // Has to come before the std::get calls below, which would throw on a refusal instead of
    // reporting its text.
    QVERIFY2(std::holds_alternative<Decoded>(back), qPrintable(refusal(code.text)));
    QCOMPARE(std::get<Decoded>(back).item, item);
    QCOMPARE(std::get<Decoded>(back).kind, expected);
}

} // namespace

// Qt Test runs the private slots. One whose name ends in _data fills the table for the slot of the
// same name, which then runs once per row and picks up its columns with QFETCH by name and type.
class TestItemCode : public QObject {
    Q_OBJECT

private slots:
    void examplesRoundTrip_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("recordStart");
        QTest::addColumn<bool>("hellfire");
        QTest::newRow("itm") << "Short Sword.itm" << 32 << false;
        QTest::newRow("hif") << "King's Long Sword of the Fox.hif" << 28 << true;
        QTest::newRow("mif") << "Jade Ring of Vim.mif" << 26 << false;
        QTest::newRow("die") << "Potion of Healing.die" << 0 << false;
    }
    void examplesRoundTrip()
    {
        QFETCH(QString, file);
        QFETCH(int, recordStart);
        QFETCH(bool, hellfire);
        const Item item = exampleItem(file, recordStart, hellfire ? Game::Hellfire : Game::Diablo);
        // The expected kind is whatever encoding chose, so this test pins the way back and the
        // length limit, not which kind an example file gets.
        roundTrips(item, codeOf(item).kind);
    }

    // Records of any bytes, most of which compress badly, come back whole
    // and stay within the length limit.
    void randomRecordsRoundTrip()
    {
        QRandomGenerator rng(33);
        for (int i = 0; i < 300; ++i) {
            const Game game = i % 2 ? Game::Hellfire : Game::Diablo;
            QByteArray record(game == Game::Hellfire ? 372 : 368, '\0');
            // Every third record mostly zero, as the editor's are; the rest noise.
            const int filled = i % 3 == 0 ? 40 : int(record.size());
            // Positions are drawn with repeats, so even a "full" record keeps some zeros: 368
            // draws over 368 places leave about 135 of them untouched.
            for (int b = 0; b < filled; ++b)
                record[int(rng.bounded(record.size()))] = char(rng.bounded(256));
            roundTrips({game, record}, Kind::Record);
        }
    }

    // The packed kind exactly when the game rebuilds the very same bytes:
    // items the game makes under each rule set are packed and short; the
    // same items with one byte the packed form does not hold are not.
    void packedExactlyWhenTheGameRebuildsTheItem_data()
    {
        // One number carries both game and rule set: Hellfire rows add 100, so 102 means
        // Hellfire's rule set 2, taken apart again by >= 100 and % 100. This holds while a game
        // has fewer than 100 rule sets.
        QTest::addColumn<int>("rulesIndex");
        for (const Game game : {Game::Diablo, Game::Hellfire}) {
            const auto all = packedRules(game);
            for (int i = 0; i < int(all.size()); ++i)
                QTest::newRow(qPrintable(QStringLiteral("%1 %2%3%4")
                                             .arg(game == Game::Hellfire ? "hellfire" : "diablo")
                                             .arg(all[size_t(i)].port() ? "port" : "original")
                                             .arg(all[size_t(i)].multiplayer ? " multiplayer" : "")
                                             .arg(all[size_t(i)].shareware ? " shareware" : "")))
                    << (game == Game::Hellfire ? 100 + i : i);
        }
    }
    void packedExactlyWhenTheGameRebuildsTheItem()
    {
        QFETCH(int, rulesIndex);
        const Game game = rulesIndex >= 100 ? Game::Hellfire : Game::Diablo;
        const generate::Rules rules = packedRules(game)[size_t(rulesIndex % 100)];
        QRandomGenerator rng(quint32(rulesIndex) + 1);
        int made = 0;
        for (int i = 0; i < 50; ++i) {
            // bounded() leaves out its upper end, so levels run from 1 to 30. They fit in the low
            // five bits and are joined with one of the five origin values by OR.
            const auto level = std::uint16_t(1 + rng.bounded(30));
            const std::uint16_t from[] = {generate::create_flag::OnlyGood, 0, generate::create_flag::Uper15,
                                          generate::create_flag::Smith, generate::create_flag::Witch};
            // Many random base items make nothing. The empty record has to be ruled out before
            // verifyRecord reads 368 bytes through the pointer, which is why that test stands
            // first in the condition below.
            const Item item = madeItem(rng.generate(), std::uint16_t(level | from[i % 5]), std::uint16_t(rng.bounded(160)), rules,
                                       std::uint8_t(rng.bounded(2)));
            // An ear is a name the packed bytes spell, which its record
            // does not keep whole.
            if (item.record.isEmpty()
                || generate::verifyRecord({reinterpret_cast<const std::uint8_t*>(item.record.constData()), 368}, rules).ear)
                continue;
            ++made;
            roundTrips(item, Kind::Packed);
            const auto back = std::get<Decoded>(decode(codeOf(item).text));
            QVERIFY(back.rules && back.packed);
            // Rebuilds from the rules the code names, not from this row's. Should two rule sets
            // make the same bytes, either one is a right answer.
            QCOMPARE(madeItem(back.packed->seed, back.packed->createInfo, back.packed->baseIndex, *back.rules,
                              back.packed->identifiedAndQuality),
                     item);

            // As a save of the port keeps it: the animation values it
            // writes into every record, and usable by the hero.
            Item kept = item;
            // Each value is written as four little-endian bytes. Calling data() on the copy
            // detaches it, so item itself stays as the game made it.
            for (const auto& [offset, value] : {std::pair{32, 1}, std::pair{36, 96}, std::pair{40, 16}, std::pair{356, 1}})
                qToLittleEndian(qint32(value), kept.record.data() + offset);
            roundTrips(kept, Kind::Packed);

            // As play leaves it: where it lay on the floor, its animation
            // run to the end, free to be picked up, and (every other item)
            // one animation value without the others.  Still short.
            Item played = kept;
            // Starts from kept, so the value at 32 goes from 1 to 13 while those at 36, 40 and 356
            // stay. The value at 12 runs from 40 to 89 with i, so the items do not share one
            // place.
            for (const auto& [offset, value] : {std::pair{12, 40 + i}, std::pair{16, 71}, std::pair{28, 13}, std::pair{32, 13}, std::pair{48, 1}})
                qToLittleEndian(qint32(value), played.record.data() + offset);
            // XOR with a value other than zero always changes the byte: 96 is 0x60 and becomes
            // 0x41, or 65.
            if (i % 2)
                played.record[36] = char(played.record[36] ^ 0x21);
            roundTrips(played, Kind::Packed);

            // A byte neither the packed item nor play decides: the bytes
            // behind its name, a power's value.
            const int offsets[] = {61 + 63, 208};
            Item changed = played;
            // Even rounds change byte 124, odd ones byte 208. One such byte must be enough to turn
            // a short packed code into a full record code.
            changed.record[offsets[i % 2]] = char(changed.record[offsets[i % 2]] ^ 0x21);
            roundTrips(changed, Kind::Record);
        }
        // Without this the test would pass even if nearly all 50 tries had been skipped.
        QVERIFY2(made > 15, qPrintable(QString::number(made)));
    }

    // Every single character changed, dropped, added or swapped with its
    // neighbour is caught, in a packed and a record code.
    void everySingleSlipIsCaught()
    {
        const QString alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
        const Item packed = madeItem(123456, 0x0114, 120, generate::Rules(Game::Diablo, generate::Engine::Port));
        const Item record = exampleItem("King's Long Sword of the Fox.hif", 28, Game::Hellfire);
        QByteArray noise(368, '\0');
        // As 37 is odd, 256 bytes go by before the pattern repeats: 11, 48, 85 and so on. That
        // gives zlib little to shorten, so this code is a long one.
        for (int b = 0; b < noise.size(); ++b)
            noise[b] = char(b * 37 + 11);
        for (const Item& item : {packed, record, Item{Game::Diablo, noise}}) {
            const QString code = codeOf(item).text;
            // sizeof counts the closing zero of the literal, hence the minus one. Slips are tried
            // behind the scheme, not inside it.
            const qsizetype start = qsizetype(sizeof(Scheme) - 1);
            for (qsizetype i = start; i < code.size(); ++i) {
                for (const QChar c : alphabet) {
                    if (c == code[i])
                        continue;
                    QString changed = code;
                    changed[i] = c;
                    QVERIFY2(!refusal(changed).isEmpty(), qPrintable(changed));
                    QVERIFY2(!refusal(QString(code).insert(i, c)).isEmpty(), qPrintable(changed));
                }
                QVERIFY2(!refusal(QString(code).remove(i, 1)).isEmpty(), qPrintable(code));
                // Swapping two equal characters gives the same code back, which would rightly be
                // accepted, and the last character has no right-hand neighbour.
                if (i + 1 < code.size() && code[i] != code[i + 1]) {
                    QString swapped = code;
                    std::swap(swapped[i], swapped[i + 1]);
                    QVERIFY2(!refusal(swapped).isEmpty(), qPrintable(swapped));
                }
            }
            // The untouched code must still be accepted, or the refusals above would prove
            // nothing.
            QCOMPARE(refusal(code), QString());
        }
        QString typo = codeOf(packed).text;
        // Index 10 is the third character behind the eight of the scheme. Choosing between x and y
        // makes sure the text really changes. The loop above asks for some refusal; this asks for
        // the exact words.
        typo[10] = typo[10] == 'x' ? 'y' : 'x';
        QCOMPARE(refusal(typo), QString("the item code is damaged: a character is wrong, missing or out of place"));
    }

    // Damage the check characters cannot see (three neighbours moved by +1,
    // -2 and +1, or the reverse, which leaves both their sums as they were)
    // is refused by the CRC, never read as another item.
    void damageTheChecksMissIsRefused()
    {
        const QString alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
        const Item packed = madeItem(123456, 0x0114, 120, generate::Rules(Game::Diablo, generate::Engine::Port));
        const Item record = exampleItem("King's Long Sword of the Fox.hif", 28, Game::Hellfire);
        const QString damaged = "the item code is damaged: a character is wrong, missing or out of place";
        for (const Item& item : {packed, record}) {
            const QString code = codeOf(item).text;
            const qsizetype start = qsizetype(sizeof(Scheme) - 1);
            int tried = 0;
            // The bound keeps all three characters in front of the check characters, which stay as
            // they were.
            for (qsizetype i = start; i + 2 < code.size() - CheckCharacters; ++i) {
                for (const int sign : {1, -1}) {
                    QString changed = code;
                    bool inRange = true;
                    // Digits 10, 20, 30 become 11, 18, 31: the sum stays 60, and the sum weighted
                    // by 1, 2, 3 stays 140. The same holds wherever the three stand, as 1 - 2 + 1
                    // and p - 2(p + 1) + (p + 2) are both zero.
                    for (const auto& [at, by] : {std::pair{i, sign}, std::pair{i + 1, -2 * sign}, std::pair{i + 2, sign}}) {
                        // A character's place in the alphabet is its digit value, so here the
                        // order of that string matters: A is 0 and _ is 63.
                        const qsizetype digit = alphabet.indexOf(code[at]) + by;
                        // Once one digit falls outside 0 to 63, inRange stays false and the
                        // half-changed text is thrown away below.
                        inRange = inRange && digit >= 0 && digit < alphabet.size();
                        if (inRange)
                            changed[at] = alphabet[digit];
                    }
                    TextFault fault = TextFault::None;
                    // Past the last byte a bit set is refused before the CRC.
                    if (!inRange || !payloadOf(QStringView(changed).mid(start), 1000, fault))
                        continue;
                    ++tried;
                    // payloadOf has just accepted this text, so its check characters do match and
                    // the refusal has to come from a later step.
                    QVERIFY2(refusal(changed) == damaged, qPrintable(changed));
                }
            }
            QVERIFY2(tried > 10, qPrintable(code));
        }
    }

    void refusals_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("says");
        const QString damaged = "the item code is damaged: a character is wrong, missing or out of place";
        // Bit 1 in the flags marks Hellfire; a row further down puts it before a record of
        // Diablo's length.
        const QByteArray hellfireFlags(1, '\1');
        QTest::newRow("not a code") << "Short Sword.itm" << "not an item code: a code starts with vandrel:";
        QTest::newRow("nothing after the scheme") << "vandrel:" << damaged;
        // Eight characters of scheme and 693 more make 701, one past the limit.
        QTest::newRow("too long") << "vandrel:" + QString(693, 'A') << "the item code is too long: a code has at most 700 characters";
        QTest::newRow("a blank") << "vandrel:ABC DEF" << "the item code holds a character no code has (a code has only A-Z, a-z, 0-9, - and _)";
        QTest::newRow("a plus of base64") << "vandrel:ABC+DEF" << "the item code holds a character no code has (a code has only A-Z, a-z, 0-9, - and _)";
        // The upper half of the first byte is the version, so 0x30 is refused as version 3, and
        // the lower half of a 0x1_ byte is the kind. The explicit length is needed because the
        // zero byte would otherwise end the literal.
        QTest::newRow("a later version") << craftedCode(QByteArray("\x30\x00", 2) + QByteArray(19, '\0'))
                                         << "the item code is of a later Vandrel (code version 3)";
        QTest::newRow("an unknown kind") << craftedCode(QByteArray("\x17\x00", 2) + QByteArray(19, '\0')) << damaged;
        QTest::newRow("packed, too short") << craftedCode(QByteArray("\x10\x00", 2) + QByteArray(18, '\0')) << damaged;
        // The 19 bytes of a well-formed packed item. The rows around it add a good or bad header
        // and tail, so that one thing at a time is wrong.
        const QByteArray sword = QByteArray::fromHex("e803000014017800021b280000000000000000");
        QTest::newRow("packed, unknown flags") << craftedCode(QByteArray("\x10\x10", 2) + sword + '\0') << damaged;
        // Flags 5 are 1 for Hellfire and 4 for shareware, two that do not go together.
        QTest::newRow("packed, shareware Hellfire") << craftedCode(QByteArray("\x10\x05", 2) + sword + '\0') << damaged;
        QTest::newRow("packed, unknown state") << craftedCode(QByteArray("\x10\x00", 2) + sword + '\4') << damaged;
        // This form has no flags byte of its own: the flags sit in the lower half of the first
        // byte, as 0x25 below shows. Behind the item come a mask of changed members and then their
        // values.
        const QByteArray played = "\x20" + sword;
        QTest::newRow("played, no values") << craftedCode(played) << damaged;
        QTest::newRow("played, nothing changed") << craftedCode(played + '\0') << damaged;
        QTest::newRow("played, past the last member") << craftedCode(played + "\x80\x80\x04") << damaged;
        // The mask 0x0c has two bits set, so it promises two values, but one follows.
        QTest::newRow("played, a value missing") << craftedCode(played + "\x0c\x05") << damaged;
        QTest::newRow("played, more than its values") << craftedCode(played + "\x04\x05\x07") << damaged;
        // Numbers come in groups of seven bits, the top bit saying that more follows. Four full
        // groups and the five bits of 0x1f make 33 bits, one too many.
        QTest::newRow("played, past 32 bits") << craftedCode(played + "\x04\xff\xff\xff\xff\x1f") << damaged;
        QTest::newRow("played, shareware Hellfire") << craftedCode("\x25" + sword + "\x04\x05") << damaged;
        // A name's tail (the seventh member) only behind the name, within it.
        QTest::newRow("played, over the name") << craftedCode(played + QByteArray("\x80\x02\x00\x01x", 5)) << damaged;
        // A tail is given as start, length and bytes. Start 63 with length 2 would end at 65, past
        // a name of 64 bytes.
        QTest::newRow("played, past the name") << craftedCode(played + QByteArray("\x80\x02\x3f\x02xy", 6)) << damaged;
        // Promises four bytes from 48 on but brings two.
        QTest::newRow("played, a tail cut off") << craftedCode(played + QByteArray("\x80\x02\x30\x04xy", 6)) << damaged;
        // Whole in its form, so it gets as far as the rebuilding and is refused with other words
        // than a damaged code.
        QTest::newRow("packed, an empty slot")
            << craftedCode(QByteArray("\x10\x00", 2) + QByteArray::fromHex("000000000000ffff0000000000000000000000") + '\0')
            << "the item code names no item the game makes";
        QTest::newRow("record, no stream") << craftedCode(QByteArray("\x11\x00", 2)) << damaged;
        QTest::newRow("record, not zlib") << craftedCode(QByteArray("\x11\x00", 2) + QByteArray(40, 'z')) << damaged;
        // qCompress puts a four-byte length before the zlib stream; mid(4) drops it, as a code
        // holds the bare stream. The 367 bytes inflate well but are no record's length.
        QTest::newRow("record, one byte short") << craftedCode(QByteArray("\x11\x00", 2) + qCompress(QByteArray(367, 'r')).mid(4))
                                                << damaged;
        QTest::newRow("record, a Diablo record as Hellfire's")
            << craftedCode(QByteArray("\x11", 1) + hellfireFlags + qCompress(QByteArray(368, 'r')).mid(4)) << damaged;
        // Inflates to far more than any record: refused, whatever it grows to.
        QTest::newRow("record, a bomb") << craftedCode(QByteArray("\x11\x00", 2) + qCompress(QByteArray(400000, '\0')).mid(4))
                                        << damaged;
        // The record inside is whole, so the flags byte alone has to cause the refusal.
        QTest::newRow("record, unknown flags") << craftedCode(QByteArray("\x11\x02", 2) + qCompress(QByteArray(368, 'r')).mid(4))
                                               << damaged;
    }
    void refusals()
    {
        QFETCH(QString, code);
        QFETCH(QString, says);
        QCOMPARE(refusal(code), says);
    }

    // Codes made by this version of the format read the same for good.
    void earlierCodesStayReadable()
    {
        const auto packed = decode(QString("vandrel:EALoAwAAFAF4AAIbKAAAAAAAAAAAAECA3_AxsA"));
        QVERIFY(std::holds_alternative<Decoded>(packed));
        const QByteArray hex = QByteArray::fromHex("e803000014017800021b280000000000000000");
        // std::copy does not check the room, so the array must hold at least the 19 bytes of the
        // hex text.
        std::array<std::uint8_t, generate::PackedItem::Size> bytes{};
        std::copy(hex.begin(), hex.end(), bytes.begin());
        const generate::Rules original(Game::Diablo, generate::Engine::Original);
        const auto made = generate::regenerate(generate::PackedItem::fromBytes(bytes), original);
        // The inner parentheses are needed: the preprocessor does not group by braces and would
        // take the comma in Item{...} as the start of another macro argument.
        QCOMPARE(std::get<Decoded>(packed).item, (Item{Game::Diablo, bytesOf(generate::encodeRecord(made.item, Game::Diablo))}));
        QCOMPARE(std::get<Decoded>(packed).packed->bytes(), bytes);
        QCOMPARE(std::get<Decoded>(packed).rules->engine, generate::Engine::Original);
        // and the same items code as they always have.
        QCOMPARE(codeOf(std::get<Decoded>(packed).item).text, QString("vandrel:EALoAwAAFAF4AAIbKAAAAAAAAAAAAECA3_AxsA"));

        // An item found in play: where it lay, its animation run out, free
        // to be picked up, a stale tail behind its identified name.
        Item played = madeItem(123456, 0x0114, 120, generate::Rules(Game::Diablo, generate::Engine::Port));
        for (const auto& [offset, value] : {std::pair{12, 48}, std::pair{16, 82}, std::pair{28, 13}, std::pair{32, 13}, std::pair{48, 1}})
            qToLittleEndian(qint32(value), played.record.data() + offset);
        // Three bytes replace three, so the record keeps its length and nothing behind them moves.
        played.record.replace(126 + 60, 3, "ech");
        const QString playedCode = "vandrel:IEDiAQAUAXgAAwAAAAAAAAAAAAD8AjBSDQ0BPANlY2iUh90Hd_B";
        QCOMPARE(codeOf(played).text, playedCode);
        QCOMPARE(std::get<Decoded>(decode(playedCode)).item, played);

        // Just the reading is pinned for a record code. Another zlib may compress the same bytes
        // differently, so the text made today need not match.
        const auto record = decode(QString("vandrel:EQB42vO10ZZiYmBgYGQgDYDVB2fkF5UoBJfnF6UwkAMo1c_IyOAApCqgGOQPNjzKJaCYVuD_f0wxIWhYFUH5AFiHDT4XPPLY8zA"));
        QVERIFY(std::holds_alternative<Decoded>(record));
        QCOMPARE(std::get<Decoded>(record).item, exampleItem("Short Sword.itm", 32, Game::Diablo));
    }

    void schemeInAnyCase()
    {
        const Item item = exampleItem("Short Sword.itm", 32, Game::Diablo);
        const QString code = codeOf(item).text;
        const auto back = decode("VANDREL:" + code.mid(8));
        QVERIFY(std::holds_alternative<Decoded>(back));
        QCOMPARE(std::get<Decoded>(back).item, item);
        QVERIFY(isCodeText(QString("Vandrel:x")));
        // The colon belongs to the scheme, so the bare word is not a code.
        QVERIFY(!isCodeText(QString("vandrel")));
    }

    // The code in a text as it is pasted or typed: the last in a post, with
    // what a sentence or a link puts around it dropped; without its scheme
    // only when it is whole, so that other words stay what they are.
    void codeInText_data()
    {
        // Most rows use short made-up codes, since text behind a scheme is picked out without
        // checking that it is whole. The rows without a scheme need this real one.
        const QString sword = codeOf(exampleItem("Short Sword.itm", 32, Game::Diablo)).text;
        const QString body = sword.mid(8);
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("code");
        QTest::newRow("alone") << "vandrel:AbC-_9" << "vandrel:AbC-_9";
        QTest::newRow("blanks around") << "  vandrel:AbC\n" << "vandrel:AbC";
        QTest::newRow("a post's last line") << "King's Sword\n  damage: 2-10\nvandrel:Xy12\n" << "vandrel:Xy12";
        QTest::newRow("the last of two") << "vandrel:First and vandrel:Second" << "vandrel:Second";
        QTest::newRow("in a sentence") << "Look at this (vandrel:Xy12)." << "vandrel:Xy12";
        QTest::newRow("at a sentence's end") << "Mine: vandrel:Xy12." << "vandrel:Xy12";
        QTest::newRow("a link in quotes") << "<a href=\"vandrel:Xy12\">sword</a>" << "vandrel:Xy12";
        QTest::newRow("upper case scheme") << "VANDREL:Xy12" << "vandrel:Xy12";
        QTest::newRow("as a link") << "vandrel://Xy12/" << "vandrel:Xy12";
        QTest::newRow("without the scheme") << " " + body + "\n" << sword;
        // One character short, the body no longer passes its checks, and without a scheme nothing
        // else marks it as a code.
        QTest::newRow("without the scheme, damaged") << body.left(body.size() - 1) << "";
        QTest::newRow("packed hex digits") << "e803000014017800021b280000000000000000" << "";
        QTest::newRow("a save's slot") << "single_0.sv:inventory/2" << "";
        QTest::newRow("none") << "just a sword" << "";
        QTest::newRow("empty") << "" << "";
    }
    void codeInText()
    {
        QFETCH(QString, text);
        QFETCH(QString, code);
        // The namespace has to be written out, as this slot has the same name and would hide the
        // function.
        QCOMPARE(itemcode::codeInText(text), code);
    }

    void recordOfTheWrongLength()
    {
        // A record of Diablo's length given as Hellfire's is refused when encoding, so the variant
        // holds the message. If it were accepted, std::get would throw and fail the test.
        const auto code = encode({Game::Hellfire, QByteArray(368, '\0')});
        QCOMPARE(std::get<QString>(code), QString("a Hellfire item's record has 368 bytes, not 372"));
    }
};

// Runs the class under a QCoreApplication, so no display is needed. The .moc include below must
// stay, because the Q_OBJECT class is declared in a source file and would not link without it.
QTEST_GUILESS_MAIN(TestItemCode)
#include "tst_itemcode.moc"
