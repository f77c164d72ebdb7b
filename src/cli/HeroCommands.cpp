/*
 * Takes the hero of a save to another mode, game or version and reports what becomes of it.
 * runHero turns the arguments into a ConvertOptions, and convert reads the source hero, works out
 * the wanted mode, plans, previews and, unless only a preview was asked for, writes. Reading and
 * planning hand back either a result or a reason, and a reason ends the run through refuse before
 * a later step is tried. The report is printed only after the write has succeeded, so a failed run
 * leaves no item list on standard output.
 */
#include "cli/HeroCommands.h"

#include "cli/ExitStatus.h"
#include "cli/Output.h"
#include "heroconvert/ConversionPlan.h"
#include "heroconvert/ConversionPreview.h"
#include "heroconvert/SourceHero.h"
#include "heroconvert/TakeHero.h"
#include "vault/Vault.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstdio>

namespace vandrel::cli {

namespace {

const char HeroUsage[] =
    "usage: vandrel-item hero convert [--to single|multiplayer] [--game diablo|hellfire]\n"
    "                                 [--full | --shareware] [--preview] [--keep-in-vault]\n"
    "                                 [--vault FILE] [--json] SAVE [-o NEW]\n"
    "\n"
    "  takes the hero of SAVE to another mode, game or version in a new save:\n"
    "  NEW, or the first free number of the target's own name in SAVE's folder\n"
    "  (multi_N.sv, single_N.hsv, ...); SAVE is only read.  Whatever is not\n"
    "  given stays as SAVE has it.  First one line per item: its place, its name\n"
    "  and what becomes of it (stays, becomes NAME, loses its edits, is cleared,\n"
    "  is unusable in multiplayer), then what the hero itself leaves behind\n"
    "  --preview        say it all and write nothing\n"
    "  --keep-in-vault  put every item that would not stay into the vault (--vault\n"
    "                   FILE, or the usual one) instead; its place stays empty\n"
    "  exit status: 0 done, 1 unreadable or unwritable, 2 refused\n";

void complain(const QString& line) { std::fprintf(stderr, "vandrel-item: %s\n", qPrintable(line)); }

// Hands back the exit status, so that runHero can print the problem and end in a single return
// statement.
int usage(const QString& problem)
{
    return refuseWithUsage(problem, HeroUsage);
}

// An empty text means that the option was not given: to and game then keep what the save has, and
// vault falls back to the usual path. runHero has checked the words of to and game, so convert
// compares each with one word only and takes any other text for the opposite choice.
struct ConvertOptions {
    QString to, game, output, vault;
    bool full = false, shareware = false, preview = false, keepInVault = false, json = false;
};

// The reason goes to standard error in both forms; with --json an object goes to standard output
// as well, so a script reading that stream gets an answer for a failed run too. The status is
// passed through for the caller to return.
int refuse(const QString& save, const QString& why, int status, bool json)
{
    complain(save + QStringLiteral(": ") + why);
    if (json)
        outJson({{"file", save}, {"error", why}});
    return status;
}

// Joins two parallel lists: row i of the preview and item i of the plan must describe the same
// item, so the preview has to be the one made from this very plan.
QJsonObject previewJson(const heroconvert::Preview& preview, const heroconvert::ConversionPlan& plan)
{
    QJsonArray items;
    for (std::size_t i = 0; i < preview.rows.size(); ++i) {
        const heroconvert::PreviewRow& r = preview.rows[i];
        const heroconvert::ItemFate& f = plan.items[i];
        QJsonObject o{{"slot", r.slot}, {"name", r.name}, {"fate", heroconvert::fateWords(f.fate)}};
        // becomes, why and to_vault are put in only when they apply, so a reader must take a
        // missing to_vault as false and a missing text as nothing to say.
        if (!f.becomes.isEmpty())
            o.insert(QStringLiteral("becomes"), f.becomes);
        if (!r.why.isEmpty())
            o.insert(QStringLiteral("why"), r.why);
        if (r.toVault)
            o.insert(QStringLiteral("to_vault"), true);
        items.append(o);
    }
    // The counts are taken by position, in the order stays, becomes, loses edits, cleared,
    // unusable. A change to the order in which previewOf fills them has to be made here too.
    return {{"from", heroconvert::modeName(plan.from)},
            {"to", heroconvert::modeName(plan.to)},
            {"hero", plan.hero},
            {"items", items},
            {"hero_changes", QJsonArray::fromStringList(preview.heroChanges)},
            {"counts", QJsonObject{{"stays", preview.counts[0]},
                                   {"becomes", preview.counts[1]},
                                   {"loses_edits", preview.counts[2]},
                                   {"cleared", preview.counts[3]},
                                   {"unusable", preview.counts[4]}}}};
}

// With --preview the same plan and preview are made but takeHero is not called. target and
// vaultIds then stay empty, and that is how the report further down tells the two cases apart.
int convert(const QString& save, const ConvertOptions& o)
{
    auto read = heroconvert::readSourceHero(save);
    if (const QString* why = std::get_if<QString>(&read))
        return refuse(save, *why, ExitFailed, o.json);
    // Refers into the variant read, which therefore has to live until takeHero has used the hero.
    const heroconvert::SourceHero& source = std::get<heroconvert::SourceHero>(read);

    // Starting from the save's own mode is what lets an option not given keep its value. For a
    // single-player Hellfire hero, --to multiplayer sets the multiplayer flag and leaves hellfire
    // true.
    heroconvert::GameMode to = source.mode;
    if (!o.to.isEmpty())
        to.multiplayer = o.to == QLatin1String("multiplayer");
    if (!o.game.isEmpty())
        to.hellfire = o.game == QLatin1String("hellfire");
    // Two options for one flag, so that giving neither leaves it as the save has it. runHero has
    // refused both together, so the order of these two tests does not matter.
    if (o.full)
        to.shareware = false;
    if (o.shareware)
        to.shareware = true;

    // A plan that cannot be made is a refusal, while an unreadable save above is a failure; the
    // exit status tells a script which of the two it was.
    auto planned = heroconvert::planConversion(source, to);
    if (const QString* why = std::get_if<QString>(&planned))
        return refuse(save, *why, ExitRefused, o.json);
    const heroconvert::ConversionPlan& plan = std::get<heroconvert::ConversionPlan>(planned);
    const heroconvert::Preview preview = heroconvert::previewOf(plan, o.keepInVault);

    QString target;
    std::vector<qint64> vaultIds;
    if (!o.preview) {
        // An empty output path is passed on as it is, and the name used in the end comes back in
        // r.written, which is why the report prints that and not o.output. The vault path is
        // settled here: --vault FILE when given, else the usual one.
        const heroconvert::TakeResult r = heroconvert::takeHero(
            source, plan, {o.output, o.keepInVault, o.vault.isEmpty() ? vault::defaultVaultPath() : o.vault, {}});
        // Only the status Refused gives the refusal's exit status; any other way of not being done
        // counts as a failure.
        if (!r.done())
            return refuse(save, r.message, r.status == heroconvert::TakeResult::Status::Refused ? ExitRefused : ExitFailed, o.json);
        target = r.written;
        vaultIds = r.vaultIds;
    }
    // file, written and vault_ids are added in a preview too: written is then null and vault_ids
    // an empty array, so a reader can count on the keys.
    if (o.json) {
        QJsonObject done = previewJson(preview, plan);
        done.insert(QStringLiteral("file"), save);
        done.insert(QStringLiteral("written"), target.isEmpty() ? QJsonValue() : QJsonValue(target));
        QJsonArray ids;
        for (const qint64 id : vaultIds)
            ids.append(id);
        done.insert(QStringLiteral("vault_ids"), ids);
        outJson(done);
        return ExitOk;
    }
    out(heroconvert::previewText(preview));
    // Ids 7 and 9 are printed as vault:7, vault:9, the form in which the library command names a
    // place in the vault.
    if (!vaultIds.empty()) {
        QStringList ids;
        for (const qint64 id : vaultIds)
            ids << QStringLiteral("vault:%1").arg(id);
        out(QStringLiteral("kept in the vault: %1\n").arg(ids.join(QStringLiteral(", "))));
    }
    out(target.isEmpty() ? QStringLiteral("nothing written (--preview)\n") : QStringLiteral("wrote %1\n").arg(target));
    return ExitOk;
}

} // namespace

// Judges the command line as a whole before convert opens a file, so a mistake in the last
// argument still leaves everything unread and unwritten.
int runHero(const QStringList& arguments)
{
    // value(0) gives an empty text for an empty list, so this test needs no size check;
    // arguments[0] is only touched once isEmpty has said no.
    if (arguments.value(0) != QLatin1String("convert"))
        return usage(arguments.isEmpty() ? QStringLiteral("hero needs convert")
                                         : QStringLiteral("unknown hero command %1").arg(arguments[0]));
    ConvertOptions o;
    QStringList operands;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& a = arguments[i];
        // Takes the next argument as the option's value and moves i onto it, so that the loop does
        // not meet it again as an operand. With words listed the value must be one of them
        // exactly, case included; with an empty list any text will do, even one that starts with a
        // dash.
        auto value = [&](QString& into, std::initializer_list<const char*> allowed) {
            if (++i >= arguments.size())
                return false;
            into = arguments[i];
            if (allowed.size() == 0)
                return true;
            for (const char* word : allowed)
                if (into == QLatin1String(word))
                    return true;
            return false;
        };
        if (a == QLatin1String("--to")) {
            if (!value(o.to, {"single", "multiplayer"}))
                return usage(QStringLiteral("--to needs single or multiplayer"));
        } else if (a == QLatin1String("--game")) {
            if (!value(o.game, {"diablo", "hellfire"}))
                return usage(QStringLiteral("--game needs diablo or hellfire"));
        } else if (a == QLatin1String("-o")) {
            if (!value(o.output, {}))
                return usage(QStringLiteral("-o needs a path"));
        } else if (a == QLatin1String("--vault")) {
            if (!value(o.vault, {}))
                return usage(QStringLiteral("--vault needs a path"));
        } else if (a == QLatin1String("--full"))
            o.full = true;
        else if (a == QLatin1String("--shareware"))
            o.shareware = true;
        else if (a == QLatin1String("--preview"))
            o.preview = true;
        else if (a == QLatin1String("--keep-in-vault"))
            o.keepInVault = true;
        else if (a == QLatin1String("--json"))
            o.json = true;
        else if (a == QLatin1String("--")) {
            // Everything after -- is an operand, so a save whose name starts with a dash can be
            // given. A lone - is an operand as well, by the length test of the next branch.
            operands += arguments.mid(i + 1);
            break;
        } else if (a.startsWith(QLatin1Char('-')) && a.size() > 1)
            return usage(QStringLiteral("unknown option %1").arg(a));
        else
            operands << a;
    }
    // Looked at after the loop, so it holds whichever of the two came first.
    if (o.full && o.shareware)
        return usage(QStringLiteral("--full and --shareware ask for opposite versions"));
    if (operands.size() != 1)
        return usage(QStringLiteral("hero convert needs one saved game"));
    // The output is flushed before the status goes back, so the report has left the buffer however
    // the caller ends the program.
    const int status = convert(operands[0], o);
    std::fflush(stdout);
    return status;
}

} // namespace vandrel::cli
