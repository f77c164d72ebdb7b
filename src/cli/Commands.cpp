/*
 * Runs the vandrel-item command line: the first argument picks a command, and the exit status
 * comes back to the caller. Most commands have handlers of their own and receive the remaining
 * arguments unread. The four that work on item files through the editor, show, describe, convert
 * and edit, share parse, which fills one Options, and load, which reads a file into the single
 * editor of a HeadlessSession. That editor is reused from file to file, so load has to clear what
 * the previous file may have left. Usage texts for mistakes go to standard error, results to
 * standard output.
 */
#include "cli/Commands.h"

#include "app/SavedItem.h"
#include "cli/Actions.h"
#include "cli/CodeCommands.h"
#include "cli/DescriptionOutput.h"
#include "cli/ExitStatus.h"
#include "cli/Output.h"
#include "cli/HeroCommands.h"
#include "cli/FieldsJson.h"
#include "cli/FieldsText.h"
#include "cli/GenerationCommands.h"
#include "cli/HeadlessSession.h"
#include "cli/ItemSave.h"
#include "cli/PictureCommand.h"
#include "cli/SaveCommands.h"
#include "cli/LibraryCommands.h"
#include "cli/SearchCommands.h"
#include "cli/VaultCommands.h"
#include "cli/Voice.h"
#include "files/NativeNames.h"
#include "vault/Sqlite.h"

#include <QJsonDocument>

#include <cstdio>

#include <unistd.h>

namespace vandrel::cli {

namespace {

// Printed on standard output when help is asked for, and on standard error after a mistake in a
// command that CommandUsages does not list.
const char Usage[] =
    "usage: vandrel-item show [--dir DIR] [--json] FILE...\n"
    "       vandrel-item describe [--dir DIR] [--game diablo|hellfire] [--json] FILE...\n"
    "       vandrel-item convert [--dir DIR] [--yes] [--strict] IN OUT\n"
    "       vandrel-item edit [--dir DIR] [--json] [--yes] [--strict] IN [ACTION...] [-o OUT]\n"
    "       vandrel-item picture [--dir DIR] [--game-data FOLDER] [--spell] FILE -o OUT.png\n"
    "       vandrel-item save list [--json] SAVE\n"
    "       vandrel-item save extract SAVE SLOT -o OUT\n"
    "       vandrel-item save put [--to PLACE] [--replace] [--force] [--yes] [--dir DIR] [--json] SAVE ITEM\n"
    "       vandrel-item save remove [--force] [--json] SAVE SLOT\n"
    "       vandrel-item save check [--multiplayer] [--json] SAVE...\n"
    "       vandrel-item hero convert [--to single|multiplayer] [--game diablo|hellfire] [--full]\n"
    "                                 [--preview] [--keep-in-vault] [--vault FILE] [--json] SAVE [-o NEW]\n"
    "       vandrel-item vault add [--vault FILE] [--take] [--force] [--json] ITEM...\n"
    "       vandrel-item vault list [--vault FILE] [--json] [QUERY...]\n"
    "       vandrel-item vault extract [--vault FILE] [--yes] [--strict] ID -o OUT\n"
    "       vandrel-item vault put [--vault FILE] [--to PLACE] [--force] [--yes] [--json] ID SAVE\n"
    "       vandrel-item vault remove [--vault FILE] ID\n"
    "       vandrel-item library [--folder DIR]... [--vault FILE] [--json] [QUERY...]\n"
    "       vandrel-item grail [--game diablo|hellfire] [--found|--missing] [--folder DIR]... [--vault FILE] [--json]\n"
    "       vandrel-item search save|list|remove [--vault FILE] [NAME [QUERY...]]\n"
    "       vandrel-item regenerate [--game G] [--rules R] [--shareware] [--multiplayer] PACKED -o OUT\n"
    "       vandrel-item verify [--game G] [--rules R] [--json] ITEM...\n"
    "       vandrel-item generate --game G [--rules R] --source S --level L --base NAME [--prefix NAME]\n"
    "                             [--suffix NAME] [--unique NAME] [--best] [--seconds N] [--seed N] -o OUT\n"
    "       vandrel-item code [--json] ITEM...\n"
    "       vandrel-item uncode [--dir DIR] [--yes] [--strict] CODE -o OUT\n"
    "\n"
    "  show      read each item file as the editor does and print every field\n"
    "  describe  print the box the game shows for each item: its name, its lines\n"
    "            (lines the game drops marked) and a unique's side box\n"
    "  convert   read IN and save it as OUT (Hellfire for *.hif, Diablo otherwise)\n"
    "            and say what the save changed: a value out of range, a letter the\n"
    "            game cannot show, a number kept only rounded\n"
    "  edit      read IN, do the actions in order as a user would, print the fields,\n"
    "            and with -o save the item to OUT\n"
    "  picture   write the item's picture (or with --spell its spell's icon) as the\n"
    "            window shows it, from the game's data files or else Vandrel.dll\n"
    "  save      list the items of a saved game (*.sv, *.hsv), write one of them\n"
    "            to an item file (.itm for Diablo, .hif for Hellfire), byte for byte,\n"
    "            put an item into a single-player save or the port's stash, or take\n"
    "            one out (close the game first; see vandrel-item save for PLACE), or\n"
    "            check a whole save as the games would read it\n"
    "  hero      take a saved hero to the other mode (single player, multiplayer),\n"
    "            the other game or the full version, in a new save beside the old\n"
    "            one, saying first what becomes of every item (see vandrel-item hero)\n"
    "  vault     keep items outside the game ($XDG_DATA_HOME/Vandrel/vault.sqlite, or\n"
    "            --vault FILE): add item files or SAVE:SLOT items (--take takes them\n"
    "            out of the save), list and search them (see vandrel-item vault for\n"
    "            QUERY), write one to an item file, move one into a save, remove one\n"
    "  library   every item of every hero, stash and the vault that matches QUERY,\n"
    "            with where it is (the port's save folders, the game data folder,\n"
    "            those added in the settings and each --folder DIR; read only)\n"
    "  grail     every unique item of the game, found (with where) or missing\n"
    "  search    keep a QUERY under a name, to use as @NAME in any QUERY; list or\n"
    "            remove the kept searches\n"
    "  regenerate  write the item the game rebuilds from a packed item (38 hex digits)\n"
    "  verify    tell whether the game makes exactly this item from its own seed\n"
    "  generate  search the seeds for an item the game makes as wished (S: dungeon,\n"
    "            unique-monster, smith, premium, wirt, adria, pepin)\n"
    "  code      print each item's code: one line of text (vandrel:...) that gives\n"
    "            the very same item back, to post or send; at most 60 characters\n"
    "            for an item the game makes, at most 700 for any other\n"
    "  uncode    write the item a code holds to OUT: byte for byte in a file of its\n"
    "            own game (.itm Diablo, .hif Hellfire), else converted as convert does\n"
    "  G is diablo or hellfire; R is original or port (the port by default)\n"
    "\n"
    "  IN and FILE may name an item of a saved game as SAVE:SLOT, for example\n"
    "  single_0.sv:inventory/3 (body/head ... body/chest, inventory/N, belt/N, stash/N),\n"
    "  or an item of the vault as vault:ID, for example vault:12\n"
    "  IN, FILE, ITEM and PACKED may be an item code (vandrel:...) instead; a damaged\n"
    "  code is refused with one line that says so (exit 1)\n"
    "\n"
    "actions:  --set Field=text    type a text into a text field\n"
    "          --pick List=n       pick entry n (from 0) of a list\n"
    "          --check Box=0|1     click a check box until it holds the value\n"
    "          --click Field       click into a text field\n"
    "          --dropdown List     open a list\n"
    "\n"
    "  --dir   the folder holding Vandrel.Txt and Vandrel.dll (default: the program's folder)\n"
    "  --json  one JSON object per file, one per line\n"
    "  --game  describe the item as this game shows it (default: Hellfire for *.hif,\n"
    "          Diablo otherwise)\n"
    "  --yes   save a Diablo item the game would crash on (default: refuse)\n"
    "  --strict  refuse a save that would change a value (exit 2, nothing written)\n"
    "  --version  print the program's version\n"
    "\n"
    "exit status: 0 done, 1 a file could not be read or written, 2 wrong command line,\n"
    "             3 the save was declined at the Diablo range warning, 4 an item is not\n"
    "             the one the game makes\n";

// Repeats the actions part of Usage word for word, so a new action has to be added in both.
const char ActionsUsage[] = "actions:  --set Field=text    type a text into a text field\n"
                            "          --pick List=n       pick entry n (from 0) of a list\n"
                            "          --check Box=0|1     click a check box until it holds the value\n"
                            "          --click Field       click into a text field\n"
                            "          --dropdown List     open a list\n";

// What a mistake in one command shows: that command's usage alone.
struct CommandUsage {
    const char* command;
    const char* usage;
};
// Only the commands that go through parse in this program part are listed; usage() falls back to
// the full text for a name it does not find here. Each line is a copy of one in Usage, and the two
// must change together.
constexpr CommandUsage CommandUsages[] = {
    {"show", "usage: vandrel-item show [--dir DIR] [--json] FILE...\n"},
    {"describe", "usage: vandrel-item describe [--dir DIR] [--game diablo|hellfire] [--json] FILE...\n"},
    {"convert", "usage: vandrel-item convert [--dir DIR] [--yes] [--strict] IN OUT\n"},
    {"edit", "usage: vandrel-item edit [--dir DIR] [--json] [--yes] [--strict] IN [ACTION...] [-o OUT]\n"},
};

// Returns the exit status as well as printing, so a caller can write "return usage(...)". An empty
// problem prints no complaint, and an empty command matches no row of the table and so brings up
// the full text.
int usage(const QString& problem, const QString& command = QString())
{
    if (!problem.isEmpty())
        complain(problem);
    for (const CommandUsage& c : CommandUsages) {
        if (command != QLatin1String(c.command))
            continue;
        std::fputs(c.usage, stderr);
        if (command == QLatin1String("edit"))
            std::fputs(ActionsUsage, stderr);
        std::fputs("(vandrel-item --help tells more)\n", stderr);
        return ExitUsage;
    }
    std::fputs(Usage, stderr);
    return ExitUsage;
}

// An output name that can name no file is a mistake on the command line.
int refuseOutput(const QString& path, const QString& why, const QString& command)
{
    // An empty path has nothing to show in front of the reason, so the command is named and its
    // usage printed. For any other path the path and the reason are enough.
    if (path.isEmpty())
        return usage(QStringLiteral("%1 needs a file name to save to, not an empty text").arg(command), command);
    complain(path, why);
    return ExitUsage;
}

// What parse gathers for all four commands together. An option that belongs to other commands is
// refused there, so for example yes and strict stay false for show.
struct Options {
    QString dir;
    QString output;
    bool hasOutput = false; // -o given, even with an empty name
    bool json = false;
    bool yes = false;
    bool strict = false;
    // Stays empty without --game, and describeFiles passes it on in that state, leaving the choice
    // of game to describeEditor.
    std::optional<Game> game;
    QStringList files;
    std::vector<Action> actions;
};

// Case does not matter, so "Hellfire" is accepted. Any other name gives nothing, which parse turns
// into an error rather than a default.
std::optional<Game> gameNamed(const QString& name)
{
    if (name.compare(QLatin1String("diablo"), Qt::CaseInsensitive) == 0)
        return Game::Diablo;
    if (name.compare(QLatin1String("hellfire"), Qt::CaseInsensitive) == 0)
        return Game::Hellfire;
    return std::nullopt;
}

// Every command takes the options it knows; anything else starting with
// "--" is refused.
bool parse(const QStringList& args, bool takesActions, bool takesGame, bool saves, Options& o, QString& problem)
{
    // The loop header has no step because each branch moves i itself: by 2 for an option with a
    // value, by whatever parseAction took for an action, and by 1 at the bottom for the rest. A
    // new branch that continues without moving i would loop forever.
    for (qsizetype i = 0; i < args.size();) {
        const QString& a = args[i];
        if (takesGame && a == QLatin1String("--game")) {
            // A --game that ends the line and one with an unknown name both leave the option
            // empty, so the single test below covers both.
            o.game = i + 1 < args.size() ? gameNamed(args[i + 1]) : std::nullopt;
            if (!o.game) {
                problem = QStringLiteral("--game needs diablo or hellfire");
                return false;
            }
            i += 2;
            continue;
        }
        if (takesActions) {
            if (auto action = parseAction(args, i, problem)) {
                o.actions.push_back(*action);
                continue;
            }
            // No action and no problem means the argument is something else, and it goes on to the
            // options below. This works only if problem is empty on entry, as it is when run
            // calls.
            if (!problem.isEmpty())
                return false;
        }
        // -o is known only to edit, the one command that takes actions. For convert, whose output
        // is its second file, it falls through to the unknown option error.
        if (a == QLatin1String("--dir") || (takesActions && a == QLatin1String("-o"))) {
            if (i + 1 >= args.size()) {
                problem = QStringLiteral("%1 needs a path").arg(a);
                return false;
            }
            (a == QLatin1String("--dir") ? o.dir : o.output) = args[i + 1];
            o.hasOutput = o.hasOutput || a == QLatin1String("-o");
            i += 2;
            continue;
        }
        if (a == QLatin1String("--json"))
            o.json = true;
        else if (saves && a == QLatin1String("--yes"))
            o.yes = true;
        else if (saves && a == QLatin1String("--strict"))
            o.strict = true;
        else if (a == QLatin1String("--")) {
            // Everything after "--" is a file, so "edit -- --json" reads a file named "--json".
            o.files += args.mid(i + 1);
            break;
        } else if (a.startsWith(QLatin1String("-")) && a.size() > 1) {
            // Options that the command does not take end up here as well: "show --yes a.itm" fails
            // because saves is false. A lone "-" is too short for this test and counts as a file.
            problem = QStringLiteral("unknown option %1").arg(a);
            return false;
        } else {
            o.files << a;
        }
        ++i;
    }
    return true;
}

// The text form of one item: its file, the caption, then every field.
void printItemText(const QString& file, const Editor& ed)
{
    // The file by its own bytes, whatever they are.
    Utf8Writer text;
    text.ascii("== ");
    text.bytes(files::nativeName(file));
    text.ascii("\nCaption: ");
    text.bytes(files::nativeName(ed.f.Caption.caption()));
    text.ascii('\n');
    writeFieldsText(text, ed.f);
    std::fwrite(text.data(), 1, static_cast<size_t>(text.size()), stdout);
}

void printItem(const QString& file, HeadlessSession& session, bool json)
{
    Editor& ed = session.editor();
    // The JSON object also carries the messages the session collected for this file; the text form
    // prints only the caption and fields.
    if (json)
        outJson(fileToJson(file, ed, session.prompts().messages));
    else
        printItemText(file, ed);
}

// A file that could not be read shows none of the fields, which would be
// another item's or the blank editor's.  Standard error already holds the
// line that says why; JSON output gets an object that says so too.
void printFailure(const QString& file, HeadlessSession& session, bool json)
{
    if (!json)
        return;
    const QList<MessageRequest>& messages = session.prompts().messages;
    QString reason = QStringLiteral("the file could not be read");
    // There is no break, so when several errors were collected the last one gives the reason. The
    // general wording above remains only if no message is titled "Error".
    for (const MessageRequest& m : messages)
        if (m.title == QLatin1String("Error"))
            reason = failureReason(m.text);
    outJson(failureToJson(file, reason, messages));
}

// Reads one file as the editor's Load does; false when it could not be read.
// Each file of a batch shows what a fresh read of it shows: a Diablo file has
// no Hellfire bits, so those of a Hellfire file read before it go first (the
// window keeps them, for a user who moves an item from one game to the other).
bool load(HeadlessSession& session, const QString& file)
{
    Editor& ed = session.editor();
    // Messages pile up in the session, so they are emptied before each file. Otherwise the JSON of
    // the second file would repeat those of the first, and printFailure could pick up an old
    // reason.
    session.prompts().messages.clear();
    session.prompts().subject = file;
    ed.s.LoadingFields = 1;
    for (CheckField* bit : ed.f.hellfireBits())
        bit->setValue(0);
    // The flag is raised just for the clearing and must be down again before the load itself
    // begins.
    ed.s.LoadingFields = 0;
    return app::Load_ItemFileOrSavedItem(ed, file);
}

// A batch writes some 4 KB an item; stdio's default buffer of the same size
// made that a system call for nearly every item.  A terminal keeps its line
// buffering, so that it shows each item as soon as it is read.
void bufferBatchOutput()
{
    // setvbuf may be called only before the first output to a stream, so show calls this ahead of
    // everything it prints. At about 4 KB an item, 64 KB holds some 16 items for each write. The
    // null pointer lets stdio allocate the buffer itself.
    if (!isatty(fileno(stdout)))
        std::setvbuf(stdout, nullptr, _IOFBF, 64 * 1024);
}

int show(const Options& o, const QString& programDir)
{
    if (o.files.isEmpty())
        return usage(QStringLiteral("show needs at least one item file"), QStringLiteral("show"));
    bufferBatchOutput();
    HeadlessSession session(o.dir.isEmpty() ? programDir : o.dir, HeadlessSession::Pictures::Skipped);
    if (!session.start())
        return ExitFailed;
    // One unreadable file does not stop the batch, but the failure sticks and later successes do
    // not hide it.
    int status = ExitOk;
    for (const QString& file : o.files) {
        if (load(session, file)) {
            printItem(file, session, o.json);
        } else {
            status = ExitFailed;
            printFailure(file, session, o.json);
        }
    }
    return status;
}

int describeFiles(const Options& o, const QString& programDir)
{
    if (o.files.isEmpty())
        return usage(QStringLiteral("describe needs at least one item file"), QStringLiteral("describe"));
    // Unlike show, convert and edit, this leaves the picture setting at its default instead of
    // asking for Skipped.
    HeadlessSession session(o.dir.isEmpty() ? programDir : o.dir);
    if (!session.start())
        return ExitFailed;
    int status = ExitOk;
    for (const QString& file : o.files) {
        if (!load(session, file)) {
            status = ExitFailed;
            printFailure(file, session, o.json);
            continue;
        }
        const describe::Description d = describeEditor(session.editor(), o.game);
        if (o.json) {
            QJsonObject object = descriptionToJson(d);
            object.insert(QStringLiteral("file"), file);
            outJson(object);
        } else {
            out(descriptionToText(file, d));
        }
    }
    return status;
}

int convert(const Options& o, const QString& programDir)
{
    if (o.files.size() != 2)
        return usage(QStringLiteral("convert needs IN and OUT"), QStringLiteral("convert"));
    // Checked before the session starts, so a name that can hold no file is refused without
    // reading IN.
    if (const QString why = notAFileName(o.files[1]); !why.isEmpty())
        return refuseOutput(o.files[1], why, QStringLiteral("convert"));
    HeadlessSession session(o.dir.isEmpty() ? programDir : o.dir, HeadlessSession::Pictures::Skipped);
    if (!session.start() || !load(session, o.files[0]))
        return ExitFailed;
    // The options are filled by position, yes first and then strict. Both are bool, so swapping
    // them would still compile. No record is handed over here, unlike in uncodeCommand, which can
    // pass the item's own bytes.
    return saveItem(session, o.files[1], {o.yes, o.strict});
}

int edit(const Options& o, const QString& programDir)
{
    if (o.files.size() != 1)
        return usage(QStringLiteral("edit needs exactly one item file"), QStringLiteral("edit"));
    // Without -o the output is empty too, and notAFileName may well object to that. Only hasOutput
    // makes the objection count, so edit can run just to print the fields.
    if (const QString why = notAFileName(o.output); o.hasOutput && !why.isEmpty())
        return refuseOutput(o.output, why, QStringLiteral("edit"));
    HeadlessSession session(o.dir.isEmpty() ? programDir : o.dir, HeadlessSession::Pictures::Skipped);
    if (!session.start())
        return ExitFailed;
    if (!load(session, o.files[0])) {
        printFailure(o.files[0], session, o.json);
        return ExitFailed;
    }
    for (const Action& action : o.actions) {
        const QString problem = apply(session.editor(), action);
        if (!problem.isEmpty()) {
            // The first action refused ends the command before anything is saved or printed.
            // Actions done before it changed only the editor in memory, so no file is left half
            // edited.
            complain(problem);
            return ExitUsage;
        }
    }
    // Saving comes first, but the fields are printed whatever came of it, and the status returned
    // is that of the save. After a declined save the user still sees the edited item.
    const int status = o.hasOutput ? saveItem(session, o.output, {o.yes, o.strict}) : ExitOk;
    printItem(o.files[0], session, o.json);
    return status;
}

} // namespace

// arguments starts with the command, without the program's own name; programDir is where the data
// files are looked for when --dir is not given. The waiting notice is set before any command is
// chosen, because even show can read from the vault through a name such as "vault:12".
int run(const QStringList& arguments, const QString& programDir)
{
    // A command that waits for another program at the vault says so.
    vault::sql::setWaitingNotice([](const QString& path) {
        complain(path, QStringLiteral("waiting for another program that is using the vault (up to %1 seconds)").arg(vault::sql::BusySeconds));
    });
    if (arguments.isEmpty())
        return usage(QString());
    const QString command = arguments.first();
    if (command == QLatin1String("--help") || command == QLatin1String("-h") || command == QLatin1String("help")) {
        // Help that was asked for is a result, so it goes to standard output with a good status.
        // The same text after a mistake goes to standard error.
        std::fputs(Usage, stdout);
        return ExitOk;
    }
    if (command == QLatin1String("--version")) {
        // The version is joined to the text at compile time, so VANDREL_VERSION must be defined as
        // a string literal.
        std::fputs("vandrel-item " VANDREL_VERSION "\n", stdout);
        return ExitOk;
    }
    if (command == QLatin1String("picture"))
        return pictureCommand(arguments.mid(1), programDir);
    if (command == QLatin1String("regenerate"))
        return regenerateCommand(arguments.mid(1));
    if (command == QLatin1String("verify"))
        return verifyCommand(arguments.mid(1));
    if (command == QLatin1String("generate"))
        return generateCommand(arguments.mid(1));
    if (command == QLatin1String("code"))
        return codeCommand(arguments.mid(1));
    if (command == QLatin1String("uncode"))
        return uncodeCommand(arguments.mid(1), programDir);
    if (command == QLatin1String("save")) {
        const int status = runSave(arguments.mid(1), programDir);
        // Written out here, before the status is returned, so that output still held by stdio does
        // not depend on how the caller ends the program.
        std::fflush(stdout);
        return status;
    }
    if (command == QLatin1String("hero"))
        return runHero(arguments.mid(1));
    if (command == QLatin1String("library") || command == QLatin1String("grail")) {
        const int status = command == QLatin1String("library") ? runLibrary(arguments.mid(1)) : runGrail(arguments.mid(1));
        std::fflush(stdout);
        return status;
    }
    if (command == QLatin1String("search")) {
        const int status = runSearch(arguments.mid(1));
        std::fflush(stdout);
        return status;
    }
    if (command == QLatin1String("vault")) {
        const int status = runVault(arguments.mid(1), programDir);
        std::fflush(stdout);
        return status;
    }
    const bool isEdit = command == QLatin1String("edit");
    const bool isDescribe = command == QLatin1String("describe");
    // Tested before parse, so a mistyped command is reported as such, with the full usage, and not
    // as a mistake in one of its options.
    if (command != QLatin1String("show") && command != QLatin1String("convert") && !isEdit && !isDescribe)
        return usage(QStringLiteral("unknown command %1").arg(command));

    Options o;
    QString problem;
    const bool saves = isEdit || command == QLatin1String("convert");
    // isEdit lets in the actions and -o, isDescribe lets in --game, and saves lets in --yes and
    // --strict. The three are plain bools in a row, so their order here must match parse.
    if (!parse(arguments.mid(1), isEdit, isDescribe, saves, o, problem))
        return usage(problem, command);
    int status = ExitOk;
    if (command == QLatin1String("show"))
        status = show(o, programDir);
    else if (isDescribe)
        status = describeFiles(o, programDir);
    else if (command == QLatin1String("convert"))
        status = convert(o, programDir);
    else
        status = edit(o, programDir);
    // show may have given standard output a 64 KB buffer, and the last items can still be sitting
    // in it.
    std::fflush(stdout);
    return status;
}

} // namespace vandrel::cli
