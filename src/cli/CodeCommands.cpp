/*
 * Turns items into one-line text codes and back. Encoding walks the given items one by one and
 * carries on past a failure, while decoding takes a single code, settles every command line
 * mistake before it starts a session, then loads the item into the editor and hands the session to
 * saveItem. Usage texts go to standard error, so standard output carries only results.
 */
#include "cli/CodeCommands.h"

#include "app/CodedItem.h"
#include "app/ItemForSave.h"
#include "cli/ExitStatus.h"
#include "cli/Output.h"
#include "cli/HeadlessSession.h"
#include "cli/ItemSave.h"
#include "cli/Voice.h"
#include "itemfile/Formats.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <cstdio>

namespace vandrel::cli {

namespace {

const char CodeUsage[] = "usage: vandrel-item code [--json] ITEM...\n";
const char UncodeUsage[] = "usage: vandrel-item uncode [--dir DIR] [--yes] [--strict] CODE -o OUT\n";

int usage(const QString& problem, const char* text)
{
    complain(problem);
    std::fputs(text, stderr);
    std::fputs("(vandrel-item --help tells more)\n", stderr);
    return ExitUsage;
}

} // namespace

int codeCommand(const QStringList& args)
{
    bool json = false;
    QStringList items;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        if (a == QLatin1String("--json"))
            json = true;
        else if (a == QLatin1String("--")) {
            // Whatever follows a bare "--" is an item, even if it starts with a dash. A lone "-"
            // is an item too, since the option test below wants more than one character.
            items += args.mid(i + 1);
            break;
        } else if (a.startsWith(QLatin1Char('-')) && a.size() > 1)
            return usage(QStringLiteral("unknown option %1").arg(a), CodeUsage);
        else
            items << a;
    }
    if (items.isEmpty())
        return usage(QStringLiteral("code needs at least one item"), CodeUsage);
    int status = ExitOk;
    for (const QString& item : items) {
        const auto source = app::sourceRecordOf(item);
        // Holds the code or the reason there is none. A failed read and a failed encoding both end
        // up as the QString, so one branch reports either.
        std::variant<itemcode::Code, QString> code;
        if (const auto* record = std::get_if<app::SourceRecord>(&source))
            code = itemcode::encode({record->hellfire ? Game::Hellfire : Game::Diablo, record->record});
        else
            code = std::get<QString>(source);
        if (const QString* why = std::get_if<QString>(&code)) {
            complain(item, *why);
            // With --json a failed item still gets its object, so a reader finds one line for each
            // item.
            if (json)
                outJson({{"item", item}, {"error", *why}});
            // Later successes do not reset this: one bad item among many makes the whole run end
            // as failed.
            status = ExitFailed;
            continue;
        }
        const itemcode::Code& c = std::get<itemcode::Code>(code);
        if (json)
            outJson({{"item", item}, {"code", c.text}, {"kind", c.kind == itemcode::Kind::Packed ? "packed" : "record"}});
        else
            out(c.text.toLatin1() + '\n');
    }
    std::fflush(stdout);
    return status;
}

int uncodeCommand(const QStringList& args, const QString& programDir)
{
    QString dir, output;
    bool hasOutput = false;
    ItemSaveOptions options;
    QStringList operands;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        if (a == QLatin1String("--dir") || a == QLatin1String("-o")) {
            if (i + 1 >= args.size())
                return usage(QStringLiteral("%1 needs a path").arg(a), UncodeUsage);
            (a == QLatin1String("--dir") ? dir : output) = args[++i];
            // An empty output alone cannot tell a missing -o from -o with an empty name, and the
            // two get different messages below.
            hasOutput = hasOutput || a == QLatin1String("-o");
        } else if (a == QLatin1String("--yes"))
            options.yes = true;
        else if (a == QLatin1String("--strict"))
            options.strict = true;
        else if (a == QLatin1String("--")) {
            operands += args.mid(i + 1);
            break;
        } else if (a.startsWith(QLatin1Char('-')) && a.size() > 1)
            return usage(QStringLiteral("unknown option %1").arg(a), UncodeUsage);
        else
            operands << a;
    }
    if (operands.size() != 1 || !hasOutput)
        return usage(QStringLiteral("uncode needs CODE and -o OUT"), UncodeUsage);
    const QString& given = operands.front();
    const QString code = itemcode::codeInText(given);
    if (code.isEmpty())
        return usage(QStringLiteral("%1 is no item code: a code starts with %2").arg(given, QLatin1String(itemcode::Scheme)),
                     UncodeUsage);
    // The name is checked before decoding, so a bad one is refused without loading anything. An
    // empty name has nothing to show in a complaint, so it gets the usage text instead.
    if (const QString why = notAFileName(output); !why.isEmpty()) {
        if (output.isEmpty())
            return usage(QStringLiteral("uncode needs a file name to save to, not an empty text"), UncodeUsage);
        complain(output, why);
        return ExitUsage;
    }
    const auto decoded = itemcode::decode(code);
    if (const QString* why = std::get_if<QString>(&decoded)) {
        complain(code, *why);
        return ExitFailed;
    }
    const itemcode::Item& item = std::get<itemcode::Decoded>(decoded).item;
    HeadlessSession session(dir.isEmpty() ? programDir : dir, HeadlessSession::Pictures::Skipped);
    session.prompts().subject = code;
    if (!session.start() || !app::Load_CodedItem(session.editor(), code))
        return ExitFailed;
    // A file of the item's own game takes its bytes as they are.
    const QString ownExtension = QLatin1String(item.game == Game::Hellfire ? "HIF" : "ITM");
    // A Hellfire item saved to "ring.hif" passes its record on to be written as it is; "ring.itm"
    // passes nothing and is converted from the fields. The test for a dot keeps a name without one
    // from ever counting as the item's own.
    const bool own = itemfile::extensionOf(output) == ownExtension && output.contains(QLatin1Char('.'));
    return saveItem(session, output, options, own ? std::optional(item.record) : std::nullopt);
}

} // namespace vandrel::cli
