/*
 * Builds a fixed-size About dialog from a table of rows, then fills in the remaining texts. The
 * constructor walks the table, makes a widget for each row and names it after the row. From then
 * on the object names are the link: Form_Load, setPictureSource and the button wiring find their
 * widgets by name and rely on finding them. A name changed in the table must therefore change in
 * those lookups too. Closing the dialog deletes it.
 */
#include "ui/AboutBox.h"

#include "ui/AppInfo.h"
#include "ui/Pictures.h"
#include "ui/SysInfo.h"
#include "ui/Twips.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>

namespace vandrel::ui {

namespace {

// Selects how make() builds a row's widget; a new value needs its own case there, because the
// constructor uses the returned widget at once.
enum class Kind { Icon, Title, Label, Heading, Author, Frame, Groove, Ridge, Button };

// Position and size are in twips relative to the container, so a row inside Frame1 at 120, 180
// stands at 300, 2100 in the window.
struct AboutRow {
    const char* name;
    Kind kind;
    const char* container; // nullptr: the window
    int left, top, width, height;
    const char* text; // nullptr: set when the box loads
};

// Shared by the table and setPictureSource, so the heading shown at first and the one for the
// picture library stay the same.
constexpr char CreditsHeading[] = "Credits (our pictures are our own drawings)";

// Twips, as the window was designed.
constexpr AboutRow AboutTable[] = {
    {"Image1", Kind::Icon, nullptr, 120, 240, 480, 480, nullptr},
    {"lblTitle", Kind::Title, nullptr, 780, 240, 3885, 240, ApplicationTitle},
    {"lblVersion", Kind::Label, nullptr, 780, 480, 3885, 225, nullptr},
    {"Label2", Kind::Label, nullptr, 780, 780, 855, 255, "Created By:"},
    {"Label7", Kind::Author, nullptr, 1680, 780, 1635, 255, "The Vandrel developers"},
    {"Warning1", Kind::Label, nullptr, 780, 1140, 3855, 195, nullptr},
    {"Warning2", Kind::Label, nullptr, 780, 1380, 3855, 195, nullptr},
    {"Warning3", Kind::Label, nullptr, 780, 1620, 3855, 195, nullptr},
    {"Frame1", Kind::Frame, nullptr, 180, 1920, 4515, 975, nullptr},
    {"lblCredits", Kind::Heading, "Frame1", 120, 180, 3315, 195, CreditsHeading},
    {"lblCredit1", Kind::Label, "Frame1", 120, 420, 4275, 195, "Diablo graphics: Blizzard Entertainment, Blizzard North"},
    {"lblCredit2", Kind::Label, "Frame1", 120, 660, 4275, 195, "Hellfire graphics: Synergistic Software, Sierra On-Line"},
    {"Label1", Kind::Label, nullptr, 180, 3060, 4455, 195, "Please Post All Bugs or Suggestion's to the Diablo News Group"},
    {"Line1(1)", Kind::Groove, nullptr, 60, 3360, 4680, 15, nullptr},
    {"Line1(0)", Kind::Ridge, nullptr, 60, 3375, 4680, 30, nullptr},
    {"cmdOK", Kind::Button, nullptr, 900, 3540, 1245, 345, "OK"},
    {"cmdSysInfo", Kind::Button, nullptr, 2760, 3540, 1245, 345, "&System Info..."},
};

constexpr int ClientWidth = 4905;
constexpr int ClientHeight = 4050;

// One line of the etched separator above the buttons.
QWidget* line(QWidget* parent, const QColor& colour)
{
    auto* w = new QWidget(parent);
    // Without this a plain child widget would not paint its Window colour.
    w->setAutoFillBackground(true);
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, colour);
    w->setPalette(pal);
    return w;
}

QLabel* boldLabel(const QString& text, QWidget* parent)
{
    auto* l = new QLabel(text, parent);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    return l;
}

QWidget* make(const AboutRow& row, QWidget* parent)
{
    // A null text becomes an empty string here; Form_Load sets it later for the labels that need
    // one.
    const QString text = QString::fromLatin1(row.text ? row.text : "");
    switch (row.kind) {
    case Kind::Icon: {
        auto* l = new QLabel(parent);
        l->setPixmap(QPixmap::fromImage(programIconImage()));
        return l;
    }
    case Kind::Title: {
        auto* l = new QLabel(text, parent);
        QPalette pal = l->palette();
        pal.setColor(QPalette::WindowText, Qt::black);
        l->setPalette(pal);
        return l;
    }
    case Kind::Label:
        return new QLabel(text, parent);
    case Kind::Heading:
        return boldLabel(text, parent);
    case Kind::Author: {
        // Light yellow on a dark ground: on the window's light grey it could
        // not be read.
        QLabel* l = boldLabel(text, parent);
        l->setAutoFillBackground(true);
        QPalette pal = l->palette();
        pal.setColor(QPalette::WindowText, QColor(255, 255, 192));
        pal.setColor(QPalette::Window, QColor(90, 20, 20));
        l->setPalette(pal);
        return l;
    }
    case Kind::Frame: {
        auto* f = new QFrame(parent);
        f->setFrameStyle(QFrame::Box | QFrame::Sunken);
        return f;
    }
    case Kind::Groove:
        return line(parent, QColor(128, 128, 128));
    case Kind::Ridge:
        // The light line follows the palette, while the dark one is a fixed grey. Together they
        // look engraved: the dark one ends at 3360 + 15 = 3375, where this one starts.
        return line(parent, parent->palette().color(QPalette::Light));
    case Kind::Button:
        return new QPushButton(text, parent);
    }
    return nullptr;
}

} // namespace

frmAbout::frmAbout(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint)
{
    // The dialog frees itself on close, so it must be created with new, and a pointer kept to it
    // is dead afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("frmAbout"));
    setFixedSize(px(ClientWidth), px(ClientHeight));
    setWindowIcon(programIcon());

    for (const AboutRow& row : AboutTable) {
        // findChild sees only widgets already made, so a container's row has to come before the
        // rows inside it, as Frame1 does before the credit labels.
        QWidget* container = row.container ? findChild<QWidget*>(QString::fromLatin1(row.container)) : this;
        QWidget* w = make(row, container);
        w->setObjectName(QString::fromLatin1(row.name));
        w->setGeometry(pxRect(row.left, row.top, row.width, row.height));
    }

    auto* ok = findChild<QPushButton*>(QStringLiteral("cmdOK"));
    auto* sysInfo = findChild<QPushButton*>(QStringLiteral("cmdSysInfo"));
    ok->setDefault(true); // Enter; Esc closes any dialog
    QWidget::setTabOrder(ok, sysInfo);
    connect(ok, &QPushButton::clicked, this, &frmAbout::cmdOK_Click);
    connect(sysInfo, &QPushButton::clicked, this, &frmAbout::cmdSysInfo_Click);
    // Comes after the loop, since it looks up labels the loop has created and named.
    Form_Load();
    // With the focus on OK, Space presses it too.
    ok->setFocus();
}

void frmAbout::Form_Load()
{
    setWindowTitle(QStringLiteral("About ") + QString::fromLatin1(ApplicationTitle));
    const auto set = [this](const char* name, const QString& text) { findChild<QLabel*>(QString::fromLatin1(name))->setText(text); };
    set("lblVersion", versionLine());
    set("Warning1", QStringLiteral("Warning: Incorrect usage of this program"));
    set("Warning2", QStringLiteral("Will result in loss or damage to data."));
    set("Warning3", QStringLiteral("Use this entirely at your own risk."));
}

// Can be called again while the box is open: each source sets the heading afresh, and the tool tip
// is cleared unless the pictures come from the game data. Until the first call the heading is the
// picture library's.
void frmAbout::setPictureSource(PictureSource source, const QString& folder)
{
    auto* credits = findChild<QLabel*>(QStringLiteral("lblCredits"));
    switch (source) {
    case PictureSource::GameData:
        credits->setText(QStringLiteral("Credits (pictures from your own game data)"));
        break;
    case PictureSource::Library:
        credits->setText(QString::fromLatin1(CreditsHeading));
        break;
    case PictureSource::None:
        credits->setText(QStringLiteral("Credits (no pictures: no game data, no Vandrel.dll)"));
        break;
    }
    // The folder can be long; it is there for whoever points at the line.
    credits->setToolTip(source == PictureSource::GameData ? QStringLiteral("Pictures from %1").arg(folder) : QString());
}

void frmAbout::cmdOK_Click()
{
    close();
}

void frmAbout::cmdSysInfo_Click()
{
    StartSysInfo(this);
}

} // namespace vandrel::ui
