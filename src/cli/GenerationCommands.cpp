/*
 * Carries out three commands that rebuild an item, check items against what the game would make,
 * or search for a seed that makes a wished item. Each command parses its arguments into one
 * Options value, settles the game, turns the options into generate::Rules and hands the work to
 * the generate functions. Regenerate and generate end in the same writer, which needs an output
 * name that agrees with the game, while verify writes no item file and reports on each operand in
 * turn. Base item numbers differ between Diablo, Hellfire and the hero files, so items are
 * converted on the way in or out. Failures are told on standard error and come back as exit
 * statuses.
 */
#include "cli/GenerationCommands.h"

#include "app/CodedItem.h"
#include "app/RulesChoice.h"
#include "app/SavedItem.h"
#include "app/VaultItem.h"
#include "cli/ExitStatus.h"
#include "cli/Output.h"
#include "files/DurableFile.h"
#include "generate/Compare.h"
#include "generate/SeedSearch.h"
#include "itemfile/Formats.h"
#include "itemfile/RecordFile.h"
#include "itemfile/Reader.h"
#include "itemfile/RecordCodec.h"
#include "itemfile/Writer.h"
#include "saves/ItemNumbering.h"
#include "saves/SavedGame.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include <array>
#include <cstdio>
#include <optional>

namespace vandrel::cli {

namespace {

using generate::Engine;


// The usage texts are kept by hand beside the option sets the commands pass to parse, so a new
// option has to be added in both places.
const char RegenerateUsage[] =
    "usage: vandrel-item regenerate [--game diablo|hellfire] [--rules original|port] [--shareware]\n"
    "                               [--multiplayer] PACKED -o OUT\n";
const char VerifyUsage[] =
    "usage: vandrel-item verify [--game diablo|hellfire] [--rules original|port] [--shareware]\n"
    "                           [--multiplayer] [--json] ITEM...\n";
const char GenerateUsage[] =
    "usage: vandrel-item generate --game diablo|hellfire [--rules original|port] [--shareware] [--multiplayer]\n"
    "                             --source dungeon|unique-monster|smith|premium|wirt|adria|pepin --level L\n"
    "                             --base NAME [--prefix NAME] [--suffix NAME] [--unique NAME] [--best]\n"
    "                             [--seconds N] [--seed N] -o OUT\n";

// The line is passed as an argument and not as the format, so a percent sign in a file name is
// printed as it stands.
void complain(const QString& line)
{
    std::fprintf(stderr, "vandrel-item: %s\n", qPrintable(line));
}

// Returns the status as well as printing, so that a caller can leave with `return usage(...)`. The
// problem comes first, then the whole usage text of the command.
int usage(const QString& problem, const char* text)
{
    complain(problem);
    std::fputs(text, stderr);
    return ExitUsage;
}

// One structure serves all three commands; an option a command does not accept keeps its default
// here. The text options have no separate mark for being given: an empty one counts as left out,
// so the commands test them with isEmpty().
struct Options {
    std::optional<Game> game;
    Engine engine = Engine::Port;
    // Tells an explicit `--rules port` from the default, which has the same engine value. Without
    // it packedFromCode could not know whether it may replace the engine.
    bool engineGiven = false; // --rules, which a packed item code's own rules give way to
    bool shareware = false;
    bool multiplayer = false;
    bool json = false;
    bool best = false;
    QString output, source, level, base, prefix, suffix, unique, seconds, seed;
    QStringList operands;
};

// The options each command takes: those with a value and the switches.
struct OptionSet {
    QStringList withValue;
    // Only --shareware, --multiplayer, --json and --best may be listed: parse takes a listed
    // switch that is not one of the first three to be --best.
    QStringList switches;
};

// Sorts the arguments into options and operands in one pass. On false, `problem` holds the
// complaint and `o` may be partly filled, so the caller must not go on with it. A repeated option
// is no error; the last value wins.
bool parse(const QStringList& args, const OptionSet& set, Options& o, QString& problem)
{
    // These two arrays are matched by position: the value of valueNames[k] goes to *values[k]. A
    // new text option needs an entry at the same place in both.
    QString* const values[] = {&o.output, &o.source, &o.level, &o.base, &o.prefix,
                               &o.suffix, &o.unique, &o.seconds, &o.seed};
    const char* const valueNames[] = {"-o", "--source", "--level", "--base", "--prefix",
                                      "--suffix", "--unique", "--seconds", "--seed"};
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        if (set.withValue.contains(a)) {
            // The next argument is taken as the value whatever it looks like: `-o --json` gives an
            // output called --json. Only the end of the list counts as a missing value.
            if (i + 1 >= args.size()) {
                problem = QStringLiteral("%1 needs a value").arg(a);
                return false;
            }
            // The names of games and rules are words, in any case.
            const QString v = a == QLatin1String("--game") || a == QLatin1String("--rules") ? args[++i].toLower() : args[++i];
            if (a == QLatin1String("--game")) {
                if (v != QLatin1String("diablo") && v != QLatin1String("hellfire")) {
                    problem = QStringLiteral("--game needs diablo or hellfire");
                    return false;
                }
                o.game = v == QLatin1String("hellfire") ? Game::Hellfire : Game::Diablo;
            } else if (a == QLatin1String("--rules")) {
                if (v != QLatin1String("original") && v != QLatin1String("port")) {
                    problem = QStringLiteral("--rules needs original or port");
                    return false;
                }
                o.engine = v == QLatin1String("original") ? Engine::Original : Engine::Port;
                o.engineGiven = true;
            } else {
                for (size_t k = 0; k < std::size(valueNames); ++k)
                    if (a == QLatin1String(valueNames[k]))
                        *values[k] = v;
            }
        } else if (set.switches.contains(a)) {
            (a == QLatin1String("--shareware")     ? o.shareware
             : a == QLatin1String("--multiplayer") ? o.multiplayer
             : a == QLatin1String("--json")        ? o.json
                                                   : o.best) = true;
        } else if (a == QLatin1String("--")) {
            // Everything after -- is an operand, even with a leading dash: `-- -x.itm` gives the
            // one operand -x.itm.
            o.operands += args.mid(i + 1);
            break;
        } else if (a.startsWith(QLatin1Char('-')) && a.size() > 1) {
            // A lone - does not come here, because of the length test, and is kept as an operand.
            problem = QStringLiteral("unknown option %1").arg(a);
            return false;
        } else {
            o.operands << a;
        }
    }
    return true;
}

// The members are filled by position, and the last two are both bool, so exchanging them would
// still compile and quietly swap shareware and multiplayer.
app::RulesChoice choiceOf(const Options& o)
{
    return {o.engine, o.shareware, o.multiplayer};
}

QString rulesWords(const generate::Rules& rules)
{
    return QStringLiteral("%1, %2").arg(rules.hellfire() ? QStringLiteral("Hellfire") : QStringLiteral("Diablo"),
                                        rules.port() ? QStringLiteral("the port's rules")
                                                     : QStringLiteral("the original game's rules"));
}

// The game an output name asks for; empty when it names neither format.
std::optional<Game> gameOfOutput(const QString& path)
{
    // A name with no dot, such as plain `hif`, names no format, and the caller then treats the
    // game as not named by OUT.
    if (!path.contains(QLatin1Char('.')))
        return std::nullopt;
    const QString ext = itemfile::extensionOf(path);
    if (ext == QLatin1String("HIF"))
        return Game::Hellfire;
    if (ext == QLatin1String("ITM"))
        return Game::Diablo;
    return std::nullopt;
}

// Checks OUT against the game; the game from OUT when none was given.
std::optional<Game> outputGame(const Options& o, const char* usageText, int& status)
{
    // The status is written only on failure, together with an empty result; a caller that gets a
    // game can ignore it. With --game hellfire and OUT sword.itm, `named` is Diablo and `game` is
    // Hellfire, so the second check refuses the name.
    const std::optional<Game> named = gameOfOutput(o.output);
    const std::optional<Game> game = o.game ? o.game : named;
    if (!game) {
        status = usage(QStringLiteral("%1: give an output name ending in .itm (Diablo) or .hif (Hellfire)").arg(o.output),
                       usageText);
        return std::nullopt;
    }
    // An empty `named` also differs from a known game, so an output with another ending, or with
    // none, is refused here when the game was given. When the game was taken from OUT the two are
    // equal.
    if (named != game) {
        const bool hellfire = *game == Game::Hellfire;
        status = usage(QStringLiteral("%1: the item is a %2 item; give an output name ending in .%3")
                           .arg(o.output, hellfire ? QStringLiteral("Hellfire") : QStringLiteral("Diablo"),
                                hellfire ? QStringLiteral("hif") : QStringLiteral("itm")),
                       usageText);
        return std::nullopt;
    }
    return game;
}

// The record in an item file of its game's format, header and all.
int writeItem(const QString& path, const generate::Item& item, Game game)
{
    // This flag decides the header that goes in front of the record, so it must come from the same
    // game the record is encoded for.
    const bool hellfire = game == Game::Hellfire;
    const std::vector<std::uint8_t> record = generate::encodeRecord(item, game);
    // A game archive as the target is refused before anything is written, and counts as a mistake
    // on the command line rather than as a failed write.
    if (itemfile::isGameArchive(path)) {
        complain(path + QStringLiteral(": ") + itemfile::gameArchiveRefusal());
        return ExitUsage;
    }
    // The view does not own its bytes; `record` has to outlive the write below.
    const QByteArrayView bytes(reinterpret_cast<const char*>(record.data()), qsizetype(record.size()));
    if (const auto why = itemfile::writeRecordFile(path, bytes, hellfire)) {
        complain(path + QStringLiteral(": ") + *why);
        return ExitFailed;
    }
    return ExitOk;
}

// Gives the reason an item was not made. For Made the text is empty, so callers compare the
// outcome first and ask for words only when it is something else.
QString outcomeWords(generate::Outcome outcome)
{
    switch (outcome) {
    case generate::Outcome::EmptySlot: return QStringLiteral("the packed item is an empty slot");
    case generate::Outcome::Dropped: return QStringLiteral("the port drops this item while it loads");
    case generate::Outcome::OutsideTables:
        return QStringLiteral("the game would read outside its own tables to make this item");
    case generate::Outcome::Made: break;
    }
    return QString();
}

// A packed item goes between the numbering of the item files and that of
// the hero file of a save under the rules: the shareware version's is its own.
saves::SaveNumbering numberingOf(const generate::Rules& rules) { return {rules.hellfire(), rules.shareware}; }

// Turns the base number of a hero file into that of the item files. The empty mark is left alone,
// so that an empty slot is still reported as one. A converted number is held to EmptySlot - 1 at
// most: one that came out equal to EmptySlot would otherwise turn a real item into an empty slot,
// and a larger one would be cut when narrowed to 16 bits.
generate::PackedItem fromHeroFile(generate::PackedItem packed, const generate::Rules& rules)
{
    // Numbers past any table stay past them (and short of the empty mark).
    if (packed.baseIndex != generate::PackedItem::EmptySlot)
        packed.baseIndex = std::uint16_t(std::min(saves::itemFileIndex(packed.baseIndex, numberingOf(rules)),
                                                  int(generate::PackedItem::EmptySlot) - 1));
    return packed;
}

// Works the other way from fromHeroFile, for showing a packed item to the user. When savedIndex
// gives no number for the hero file, the packed item keeps the number it had.
generate::PackedItem asInHeroFile(generate::PackedItem packed, const generate::Rules& rules)
{
    const auto saved = saves::savedIndex(packed.baseIndex, numberingOf(rules));
    if (const int* index = std::get_if<int>(&saved))
        packed.baseIndex = std::uint16_t(*index);
    return packed;
}

// Two lower-case digits a byte, so the 19 bytes give the 38 digits that regenerate accepts as
// PACKED.
QString hexOf(const generate::PackedItem& packed)
{
    const auto bytes = packed.bytes();
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size())).toHex());
}

// --- verify ---

// One item's record in the numbering and length of the game it is checked as.
struct ItemToCheck {
    // Meaningful only while `error` is empty; readItem returns early on a failure and leaves the
    // other members as far as they got.
    QByteArray record;
    Game game = Game::Diablo;
    std::optional<app::SaveRules> save; // the rules of the save it came from
    QString error;
};

// Counted from the start of the record, not of the file. The number takes two bytes, low byte
// first, so a record must reach at least 362 bytes for readItem to convert it.
constexpr int BaseIndexOffset = 360;

// Finds out what the operand is by asking in turn: a vault item, an item code, an item in a save,
// and last a plain item file. The first that recognises it decides, and a failure there is final;
// the later kinds are not tried. Each branch leaves a record and the game it is numbered for, and
// the shared end converts it when another game is wanted.
ItemToCheck readItem(const QString& path, const std::optional<Game>& wanted)
{
    ItemToCheck item;
    bool hellfireRecord = false;
    if (const auto vaulted = app::vaultRecordOf(path)) {
        if (const QString* why = std::get_if<QString>(&*vaulted)) {
            item.error = *why;
            return item;
        }
        const auto& kept = std::get<app::VaultRecord>(*vaulted);
        item.record = kept.record;
        hellfireRecord = kept.hellfire;
        item.save = kept.rules;
    } else if (const auto coded = app::codedItemOf(path)) {
        if (const QString* why = std::get_if<QString>(&*coded)) {
            item.error = *why;
            return item;
        }
        const auto& decoded = std::get<itemcode::Decoded>(*coded);
        item.record = decoded.item.record;
        hellfireRecord = decoded.item.game == Game::Hellfire;
        // A packed code names the rules it was made by, as a save does.
        if (decoded.rules)
            item.save = app::SaveRules{decoded.rules->shareware, decoded.rules->multiplayer};
    } else if (const auto reference = app::saveReferenceOf(path)) {
        const auto opened = saves::openSave(reference->save);
        if (const QString* why = std::get_if<QString>(&opened)) {
            item.error = *why;
            return item;
        }
        const auto& contents = std::get<saves::SaveContents>(opened);
        const saves::SavedItem* saved = saves::findSlot(contents, reference->slot);
        if (!saved) {
            item.error = app::noItemInSlot(contents, reference->slot);
            return item;
        }
        item.record = saved->record;
        hellfireRecord = contents.hellfire;
        item.save = app::saveRulesOf(contents);
    } else {
        const itemfile::FormatInfo* format = itemfile::formatOf(path);
        if (!format) {
            item.error = QStringLiteral("not an item file (.itm, .hif, .mif or .die)");
            return item;
        }
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            item.error = file.exists() ? file.errorString() : QStringLiteral("no such file");
            return item;
        }
        // Asks for one byte more than the longest item file, so that a file that is too long shows
        // itself without being read whole.
        const QByteArray bytes = file.read(itemfile::MaxItemFileLength + 1);
        if (bytes.size() > itemfile::MaxItemFileLength) {
            item.error = QStringLiteral("too long for an item file");
            return item;
        }
        // Checked before the cut below, because mid() would silently return a shorter record when
        // the file ends early.
        if (bytes.size() < format->recordStart + format->recordLength) {
            item.error = QStringLiteral("too short for an item file");
            return item;
        }
        item.record = bytes.mid(format->recordStart, format->recordLength);
        hellfireRecord = !format->diablo;
    }
    // The game named on the command line wins over the one the record came in. Without a named
    // game the two agree and the conversion is passed over.
    item.game = wanted.value_or(hellfireRecord ? Game::Hellfire : Game::Diablo);
    const bool hellfire = item.game == Game::Hellfire;
    if (hellfire != hellfireRecord) {
        // The other game numbers its base items differently.
        auto* at = reinterpret_cast<unsigned char*>(item.record.data()) + BaseIndexOffset;
        // Low byte first: 0x2C followed by 0x01 gives 44 + 256 = 300. The bytes are read as
        // unsigned, or values from 128 up would come out negative.
        const int index = at[0] | at[1] << 8;
        const int converted = hellfire ? itemfile::itemClassFromDiablo(index) : itemfile::itemClassToDiablo(index);
        // Only the way from Hellfire to Diablo can be refused. The test looks at the number as it
        // was read, not at the converted one, and comes before the record is changed.
        if (!hellfire && itemfile::isHellfireOnlyClass(index)) {
            item.error = QStringLiteral("a Hellfire item, which Diablo does not have");
            return item;
        }
        at[0] = static_cast<unsigned char>(converted);
        at[1] = static_cast<unsigned char>(converted >> 8);
    }
    // Done even when nothing was converted, so the record has the length of its game's format from
    // here on: a longer one is cut and a shorter one is filled with zero bytes.
    item.record.resize(hellfire ? itemfile::HellfireRecordSize : itemfile::RecordSize, '\0');
    return item;
}

// The packed item an item code gives PACKED's place: a packed code's own
// bytes, whose game and rules stand where the command line names none, or
// the packed form of a record code's item.
generate::PackedItem packedFromCode(const itemcode::Decoded& code, Options& o)
{
    // Changes `o` as well as returning the item, so it has to run before outputGame and choiceOf
    // read the options. A --game on the command line stays; otherwise the code's game is stored as
    // if it had been given.
    o.game = o.game.value_or(code.item.game);
    if (!code.packed) {
        const auto* record = reinterpret_cast<const std::uint8_t*>(code.item.record.constData());
        return generate::packedOf(generate::decodeRecord({record, std::size_t(code.item.record.size())}, code.item.game));
    }
    // Reached only for a packed code, and relies on such a code carrying its rules too. An
    // explicit --rules keeps its engine.
    if (!o.engineGiven)
        o.engine = code.rules->engine;
    // The switches are joined, not replaced: either side can turn one on, and the command line has
    // no way to turn off what the code says.
    o.shareware = o.shareware || code.rules->shareware;
    o.multiplayer = o.multiplayer || code.rules->multiplayer;
    return *code.packed;
}

// The words for game and rules are those that --game and --rules accept, so a script can pass them
// back. The differences are an empty array, not a missing key, when there are none.
QJsonObject verdictToJson(const QString& file, const generate::Rules& rules, const generate::Verdict& v)
{
    QJsonArray differences;
    for (const generate::Difference& d : v.differences)
        differences.append(QJsonObject{{"field", QString::fromStdString(d.field)},
                                       {"label", QString::fromStdString(d.label)},
                                       {"game", QString::fromStdString(d.game)},
                                       {"item", QString::fromStdString(d.item)}});
    return QJsonObject{{"file", file},
                       {"game", rules.hellfire() ? "hellfire" : "diablo"},
                       {"rules", rules.port() ? "port" : "original"},
                       {"genuine", v.genuine()},
                       {"summary", QString::fromStdString(v.summary())},
                       {"differences", differences}};
}

} // namespace

// The order of the steps matters: PACKED is read first, since an item code may supply the game and
// rules; then OUT is checked against that game; only then are the rules built and the item made.
// Nothing is written unless the outcome is Made.
int regenerateCommand(const QStringList& args)
{
    Options o;
    QString problem;
    if (!parse(args, {{"--game", "--rules", "-o"}, {"--shareware", "--multiplayer"}}, o, problem))
        return usage(problem, RegenerateUsage);
    if (o.operands.size() != 1 || o.output.isEmpty())
        return usage(QStringLiteral("regenerate needs PACKED and -o OUT"), RegenerateUsage);
    const QString& hex = o.operands.front();
    std::optional<generate::PackedItem> packed;
    bool fromHex = false;
    // An empty result means the operand is no item code, and it is then read as hexadecimal
    // digits. A code that is recognised but cannot be decoded ends the command as a failure, not
    // as a usage mistake.
    if (const auto coded = app::codedItemOf(hex)) {
        if (const QString* why = std::get_if<QString>(&*coded)) {
            complain(hex + QStringLiteral(": ") + *why);
            return ExitFailed;
        }
        packed = packedFromCode(std::get<itemcode::Decoded>(*coded), o);
    } else {
        const QByteArray bytes = QByteArray::fromHex(hex.toLatin1());
        static const QRegularExpression hexDigits(QStringLiteral("^[0-9A-Fa-f]{38}$"));
        // The pattern is needed beside the length test because fromHex skips characters that are
        // not hexadecimal digits, so 38 good digits with stray characters among them would still
        // give 19 bytes.
        if (!hexDigits.match(hex).hasMatch() || bytes.size() != qsizetype(generate::PackedItem::Size))
            return usage(
                QStringLiteral("PACKED is the 19-byte packed item as 38 hexadecimal digits or an item code, not %1").arg(hex),
                RegenerateUsage);
        std::array<std::uint8_t, generate::PackedItem::Size> raw{};
        std::copy(bytes.begin(), bytes.end(), raw.begin());
        packed = generate::PackedItem::fromBytes(raw);
        fromHex = true;
    }
    int status = ExitOk;
    const std::optional<Game> game = outputGame(o, RegenerateUsage, status);
    if (!game)
        return status;
    const generate::Rules rules = app::rulesFor(*game, choiceOf(o));
    // A hex packed item is numbered as a hero file numbers it; a code's, as the item files do.
    const generate::Regenerated made = generate::regenerate(fromHex ? fromHeroFile(*packed, rules) : *packed, rules);
    if (made.outcome != generate::Outcome::Made) {
        complain(hex + QStringLiteral(": ") + outcomeWords(made.outcome));
        return ExitFailed;
    }
    return writeItem(o.output, made.item, *game);
}

// One bad item does not stop the run: it is reported, remembered in `failed`, and the next operand
// is taken. With --json each item gives one object, holding either the verdict or the error, so
// the output accounts for every operand.
int verifyCommand(const QStringList& args)
{
    Options o;
    QString problem;
    if (!parse(args, {{"--game", "--rules"}, {"--shareware", "--multiplayer", "--json"}}, o, problem))
        return usage(problem, VerifyUsage);
    if (o.operands.isEmpty())
        return usage(QStringLiteral("verify needs at least one item"), VerifyUsage);
    bool failed = false, edited = false;
    for (const QString& path : o.operands) {
        const ItemToCheck item = readItem(path, o.game);
        if (!item.error.isEmpty()) {
            complain(path + QStringLiteral(": ") + item.error);
            if (o.json)
                outJson({{"file", path}, {"error", item.error}});
            failed = true;
            continue;
        }
        // Built afresh for each item, because the game and the rules of the save can differ from
        // one operand to the next.
        const generate::Rules rules = app::rulesFor(item.game, choiceOf(o), item.save);
        // Points into item.record without owning it, so the record must stay unchanged until the
        // verdict is made.
        const auto* data = reinterpret_cast<const std::uint8_t*>(item.record.constData());
        const generate::Verdict v = generate::verifyRecord({data, size_t(item.record.size())}, rules);
        edited = edited || !v.genuine();
        if (o.json) {
            outJson(verdictToJson(path, rules, v));
            continue;
        }
        // All three texts are filled in by one arg() call, so a %2 inside a path is not taken for
        // a placeholder.
        QString text = QStringLiteral("== %1 (%2)\n%3\n").arg(path, rulesWords(rules), QString::fromStdString(v.summary()));
        for (const generate::Difference& d : v.differences)
            text += QStringLiteral("  %1\n").arg(QString::fromStdString(d.sentence()));
        out(text);
    }
    std::fflush(stdout);
    // A read failure outranks an edited item: with one unreadable and one edited operand the
    // status is 1, not 4. Status 4 therefore also says that every operand could be read.
    return failed ? ExitFailed : edited ? ExitEdited : ExitOk;
}

// Checks the whole command line before the search, which can take long, so a wrong output name or
// number is told at once. The wish is tested next, and an item no seed could give is refused
// without searching.
int generateCommand(const QStringList& args)
{
    Options o;
    QString problem;
    const OptionSet set{{"--game", "--rules", "-o", "--source", "--level", "--base", "--prefix", "--suffix", "--unique",
                         "--seconds", "--seed"},
                        {"--shareware", "--multiplayer", "--best"}};
    if (!parse(args, set, o, problem))
        return usage(problem, GenerateUsage);
    if (!o.operands.isEmpty())
        return usage(QStringLiteral("generate takes no %1").arg(o.operands.front()), GenerateUsage);
    if (!o.game || o.source.isEmpty() || o.level.isEmpty() || o.base.isEmpty() || o.output.isEmpty())
        return usage(QStringLiteral("generate needs --game, --source, --level, --base and -o"), GenerateUsage);
    const std::optional<generate::Source> source = generate::sourceNamed(o.source.toStdString());
    if (!source)
        return usage(QStringLiteral("--source needs dungeon, unique-monster, smith, premium, wirt, adria or pepin"),
                     GenerateUsage);
    bool ok = false;
    const int level = o.level.toInt(&ok);
    if (!ok)
        return usage(QStringLiteral("--level needs a whole number"), GenerateUsage);
    generate::SearchLimits limits;
    // The start is random unless --seed replaces it below, so two runs of the same command may
    // find different seeds.
    limits.firstSeed = generate::randomFirstSeed();
    if (!o.seconds.isEmpty()) {
        limits.seconds = o.seconds.toDouble(&ok);
        if (!ok || limits.seconds <= 0)
            return usage(QStringLiteral("--seconds needs a number above 0"), GenerateUsage);
    } else if (o.best) {
        // Applies only to --best without --seconds: `--best --seconds 3` gives 3. With neither
        // option the limit keeps the default of SearchLimits.
        limits.seconds = 10;
    }
    if (!o.seed.isEmpty()) {
        // Base 0 lets the prefix choose the notation: 16 and 0x10 are the same seed, while 010 is
        // octal and means 8. The number is read in 64 bits and compared before it is narrowed, or
        // 4294967296 would pass as 0.
        const qulonglong seed = o.seed.toULongLong(&ok, 0);
        if (!ok || seed >= generate::SeedCount)
            return usage(QStringLiteral("--seed needs a number from 0 to 2147483648"), GenerateUsage);
        limits.firstSeed = static_cast<std::uint32_t>(seed);
    }
    int status = ExitOk;
    // The game was required above, so this call only checks that OUT agrees with it, and the
    // returned game is not needed.
    if (!outputGame(o, GenerateUsage, status))
        return status;
    const generate::Rules rules = app::rulesFor(*o.game, choiceOf(o));
    // Gives either a wish that can be searched for or the reason there is none. The reason ends
    // the command with the usage status, since what was asked for is at fault and not a file.
    const auto wish = generate::explainedWish(rules, *source, level, o.base.toStdString(), o.prefix.toStdString(),
                                              o.suffix.toStdString(), o.unique.toStdString(), o.best);
    if (const std::string* why = std::get_if<std::string>(&wish)) {
        complain(QStringLiteral("the game never makes this item: %1").arg(QString::fromStdString(*why)));
        return ExitUsage;
    }
    const std::optional<generate::Found> found = generate::searchSeeds(std::get<generate::Wish>(wish), limits);
    if (!found) {
        complain(limits.seconds > 0 && !o.best
                     ? QStringLiteral("no seed made it within %1 seconds").arg(limits.seconds)
                     : QStringLiteral("no seed makes it"));
        return ExitFailed;
    }
    if (found->made.outcome != generate::Outcome::Made) {
        complain(outcomeWords(found->made.outcome));
        return ExitFailed;
    }
    // Refers into `found`, which lives until the command returns.
    const generate::Item& item = found->made.item;
    // The packed item is shown in the hero file's numbering, the form regenerate expects for
    // hexadecimal digits. Its base number depends on the game and on --shareware, so regenerate
    // has to be given the same ones.
    out(QStringLiteral("%1: seed %2, packed %3\n")
            .arg(QString::fromLatin1(item.identifiedName.view().data(), qsizetype(item.identifiedName.view().size())))
            .arg(found->packed.seed)
            .arg(hexOf(asInHeroFile(found->packed, rules))));
    // Sends the line out before writeItem can complain on standard error, so the seed is shown
    // first and is not lost to the user when the write fails.
    std::fflush(stdout);
    return writeItem(o.output, item, *o.game);
}

} // namespace vandrel::cli
