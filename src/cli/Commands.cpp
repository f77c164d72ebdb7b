#include "cli/Commands.h"

#include "cli/FieldsJson.h"
#include "cli/HeadlessSession.h"
#include "itemfile/Reader.h"

#include <QJsonDocument>

#include <cstdio>

namespace vandrel::cli {

namespace {

constexpr int ExitOk = 0;
constexpr int ExitFailed = 1;
constexpr int ExitUsage = 2;

const char Usage[] =
    "usage: vandrel-item show [--dir DIR] [--json] FILE...\n"
    "\n"
    "  show   read each item file as the editor does and print every field\n"
    "  --dir  the folder holding Vandrel.Txt and Vandrel.dll (default: the program's folder)\n"
    "  --json one JSON object per file, one per line\n";

void out(const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stdout);
}

int usage(const QString& problem)
{
    if (!problem.isEmpty())
        std::fprintf(stderr, "vandrel-item: %s\n", qPrintable(problem));
    std::fputs(Usage, stderr);
    return ExitUsage;
}

struct Options {
    QString dir;
    bool json = false;
    QStringList files;
};

// Shared options of every command; the rest are the command's own.
bool parseCommon(const QStringList& args, Options& o, QString& problem)
{
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        if (a == QLatin1String("--dir")) {
            if (++i >= args.size()) {
                problem = QStringLiteral("--dir needs a folder");
                return false;
            }
            o.dir = args[i];
        } else if (a == QLatin1String("--json")) {
            o.json = true;
        } else if (a == QLatin1String("--")) {
            o.files += args.mid(i + 1);
            break;
        } else if (a.startsWith(QLatin1String("--"))) {
            problem = QStringLiteral("unknown option %1").arg(a);
            return false;
        } else {
            o.files << a;
        }
    }
    return true;
}

int show(const QStringList& args, const QString& programDir)
{
    Options o;
    QString problem;
    if (!parseCommon(args, o, problem))
        return usage(problem);
    if (o.files.isEmpty())
        return usage(QStringLiteral("show needs at least one item file"));

    HeadlessSession session(o.dir.isEmpty() ? programDir : o.dir);
    if (!session.start())
        return ExitFailed;
    Editor& ed = session.editor();
    int status = ExitOk;
    for (const QString& file : o.files) {
        session.prompts().messages.clear();
        itemfile::Load_ItemFile(ed, file);
        if (!ed.f.Reload.enabled())
            status = ExitFailed;
        if (o.json)
            out(QString::fromUtf8(QJsonDocument(fileToJson(file, ed, session.prompts().messages)).toJson(QJsonDocument::Compact)) + QLatin1Char('\n'));
        else
            out(QStringLiteral("== %1\nCaption: %2\n").arg(file, ed.f.Caption.caption()) + fieldsToText(ed.f));
    }
    std::fflush(stdout);
    return status;
}

} // namespace

int run(const QStringList& arguments, const QString& programDir)
{
    if (arguments.isEmpty())
        return usage(QString());
    const QString command = arguments.first();
    const QStringList rest = arguments.mid(1);
    if (command == QLatin1String("show"))
        return show(rest, programDir);
    if (command == QLatin1String("--help") || command == QLatin1String("-h") || command == QLatin1String("help")) {
        std::fputs(Usage, stdout);
        return ExitOk;
    }
    return usage(QStringLiteral("unknown command %1").arg(command));
}

} // namespace vandrel::cli
