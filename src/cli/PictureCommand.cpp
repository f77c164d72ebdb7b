/*
 * Writes the picture of one item file, or with --spell its spell icon, to a PNG. The item is
 * loaded into a windowless editor session, and the picture is then sought in the game's data
 * first. If that gives no answer and no --game-data folder was named, the picture already in the
 * editor's boxes is used instead. Nothing is written until a picture has been found, so the
 * earlier failures leave the output file untouched.
 */
#include "cli/PictureCommand.h"

#include "app/GamePictures.h"
#include "app/QSettingsStore.h"
#include "app/SavedItem.h"
#include "cli/ExitStatus.h"
#include "cli/HeadlessSession.h"
#include "cli/PngFile.h"
#include "cli/Voice.h"

#include <QSaveFile>

#include <cstdio>

namespace vandrel::cli {

namespace {

const char Usage[] = "usage: vandrel-item picture [--dir DIR] [--game-data FOLDER] [--spell] FILE -o OUT.png\n";

int usage(const QString& problem)
{
    complain(problem);
    std::fputs(Usage, stderr);
    return ExitUsage;
}

// A failure names the file it is about: the item, or the picture written.
int fail(const QString& file, const QString& problem)
{
    complain(file, problem);
    return ExitFailed;
}

struct PictureOptions {
    QString dir, gameData, output, file;
    bool spell = false;
};

// Unlike a usage function, this prints nothing: it puts the reason in problem and returns nullopt,
// and the caller reports it. Both paths are required, and the output name is checked here, before
// any file is opened.
std::optional<PictureOptions> parse(const QStringList& args, QString& problem)
{
    PictureOptions o;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        if (a == QLatin1String("--dir") || a == QLatin1String("--game-data") || a == QLatin1String("-o")) {
            if (i + 1 >= args.size()) {
                problem = QStringLiteral("%1 needs a path").arg(a);
                return std::nullopt;
            }
            (a == QLatin1String("--dir") ? o.dir : a == QLatin1String("-o") ? o.output : o.gameData) = args[++i];
        } else if (a == QLatin1String("--spell")) {
            o.spell = true;
        } else if (a.startsWith(QLatin1Char('-')) && a.size() > 1) {
            // A lone "-" is not taken for an option, since it is only one character long; it goes
            // on to be the file name.
            problem = QStringLiteral("unknown option %1").arg(a);
            return std::nullopt;
        } else if (o.file.isEmpty()) {
            o.file = a;
        } else {
            problem = QStringLiteral("picture takes one item file");
            return std::nullopt;
        }
    }
    if (o.file.isEmpty() || o.output.isEmpty()) {
        problem = QStringLiteral("picture needs an item file and -o OUT.png");
        return std::nullopt;
    }
    if (const QString why = notAFileName(o.output); !why.isEmpty()) {
        problem = QStringLiteral("%1: %2").arg(o.output, why);
        return std::nullopt;
    }
    if (!o.output.endsWith(QLatin1String(".png"), Qt::CaseInsensitive)) {
        problem = QStringLiteral("%1: the picture is written as PNG; give a name ending in .png").arg(o.output);
        return std::nullopt;
    }
    return o;
}

QString gameName(Game game) { return game == Game::Hellfire ? QStringLiteral("Hellfire") : QStringLiteral("Diablo"); }

} // namespace

int pictureCommand(const QStringList& args, const QString& programDir)
{
    QString problem;
    const auto o = parse(args, problem);
    if (!o)
        return usage(problem);

    // The pictures stay at their default, Decoded. Skipped would clear the hooks that show them,
    // and the fallback below reads the picture boxes those hooks serve.
    HeadlessSession session(o->dir.isEmpty() ? programDir : o->dir);
    if (!session.start())
        return ExitFailed;
    Editor& ed = session.editor();
    if (!app::Load_ItemFileOrSavedItem(ed, o->file))
        return ExitFailed; // the reader has said why

    // A folder on the command line is used for this run only; without one,
    // the window's choice and search apply.  Nothing is written to the
    // user's settings either way.
    app::QSettingsStore userChoice(QStringLiteral("GameData"));
    // With --game-data the user's settings are not passed at all, so the saved choice of folder
    // cannot take part in this run.
    app::GamePictures pictures(o->gameData.isEmpty() ? static_cast<SettingsStore*>(&userChoice) : nullptr,
                               gamedata::processEnvironment());
    if (!o->gameData.isEmpty())
        pictures.useFolderForThisRun(o->gameData);

    const Game game = ed.s.ItemGame;
    // There are three outcomes. An empty result means the game data gave no answer, and the
    // branches below decide what follows; a null picture means this item has none there, which is
    // a failure and not a reason to fall back; anything else is the picture to write.
    const auto fromGame = o->spell ? app::gameSpellPicture(ed, pictures, game) : app::gameGraphicPicture(ed, pictures, game);
    Picture picture;
    if (fromGame) {
        if (fromGame->isNull())
            return fail(o->file, QStringLiteral("%1 has no %2 for %3")
                                     .arg(gameName(game), o->spell ? QStringLiteral("icon") : QStringLiteral("picture"),
                                          o->spell ? ed.f.SpellName.text() : ed.f.Graphic.text()));
        picture = *fromGame;
    } else if (!o->gameData.isEmpty()) {
        // A folder named on the command line is never quietly replaced by the library's picture.
        return fail(o->file, pictures.problem().isEmpty() ? QStringLiteral("no game data in %1").arg(o->gameData) : pictures.problem());
    } else {
        // The library's picture, as the reader's preview fetched it.
        picture = (o->spell ? ed.f.SpellGraphic : ed.f.GraphicImage).picture();
        if (picture.isNull()) {
            // A problem met while looking for the game data is the first reason given; the state
            // of the library is named only when there was none.
            QString why = pictures.problem();
            if (why.isEmpty())
                why = ed.s.GraphicDllFound ? QStringLiteral("Vandrel.dll has no such picture")
                                           : QStringLiteral("no game data found and no Vandrel.dll");
            return fail(o->file, QStringLiteral("no picture: %1").arg(why));
        }
    }

    // QSaveFile writes to a temporary file and puts it in place at commit(). If the write or the
    // commit fails, a picture already at that path stays as it was.
    QSaveFile out(o->output);
    if (!out.open(QIODevice::WriteOnly) || out.write(pngFile(picture)) < 0 || !out.commit())
        return fail(o->output, out.errorString());
    return ExitOk;
}

} // namespace vandrel::cli
