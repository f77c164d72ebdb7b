#include "cli/Commands.h"

#include <QCoreApplication>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    return vandrel::cli::run(app.arguments().mid(1), QCoreApplication::applicationDirPath());
}
