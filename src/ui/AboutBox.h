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

    // The credits say where the pictures come from: the player's own game
    // data or our drawings.
    void setPictureSource(bool gameData);

private:
    void Form_Load();
    void cmdOK_Click();
    void cmdSysInfo_Click();
};

} // namespace vandrel::ui
