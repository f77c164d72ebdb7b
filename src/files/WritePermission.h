#pragma once

#include <QString>

namespace vandrel::files {

// Whether the user took the right to write the file away: no write
// permission for anyone, or none for this user.  Root may write any file,
// so the permission bits count for it too.  False for a file that is not
// there, and for one on a file system mounted read-only.
bool isWriteProtected(const QString& path);

} // namespace vandrel::files
