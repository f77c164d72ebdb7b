#include "cli/Commands.h"
#include "files/NativeNames.h"
#include "saves/ProcessMemory.h"

#include <QCoreApplication>
#include <QStringList>

int main(int argc, char** argv)
{
    vandrel::saves::keepFreedMemoryForReuse();
    QCoreApplication app(argc, argv);
    // The arguments by their own bytes: a file name need not be UTF-8, and
    // Qt's own list would turn such a name into another.
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << vandrel::files::fromNativeName(argv[i]);
    return vandrel::cli::run(arguments, QCoreApplication::applicationDirPath());
}
