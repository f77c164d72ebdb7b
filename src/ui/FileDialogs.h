#pragma once

#include "form/Platform.h"

#include <QFileDialog>
#include <QList>

#include <optional>

namespace vandrel::ui {

// One entry of a "Description|pattern;pattern|..." filter text.
struct NameFilter {
    QString description; // shown exactly as written
    QStringList patterns; // what the dialog lists under it
};
QList<NameFilter> parseFilter(const QString& filter);

// The open (AcceptOpen) or save (AcceptSave) dialog of a request: its filters,
// the filter chosen at opening, the starting folder and the proposed name.
// Neither requires the file to exist or asks before replacing one.  Nothing
// when the user cancels.
std::optional<QString> runFileDialog(QWidget* parent, const FileDialogRequest& request, QFileDialog::AcceptMode mode);

} // namespace vandrel::ui
