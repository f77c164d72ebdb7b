#include "files/WritePermission.h"

#include <QFile>

#include <cerrno>

#include <sys/stat.h>
#include <unistd.h>

namespace vandrel::files {

bool isWriteProtected(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat st {};
    if (::stat(name.constData(), &st) != 0)
        return false;
    if ((st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)
        return true;
    // A file system mounted read-only is no choice about this file: the
    // write fails and says so.
    return ::access(name.constData(), W_OK) != 0 && errno == EACCES;
}

} // namespace vandrel::files
