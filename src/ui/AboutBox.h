#pragma once

#include <QDialog>

namespace vandrel::ui {

// The About box: title, version, warning and credits; OK closes it, System
// Info starts the system information program.  It is modeless and unloads
// itself when closed.
class frmAbout : public QDialog {
    Q_OBJECT
public:
    explicit frmAbout(QWidget* parent);

    // The credits say where the pictures in use come from: the player's own
    // game data in `folder`, our drawings in the picture library, or nowhere.
    enum class PictureSource { GameData, Library, None };
    void setPictureSource(PictureSource source, const QString& folder = QString());

private:
    void Form_Load();
    void cmdOK_Click();
    void cmdSysInfo_Click();
};

} // namespace vandrel::ui
