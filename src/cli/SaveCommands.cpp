#include "cli/SaveCommands.h"

#include "app/SavedItem.h"
#include "itemfile/Formats.h"
#include "saves/SavedGame.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

#include <cstdio>
#include <cstring>

namespace vandrel::cli {

namespace {

constexpr int ExitOk = 0;
constexpr int ExitFailed = 1;
constexpr int ExitUsage = 2;

const char SaveUsage[] = "usage: vandrel-item save list [--json] SAVE\n"
                         "       vandrel-item save extract SAVE SLOT -o OUT\n";

void out(const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stdout);
}

void complain(const QString& line)
{
    std::fprintf(stderr, "vandrel-item: %s\n", qPrintable(line));
}

int usage(const QString& problem)
{
    complain(problem);
    std::fputs(SaveUsage, stderr);
    return ExitUsage;
}

void outJson(const QJsonObject& object)
{
    out(QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact)) + QLatin1Char('\n'));
}

int list(const QString& save, bool json)
{
    const auto opened = saves::openSave(save);
    if (const QString* why = std::get_if<QString>(&opened)) {
        complain(save + QStringLiteral(": ") + *why);
        if (json)
            outJson({{"file", save}, {"error", *why}, {"messages", QJsonArray()}});
        return ExitFailed;
    }
    const auto& contents = std::get<saves::SaveContents>(opened);
    if (json) {
        QJsonArray items;
        for (const saves::SavedItem& item : contents.items)
            items.append(QJsonObject{{"slot", item.slot},
                                     {"name", saves::storedName(item.record)},
                                     {"identified_name", saves::storedIdentifiedName(item.record)}});
        outJson({{"file", save},
                 {"game", contents.hellfire ? "hellfire" : "diablo"},
                 {"shareware", contents.shareware},
                 {"hero", contents.hero},
                 {"gold", contents.gold},
                 {"items", items}});
        return ExitOk;
    }
    for (const saves::SavedItem& item : contents.items)
        out(QStringLiteral("%1  %2\n").arg(item.slot, -16).arg(saves::shownName(item.record)));
    return ExitOk;
}

// The item file the record goes into: the format of its own game, so the
// record's bytes need no conversion.
QByteArray itemFileOf(const QByteArray& record, bool hellfire)
{
    const char* header = hellfire ? itemfile::HifHeaderText : itemfile::ItmHeaderText;
    QByteArray file(header, qsizetype(std::strlen(header)));
    file.append(QByteArray(app::savedRecordFormat(hellfire).recordStart - file.size(), '\0'));
    return file + record;
}

int extract(const QString& save, const QString& slot, const QString& output)
{
    if (!app::isSlotName(slot))
        return usage(QStringLiteral("%1 is not a slot (body/head, inventory/0, belt/0, stash/0, ...)").arg(slot));
    const auto opened = saves::openSave(save);
    if (const QString* why = std::get_if<QString>(&opened)) {
        complain(save + QStringLiteral(": ") + *why);
        return ExitFailed;
    }
    const auto& contents = std::get<saves::SaveContents>(opened);
    const saves::SavedItem* item = saves::findSlot(contents, slot);
    if (!item) {
        complain(QStringLiteral("%1: no item at %2").arg(save, slot));
        return ExitUsage;
    }
    const QString wanted = QLatin1String(app::savedRecordFormat(contents.hellfire).extension);
    if (itemfile::extensionOf(output) != wanted || !output.contains(QLatin1Char('.'))) {
        complain(QStringLiteral("%1: the item is a %2 item; give an output name ending in .%3")
                     .arg(output, QLatin1String(contents.hellfire ? "Hellfire" : "Diablo"), wanted.toLower()));
        return ExitUsage;
    }
    // Written whole or not at all: a half-written item file is worse than none.
    QSaveFile file(output);
    const QByteArray bytes = itemFileOf(item->record, contents.hellfire);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        complain(output + QStringLiteral(": ") + file.errorString());
        return ExitFailed;
    }
    return ExitOk;
}

} // namespace

int runSave(const QStringList& arguments)
{
    const QString verb = arguments.value(0);
    QStringList operands;
    QString output;
    bool json = false;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& a = arguments[i];
        if (a == QLatin1String("--json") && verb == QLatin1String("list"))
            json = true;
        else if (a == QLatin1String("-o") && verb == QLatin1String("extract")) {
            if (++i >= arguments.size())
                return usage(QStringLiteral("-o needs a path"));
            output = arguments[i];
        } else if (a == QLatin1String("--")) {
            operands += arguments.mid(i + 1);
            break;
        } else if (a.startsWith(QLatin1Char('-')) && a.size() > 1)
            return usage(QStringLiteral("unknown option %1").arg(a));
        else
            operands << a;
    }
    if (verb == QLatin1String("list")) {
        if (operands.size() != 1)
            return usage(QStringLiteral("save list needs one saved game"));
        return list(operands[0], json);
    }
    if (verb == QLatin1String("extract")) {
        if (operands.size() != 2 || output.isEmpty())
            return usage(QStringLiteral("save extract needs SAVE, SLOT and -o OUT"));
        return extract(operands[0], operands[1], output);
    }
    return usage(verb.isEmpty() ? QStringLiteral("save needs list or extract") : QStringLiteral("unknown save command %1").arg(verb));
}

} // namespace vandrel::cli
