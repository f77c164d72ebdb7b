#include "ui/FileDialogs.h"

#include <QFileSystemModel>

namespace vandrel::ui {

QList<NameFilter> parseFilter(const QString& filter)
{
    const QStringList parts = filter.split(QLatin1Char('|'));
    QList<NameFilter> out;
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        NameFilter f{parts[i], parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts)};
        // "*.*" means every file, also those without a dot in their name.
        for (QString& p : f.patterns)
            if (p == QLatin1String("*.*"))
                p = QStringLiteral("*");
        out.append(f);
    }
    return out;
}

std::optional<QString> runFileDialog(QWidget* parent, const FileDialogRequest& request, QFileDialog::AcceptMode mode)
{
    const QList<NameFilter> filters = parseFilter(request.filter);
    QStringList descriptions;
    for (const NameFilter& f : filters)
        descriptions.append(f.description);

    // Qt's own dialog: it shows the descriptions as written and lets us list
    // the files of a filter whose patterns are separated by ';', which Qt's
    // filter syntax would read as one pattern.
    QFileDialog dialog(parent);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(mode);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.setNameFilters(descriptions);
    if (!request.initialDir.isEmpty())
        dialog.setDirectory(request.initialDir);

    const auto applyPatterns = [&dialog, &filters](const QString& description) {
        auto* model = dialog.findChild<QFileSystemModel*>();
        for (const NameFilter& f : filters)
            if (model && f.description == description)
                model->setNameFilters(f.patterns);
    };
    // A name typed without an extension gets the chosen filter's, so that
    // the file is one the program can read again.
    const auto applySuffix = [&dialog, &filters, &request](const QString& description) {
        for (const NameFilter& f : filters)
            if (f.description == description) {
                const bool one = f.patterns.size() == 1 && f.patterns.first().startsWith(QLatin1String("*."));
                dialog.setDefaultSuffix(one ? f.patterns.first().mid(2).toLower() : request.defaultSuffix);
            }
    };
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, applyPatterns);
    if (mode == QFileDialog::AcceptSave)
        QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, applySuffix);
    const bool known = request.filterIndex >= 1 && request.filterIndex <= descriptions.size();
    const QString chosen = descriptions.value(known ? request.filterIndex - 1 : 0);
    dialog.selectNameFilter(chosen);
    applyPatterns(chosen);
    // The proposed name before the suffix: with it, the name of an existing
    // file would be selected in the list, and stay selected beside a name the
    // user then types.
    dialog.selectFile(request.fileName);
    if (mode == QFileDialog::AcceptSave)
        applySuffix(chosen);

    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.selectedFiles().value(0);
}

} // namespace vandrel::ui
