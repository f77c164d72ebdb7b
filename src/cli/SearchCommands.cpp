/*
 * Carries out one command on the searches a vault keeps under names: it stores, lists or forgets
 * them. The arguments are split into options and operands first, and the operand count is checked
 * for the command, so a malformed command line is refused before a vault is opened. The vault
 * calls give back either a result or a text that says why not, and that text is what the user
 * sees. The exit status tells mistakes in the command from trouble with the vault.
 */
#include "cli/SearchCommands.h"

#include "cli/ExitStatus.h"
#include "cli/Output.h"
#include "cli/Voice.h"
#include "vault/Vault.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <cstdio>

namespace vandrel::cli {

namespace {

// runSearch accepts --vault for every command but --json for list alone, as shown here; a new
// option has to go into both places.
const char SearchUsage[] =
    "usage: vandrel-item search save [--vault FILE] NAME QUERY...\n"
    "       vandrel-item search list [--vault FILE] [--json]\n"
    "       vandrel-item search remove [--vault FILE] NAME\n"
    "\n"
    "  save    keep QUERY under NAME (replacing one of that name); @NAME then\n"
    "          stands for it in every QUERY, also in another kept search\n"
    "  list    every kept search: its name and its query\n"
    "  remove  forget the search kept under NAME\n"
    "  NAME    a letter, then letters, digits, _ or -; any case\n"
    "  --vault  the vault that keeps them (default: $XDG_DATA_HOME/Vandrel/vault.sqlite)\n"
    "  --json   one object per search: name, query, kept\n";

int usage(const QString& problem)
{
    return refuseWithUsage(problem, SearchUsage);
}

} // namespace

int runSearch(const QStringList& arguments)
{
    // Help is recognised only as the first word. Asked for, it goes to standard output with
    // ExitOk; no arguments at all is a usage error.
    if (arguments.isEmpty() || arguments.front() == QLatin1String("--help")) {
        if (arguments.isEmpty())
            return usage(QStringLiteral("search needs save, list or remove"));
        std::fputs(SearchUsage, stdout);
        return ExitOk;
    }
    const QString command = arguments.front();
    QString vaultPath;
    bool json = false;
    QStringList operands;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& a = arguments[i];
        // Options come before the query: after NAME every word is the query's.
        const bool inQuery = command == QLatin1String("save") && !operands.isEmpty();
        // An empty file name is refused because an empty vaultPath means below that the option was
        // not given, and the default vault would be used instead.
        if (!inQuery && a == QLatin1String("--vault")) {
            if (++i >= arguments.size() || arguments[i].isEmpty())
                return usage(QStringLiteral("--vault needs a file"));
            vaultPath = arguments[i];
        } else if (!inQuery && a == QLatin1String("--json") && command == QLatin1String("list")) {
            json = true;
        } else if (!inQuery && a == QLatin1String("--")) {
            operands += arguments.mid(i + 1);
            break;
        } else if (!inQuery && a.startsWith(QLatin1String("--"))) {
            return usage(QStringLiteral("unknown option %1").arg(a));
        } else {
            // A word with a single dash lands here too, so an excluding term such as -magic needs
            // no quoting.
            operands << a;
        }
    }
    if (vaultPath.isEmpty())
        vaultPath = vault::defaultVaultPath();

    const bool save = command == QLatin1String("save");
    const bool remove = command == QLatin1String("remove");
    if (!save && !remove && command != QLatin1String("list"))
        return usage(QStringLiteral("unknown search command %1").arg(command));
    if (save && operands.size() < 2)
        return usage(QStringLiteral("search save needs a name and a query"));
    if (remove && operands.size() != 1)
        return usage(QStringLiteral("search remove needs one name"));
    if (!save && !remove && !operands.isEmpty())
        return usage(QStringLiteral("search list takes no %1").arg(operands.front()));
    QString name = save || remove ? operands.front() : QString();
    // Only one leading @ is dropped, so @rings and rings name the same search.
    if (name.startsWith(u'@'))
        name.remove(0, 1); // as it is used

    auto opened = vault::Vault::open(vaultPath, save ? vault::Vault::Access::Change : vault::Vault::Access::Read);
    if (const QString* why = std::get_if<QString>(&opened)) {
        complain(vaultPath, *why);
        return ExitFailed;
    }
    vault::Vault& v = std::get<vault::Vault>(opened);
    if (save) {
        // The words are joined with single spaces: `search save rings str>5 magic` keeps "str>5
        // magic" under rings.
        const QString query = operands.mid(1).join(QLatin1Char(' '));
        const auto kept = v.keepSearch(name, query);
        if (const QString* why = std::get_if<QString>(&kept)) {
            // A name or search that cannot be kept is the command line's
            // mistake; a vault that cannot be written is not.
            complain(*why);
            // The status hangs on how the message begins, so rewording the vault's messages can
            // change the exit status.
            return why->startsWith(QLatin1String("the vault")) ? ExitFailed : ExitUsage;
        }
        // All three texts go in through one arg call, so a %1 inside the query is not taken for a
        // place marker.
        out(QStringLiteral("%1 @%2: %3\n").arg(std::get<bool>(kept) ? QStringLiteral("replaced") : QStringLiteral("kept"), name, query));
        return ExitOk;
    }
    if (remove) {
        const auto forgot = v.forgetSearch(name);
        if (const QString* why = std::get_if<QString>(&forgot)) {
            complain(v.path(), *why);
            return ExitFailed;
        }
        // False is no failure of the vault: it was read, but has no search of this name.
        if (!std::get<bool>(forgot)) {
            complain(QStringLiteral("no search is kept under the name %1").arg(name));
            return ExitUsage;
        }
        out(QStringLiteral("removed @%1\n").arg(name));
        return ExitOk;
    }
    const auto searches = v.keptSearches();
    if (const QString* why = std::get_if<QString>(&searches)) {
        complain(v.path(), *why);
        return ExitFailed;
    }
    for (const vault::KeptSearch& search : std::get<std::vector<vault::KeptSearch>>(searches)) {
        // Each search is a compact object on its own line, not an element of one array, so output
        // can be read line by line.
        if (json)
            out(QString::fromUtf8(QJsonDocument(QJsonObject{{"name", search.name}, {"query", search.query}, {"kept", search.kept}})
                                      .toJson(QJsonDocument::Compact))
                + u'\n');
        else
            out(QStringLiteral("@%1  %2\n").arg(search.name, search.query));
    }
    return ExitOk;
}

} // namespace vandrel::cli
