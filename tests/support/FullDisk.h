#pragma once

// A file system of one page (or of `size`), mounted for one test (root only)
// and filled by a single small file; it can also be made read-only once its
// files are in.

#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>

#include <sys/mount.h>
#include <unistd.h>

namespace vandrel::test {

struct FullDisk {
    QString path;
    QByteArray options;
    bool mounted = false;

    explicit FullDisk(const QString& where, const char* size = "4k") : path(where), options(QByteArray("size=") + size)
    {
        mounted = ::geteuid() == 0 && QDir().mkpath(path)
            && ::mount("tmpfs", QFile::encodeName(path).constData(), "tmpfs", 0, options.constData()) == 0;
    }
    ~FullDisk()
    {
        if (mounted)
            ::umount2(QFile::encodeName(path).constData(), MNT_DETACH);
    }
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

    // Even root cannot write to a read-only mount.
    bool makeReadOnly() const
    {
        return mounted
            && ::mount(nullptr, QFile::encodeName(path).constData(), nullptr, MS_REMOUNT | MS_RDONLY, options.constData()) == 0;
    }

    static QByteArray filling() { return QByteArray(450, 'o'); }
    QStringList files() const { return QDir(path).entryList(QDir::Files | QDir::Hidden | QDir::System); }
};

} // namespace vandrel::test
