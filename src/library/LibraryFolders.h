#pragma once

#include <QString>
#include <QStringList>

#include <vector>

namespace vandrel::library {

// What decides which folders hold the player's saves: the environment, the
// user's settings and the command line.  Empty strings for what is not set.
struct FolderPlaces {
    QString home;
    QString xdgDataHome;
    QString gameData;   // the game's data folder from the settings
    QStringList added;  // the folders the user added to the library
    QStringList given;  // on the command line
};

enum class FolderKind { Port, Flatpak, GameData, Added, Given };

struct LibraryFolder {
    QString path; // from the root, without a trailing slash
    FolderKind kind = FolderKind::Port;
    bool exists = false;
};

// Every folder the library reads, each once (the first reason it is read
// wins), in the order: the port's data folder, its Flatpak folder, the game
// data folder, the added ones, the given ones.  Folders that do not exist
// are listed too, so that a face can say so.
std::vector<LibraryFolder> libraryFolders(const FolderPlaces& places);

// The places as this process finds them: $HOME, $XDG_DATA_HOME, and the
// user's settings ([GameData] Folder, [Library] Folders).
FolderPlaces currentFolderPlaces(const QStringList& given = {});

// The settings key of the folders the user added, a list of paths.
inline constexpr char AddedFoldersKey[] = "Library/Folders";

QString folderKindText(FolderKind kind);

} // namespace vandrel::library
