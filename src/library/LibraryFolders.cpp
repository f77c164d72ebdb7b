/*
 * Works out which folders to search for saves and describes why each is on the list. The places
 * are first gathered from the environment, the settings and the caller, then turned into
 * candidates in a fixed order. Candidates that lead to the same folder are merged, and the
 * earliest one keeps its kind.
 */
#include "library/LibraryFolders.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

namespace vandrel::library {

namespace {

// Makes a relative path absolute from the current directory and tidies it as text, without
// following links: "/home/a/../b/saves/" becomes "/home/b/saves".
QString cleanPath(const QString& path)
{
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

// The port keeps its saves in SDL's "pref path", which follows the XDG data
// folder; a relative XDG_DATA_HOME is to be ignored, as SDL does.
QString portDataFolder(const FolderPlaces& p)
{
    const QString base = !p.xdgDataHome.isEmpty() && QDir::isAbsolutePath(p.xdgDataHome)
        ? p.xdgDataHome
        : p.home + QStringLiteral("/.local/share");
    return base + QStringLiteral("/diasurgical/devilution");
}

} // namespace

std::vector<LibraryFolder> libraryFolders(const FolderPlaces& places)
{
    // The order of these additions decides the order of the result, and which kind a folder gets
    // when two sources name it.
    std::vector<std::pair<QString, FolderKind>> wanted;
    if (!places.home.isEmpty() || !places.xdgDataHome.isEmpty())
        wanted.emplace_back(portDataFolder(places), FolderKind::Port);
    if (!places.home.isEmpty())
        wanted.emplace_back(places.home + QStringLiteral("/.var/app/org.diasurgical.DevilutionX/data/diasurgical/devilution"),
                            FolderKind::Flatpak);
    if (!places.gameData.isEmpty())
        wanted.emplace_back(places.gameData, FolderKind::GameData);
    for (const QString& folder : places.added)
        if (!folder.isEmpty())
            wanted.emplace_back(folder, FolderKind::Added);
    for (const QString& folder : places.given)
        if (!folder.isEmpty())
            wanted.emplace_back(folder, FolderKind::Given);

    std::vector<LibraryFolder> folders;
    QStringList seen;
    for (const auto& [path, kind] : wanted) {
        const QString clean = cleanPath(path);
        // canonicalFilePath follows links but returns an empty string for a missing path. Missing
        // folders are therefore compared by their clean path; otherwise they would all look the
        // same and only the first would be listed.
        const QFileInfo info(clean);
        // The same folder under two names is read once.
        const QString identity = info.exists() ? info.canonicalFilePath() : clean;
        if (seen.contains(identity))
            continue;
        seen << identity;
        // The path shown is the clean one, not the link's target. A path that names a plain file
        // gets exists = false, so it is listed but not scanned.
        folders.push_back({clean, kind, info.isDir()});
    }
    return folders;
}

FolderPlaces currentFolderPlaces(const QStringList& given)
{
    FolderPlaces places;
    places.home = QDir::homePath();
    places.xdgDataHome = qEnvironmentVariable("XDG_DATA_HOME");
    const QSettings settings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Vandrel"), QStringLiteral("Vandrel"));
    const QVariant gameData = settings.value(QStringLiteral("GameData/Folder"));
    // A missing setting gives an invalid variant, which leaves the field empty.
    if (gameData.typeId() == QMetaType::QString)
        places.gameData = gameData.toString();
    // One folder is kept as a text, several as a list.
    const QVariant added = settings.value(QLatin1String(AddedFoldersKey));
    if (added.typeId() == QMetaType::QString)
        places.added << added.toString();
    else if (added.typeId() == QMetaType::QStringList || added.typeId() == QMetaType::QVariantList)
        places.added = added.toStringList();
    places.given = given;
    return places;
}

QString folderKindText(FolderKind kind)
{
    // There is no default case, so a compiler can warn when a new kind has no text.
    switch (kind) {
    case FolderKind::Port: return QStringLiteral("the port's saves");
    case FolderKind::Flatpak: return QStringLiteral("the port's saves (Flatpak)");
    case FolderKind::GameData: return QStringLiteral("the game data folder");
    case FolderKind::Added: return QStringLiteral("added in the settings");
    case FolderKind::Given: return QStringLiteral("given");
    }
    return {};
}

} // namespace vandrel::library
