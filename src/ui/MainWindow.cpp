/*
 * Builds the editor's main window from the layout tables and ties each widget to the field of the
 * same name in the Editor's model. The constructor wires the editor, makes the empty pages and the
 * menus, and attaches the save windows and the library; the controls of a page are made when it is
 * first needed. Game pictures are prepared on a worker thread started at the first show, with
 * stored pictures standing in until then. Closing asks about unsaved changes and unloads the
 * editor once.
 */
#include "ui/MainWindow.h"

#include "app/FileCommands.h"
#include "ui/AboutBox.h"
#include "ui/Bindings.h"
#include "ui/EditorItem.h"
#include "ui/GameDataMenu.h"
#include "ui/LibraryWindow.h"
#include "ui/NewGameItemDialog.h"
#include "ui/ItemDescription.h"
#include "ui/PickList.h"
#include "ui/PictureView.h"
#include "ui/Pictures.h"
#include "ui/SaveWindows.h"
#include "ui/TabbedPanel.h"
#include "ui/TextBox.h"
#include "ui/Twips.h"
#include "ui/WindowLayout.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QFileInfo>
#include <QFrame>
#include <QGroupBox>
#include <QHash>
#include <QLabel>
#include <QLayout>
#include <QMenuBar>
#include <QScreen>
#include <QStatusBar>

namespace vandrel::ui {

using namespace layout;

// Finds a model field by its layout name and checks its kind. A wrong name or kind ends the
// program through qFatal, so callers may use the reference without a test.
template <class T> T& frmMain::control(const char* name) const
{
    auto* c = dynamic_cast<T*>(m_ed->f.find(QString::fromLatin1(name)));
    if (!c)
        qFatal("the window layout names %s, which the field model lacks or holds as another kind", name);
    return *c;
}

frmMain::frmMain(const QString& programDir)
    : m_ed(std::make_unique<Editor>()), m_prompts(this), m_pictures(&m_gameDataSettings, gamedata::processEnvironment())
{
    Editor& ed = *m_ed;
    ed.prompts = &m_prompts;
    ed.settings = &m_settings;
    ed.random = &m_random;
    ed.programDir = programDir;
    app::wire(ed);
    // The picture problem and the item notice are kept in separate members, and showStatus joins
    // them, so neither message wipes out the other.
    app::wireGamePictures(ed, m_pictures, [this](const QString& problem) {
        m_picturesProblem = problem;
        showStatus();
    });
    m_prompts.onNotice = [this](const QString& file, const QString& text) {
        m_itemNotice = text.isEmpty() ? QString() : QStringLiteral("%1: %2").arg(QFileInfo(file).fileName(), text);
        showStatus();
    };
    // Stays true until the game data has been prepared, is found to be absent, or is chosen anew
    // in the Options menu.
    m_pictures.pending = true;
    m_prompts.onShowAbout = [this] { About_Show(); };
    m_prompts.onQuit = [this] { close(); };

    setObjectName(QStringLiteral("frmMain"));
    setWindowIcon(programIcon());
    // Fixed single border: minimize and close, no maximize, no resizing.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    // The order counts from here on: the pages must exist before controlWidget can build one, and
    // the menus before commands are added to them.
    buildClientArea();
    buildMenus();
    addNewGameItemCommand(this, ed);
    // Always there, empty or not, so that a message never changes the
    // window's size under the user's mouse.
    statusBar()->setSizeGripEnabled(false);
    bindCaption(ed.f.Caption, this);
    // controlWidget builds the page that holds GraphicImage right away, ahead of the window's
    // first show.
    m_description = new ItemDescription(ed, this, menuBar(), controlWidget(QStringLiteral("GraphicImage")));
    // Saved games open in windows of their own, once this one is up; the
    // editor's item is dragged into them from its picture.
    m_saveWindows = new SaveWindows(ed, m_pictures, this);
    m_prompts.onShowSavedGame = [this](const QString& path, bool toPut) {
        // Queued, so the save window opens from the event loop after the calling command has
        // returned.
        QMetaObject::invokeMethod(m_saveWindows, [this, path, toPut] { m_saveWindows->open(path, toPut); }, Qt::QueuedConnection);
    };
    new EditorItemDrag(controlWidget(QStringLiteral("GraphicImage")), ed);
    if (auto* view = menuBar()->findChild<QMenu*>(QStringLiteral("View"))) {
        QAction* library = view->addAction(tr("&Library"));
        library->setObjectName(QStringLiteral("Library"));
        library->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_L));
        connect(library, &QAction::triggered, this, &frmMain::showLibrary);
    }
    // Options sits just before Help.
    QMenu* options = makeGameDataMenu(this, m_pictures, [this] {
        m_pictures.pending = false;
        app::refreshPictures(*m_ed);
    });
    menuBar()->insertMenu(menuBar()->actions().last(), options);
    // Holds the window at the size its layout works out, so it cannot be dragged larger or
    // smaller.
    layout()->setSizeConstraint(QLayout::SetFixedSize);

    // The pictures stored with the window design, shown until the first
    // previews replace them.
    ed.f.GraphicImage.setPicture(toPicture(designItemPicture()));
    ed.f.SpellGraphic.setPicture(toPicture(designSpellPicture()));
}

// The library window is made on the first call and kept; later calls bring the same one to the
// front. Until then libraryWindow() returns null.
LibraryWindow* frmMain::showLibrary()
{
    if (!m_library)
        m_library = new LibraryWindow(*m_ed, m_pictures, m_saveWindows, this);
    m_library->show();
    m_library->raise();
    m_library->activateWindow();
    return m_library;
}

LibraryWindow* frmMain::libraryWindow() const
{
    return m_library;
}

// The worker posts its result to this window, so it must end before the window does. Destroying a
// std::thread that is still joinable would also terminate the program.
frmMain::~frmMain()
{
    if (m_gameDataReader.joinable())
        m_gameDataReader.join();
}

void frmMain::showStatus()
{
    QStringList parts;
    for (const QString& part : {m_itemNotice, m_picturesProblem})
        if (!part.isEmpty())
            parts << part;
    if (parts.isEmpty())
        statusBar()->clearMessage();
    else
        statusBar()->showMessage(parts.join(QStringLiteral("  |  ")));
}

void frmMain::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // Show events come more than once. The thread is joined only in the destructor, so once
    // started it stays joinable and the data is not read a second time.
    if (!m_gameDataReader.joinable())
        readGameData();
}

void frmMain::readGameData()
{
    const auto data = m_pictures.shared();
    // With no game data there is nothing to wait for. No thread is started either, so the next
    // show event tries again.
    if (!data) {
        m_pictures.pending = false;
        return;
    }
    // Only prepare() runs on the worker; the flag and the refresh touch the editor and its widgets
    // and must stay on the window's thread.
    m_gameDataReader = std::thread([this, data] {
        data->prepare();
        // Back on the window's thread; dropped if the window has gone.
        QMetaObject::invokeMethod(this, [this] {
            m_pictures.pending = false;
            app::refreshPictures(*m_ed);
        }, Qt::QueuedConnection);
    });
}

// Makes the tab panels and their empty page frames, then works out which page each control belongs
// to. No control is made here; buildPage does that later from m_rows.
void frmMain::buildClientArea()
{
    auto* client = new QWidget(this);
    client->setObjectName(QStringLiteral("ClientArea"));
    client->setFixedSize(px(ClientWidth), px(ClientHeight));
    setCentralWidget(client);

    QFrame* line = new QFrame(client);
    line->setObjectName(QStringLiteral("Line1"));
    line->setGeometry(0, 0, px(Line1Length), 1);
    line->setAutoFillBackground(true);
    QPalette pal = line->palette();
    pal.setColor(QPalette::Window, pal.color(QPalette::Dark)); // the button-shadow colour
    line->setPalette(pal);

    for (const TabRow& t : tabs()) {
        auto* panel = new TabbedPanel(client);
        panel->setObjectName(QString::fromLatin1(t.name));
        panel->setGeometry(pxRect(t.left, t.top, t.width, t.height));
        // Pages of all panels share one flat list, each panel's in a row. If the first panel has
        // three pages, the second starts at 3 and its page 1 is entry 4.
        const int firstPage = static_cast<int>(m_pages.size());
        for (const PageRow& p : pages()) {
            if (qstrcmp(p.tab, t.name) != 0)
                continue;
            QFrame* frame = panel->addPage(QString::fromLatin1(p.caption), pxRect(FrameLeft, FrameTop, t.frameWidth, t.frameHeight));
            frame->setObjectName(QString::fromLatin1(p.frame));
            m_containers.insert(frame->objectName(), frame);
            m_pages.push_back({frame, false});
        }
        bindTab(control<TabControl>(t.name), panel, &m_links);
        m_panels.push_back({panel, firstPage});
    }

    // Which page each control sits on; a group's controls sit on its page.
    QHash<QString, int> pageOfContainer;
    for (size_t i = 0; i < m_pages.size(); ++i)
        pageOfContainer.insert(m_pages[i].frame->objectName(), static_cast<int>(i));
    const auto rows = controls();
    // m_rows runs parallel to controls(): the same index means the same control in both, here and
    // in each loop below.
    m_rows.resize(rows.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        const auto page = pageOfContainer.find(QString::fromLatin1(rows[i].container));
        if (page == pageOfContainer.end())
            qFatal("the window layout places %s in %s, which does not exist", rows[i].name, rows[i].container);
        m_rows[i].page = *page;
        // A group becomes a container for the rows after it. It must therefore stand before its
        // own controls in the table, or the lookup above ends the program.
        if (rows[i].kind == Kind::Group)
            pageOfContainer.insert(QString::fromLatin1(rows[i].name), *page);
    }
}

void frmMain::setVisible(bool visible)
{
    // Until the window is first shown, the page in front of a tab control
    // may still change (the start-up picks its own); from then on a page's
    // controls are made just before it first comes to the front.
    if (visible && !m_pagesOnDemand) {
        m_pagesOnDemand = true;
        for (const Panel& p : m_panels) {
            // Told not to reorder the focus, since orderFocus runs once after the loop. The front
            // pages are built before the base class shows the window, so they appear complete.
            buildPage(p.firstPage + p.panel->page(), false);
            p.panel->setPageAboutToShow([this, first = p.firstPage](int page) { buildPage(first + page); });
        }
        orderFocus();
    }
    QMainWindow::setVisible(visible);
}

// Can be called at any time: pages already made are skipped, and the focus order is set once at
// the end instead of after each page.
void frmMain::buildEveryPage()
{
    for (size_t i = 0; i < m_pages.size(); ++i)
        buildPage(static_cast<int>(i), false);
    orderFocus();
}

// Builds the page the control sits on if need be, so asking for a widget has that side effect.
// "VitalityRequiredLabel" loses its last five letters and is found through "VitalityRequired". The
// full name is compared too, for a control whose own name ends in Label. An unknown name gives
// null.
QWidget* frmMain::controlWidget(const QString& name)
{
    // A caption label is found through the control it names.
    const QString control = name.endsWith(QLatin1String("Label")) ? name.chopped(5) : name;
    const auto rows = controls();
    for (size_t i = 0; i < rows.size(); ++i)
        if (QLatin1String(rows[i].name) == name || QLatin1String(rows[i].name) == control)
            buildPage(m_rows[i].page);
    return findChild<QWidget*>(name);
}

void frmMain::buildPage(int page, bool reorderFocus)
{
    Page& p = m_pages[static_cast<size_t>(page)];
    if (p.built)
        return;
    // Set before the controls are made, so a call that comes back for the same page returns at
    // once instead of making them twice.
    p.built = true;
    const auto rows = controls();
    for (size_t i = 0; i < rows.size(); ++i)
        if (m_rows[i].page == page)
            m_rows[i].widget = buildControl(rows[i]);
    // Widgets made inside a frame already on screen wait for their own show.
    if (p.frame->isVisible())
        for (QWidget* child : p.frame->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (!child->testAttribute(Qt::WA_WState_ExplicitShowHide))
                child->show();
    if (reorderFocus)
        orderFocus();
}

// Makes the widget for one row and binds it to its model field; from then on the two follow each
// other through the binding. The container must already be in m_containers, as a page frame or a
// group made earlier.
QWidget* frmMain::buildControl(const ControlRow& c)
{
    QWidget* container = m_containers.value(QString::fromLatin1(c.container));
    QWidget* w = nullptr;
    switch (c.kind) {
    case Kind::Text: {
        auto& field = control<TextField>(c.name);
        auto* box = new TextBox(field.maxLength(), container);
        bindText(field, box, &m_links);
        w = box;
        break;
    }
    case Kind::List: {
        auto* list = new PickList(container);
        bindList(control<ListField>(c.name), list, &m_links);
        w = list;
        break;
    }
    case Kind::Check: {
        auto& field = control<CheckField>(c.name);
        auto* box = new QCheckBox(field.caption(), container);
        bindCheck(field, box, &m_links);
        w = box;
        break;
    }
    case Kind::Notice: {
        auto* notice = new QLabel(QString::fromLatin1(c.label), container);
        notice->setWordWrap(true);
        notice->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        QFont f = notice->font();
        f.setBold(true);
        notice->setFont(f);
        QPalette pal = notice->palette();
        pal.setColor(QPalette::WindowText, Qt::red);
        notice->setPalette(pal);
        // Sized before it is first shown: a word-wrapped label shown
        // without a size lays out its text to work one out, for nothing.
        notice->setGeometry(pxRect(c.left, c.top, c.width, c.height));
        bindVisibility(control<Label>(c.name), notice);
        w = notice;
        break;
    }
    case Kind::Image: {
        auto* view = new PictureView(container);
        bindPicture(control<PictureBox>(c.name), view);
        w = view;
        break;
    }
    case Kind::Group:
        w = new QGroupBox(QString::fromLatin1(c.label), container);
        // Registered at once, because the rows that follow may name this group as their container.
        m_containers.insert(QString::fromLatin1(c.name), w);
        break;
    }
    // controlWidget finds widgets by this name, and labels by the same name with "Label" added.
    w->setObjectName(QString::fromLatin1(c.name));
    w->setGeometry(pxRect(c.left, c.top, c.width, c.height));
    if (c.toolTip)
        w->setToolTip(QString::fromLatin1(c.toolTip));
    // Only text boxes and lists get a separate caption label. Notices and groups have already used
    // the text as their own.
    if (c.label && (c.kind == Kind::Text || c.kind == Kind::List)) {
        auto* label = new QLabel(QString::fromLatin1(c.label), container);
        label->setObjectName(QString::fromLatin1(c.name) + QStringLiteral("Label"));
        label->setGeometry(pxRect(c.labelLeft, c.top + LabelDrop, c.labelWidth, LabelHeight));
    }
    return w;
}

// Rebuilds the whole chain each time, since a page made late would otherwise put its controls at
// the end.
void frmMain::orderFocus()
{
    // The controls in the table's order, then the tab bars, whatever order
    // the pages were made in; pages not made yet are not in view to reach.
    QList<QWidget*> focusOrder;
    QWidget* last = nullptr;
    const auto rows = controls();
    for (size_t i = 0; i < rows.size(); ++i) {
        // Null for controls on pages not made yet. Widgets that do not take the Tab key, such as
        // labels and groups, are passed over too.
        QWidget* w = m_rows[i].widget;
        if (!w || !(w->focusPolicy() & Qt::TabFocus))
            continue;
        // The editor has always sent the Tab key to Req Vitality last of
        // all, after the tab bars; users who know it by heart keep their way.
        if (qstrcmp(rows[i].name, "VitalityRequired") == 0)
            last = w;
        else
            focusOrder.append(w);
    }
    for (const Panel& p : m_panels)
        focusOrder.append(p.panel->bar());
    if (last)
        focusOrder.append(last);
    // Links neighbours in pairs: for A, B, C it sets A before B, then B before C. The order of the
    // calls matters, as each builds on the one before.
    for (qsizetype i = 1; i < focusOrder.size(); ++i)
        QWidget::setTabOrder(focusOrder[i - 1], focusOrder[i]);
}

// Walks the menu table once, so a menu must come before the rows that name it as parent. Submenus
// and commands start with an empty text, and bindMenu ties them to their model entries.
void frmMain::buildMenus()
{
    QHash<QString, QMenu*> menus;
    for (const MenuRow& m : layout::menus()) {
        const QString name = QString::fromLatin1(m.name);
        QMenu* parent = m.parent ? menus.value(QString::fromLatin1(m.parent)) : nullptr;
        switch (m.kind) {
        case MenuKind::Title: {
            QMenu* menu = menuBar()->addMenu(QString::fromLatin1(m.caption));
            menu->setObjectName(name);
            menus.insert(name, menu);
            break;
        }
        case MenuKind::Submenu: {
            QMenu* sub = parent->addMenu(QString());
            sub->setObjectName(name);
            sub->menuAction()->setObjectName(name);
            bindMenu(control<MenuEntry>(m.name), sub->menuAction(), true);
            menus.insert(name, sub);
            break;
        }
        case MenuKind::Separator:
            parent->addSeparator()->setObjectName(name);
            break;
        case MenuKind::Command: {
            QAction* action = parent->addAction(QString());
            action->setObjectName(name);
            if (m.ctrlKey) {
                // The key value is used as a Qt::Key directly: 83, which is Qt::Key_S, gives
                // Ctrl+S, or Ctrl+Shift+S when shift is set.
                const Qt::KeyboardModifiers keys = m.shift ? Qt::ControlModifier | Qt::ShiftModifier : Qt::ControlModifier;
                action->setShortcut(QKeySequence(keys | Qt::Key(m.ctrlKey)));
            }
            if (auto* command = m.command)
                connect(action, &QAction::triggered, &m_links, [this, command] { command(*m_ed); });
            bindMenu(control<MenuEntry>(m.name), action, m.command != nullptr);
            break;
        }
        }
    }
}

// The result is passed on to the caller. After an Ended result, m_unloaded also makes openHanded
// do nothing and lets closeEvent accept without asking.
app::StartResult frmMain::Form_Load(const QString& commandLine)
{
    const app::StartResult result = app::Form_Load(*m_ed, commandLine);
    // A load that ends the program has already run the unload handler.
    if (result == app::StartResult::Ended)
        m_unloaded = true;
    return result;
}

void frmMain::centreOnScreen()
{
    // The size must be settled before the centre is taken. A 640 by 480 window on a free area of
    // 1920 by 1080 at the origin has its centre at (319, 239) against (959, 539), and moves to
    // (640, 300).
    adjustSize();
    if (const QScreen* s = screen())
        move(s->availableGeometry().center() - rect().center());
}

// Takes a command line handed to the running program. After the unload it is ignored, as the
// editor has already been closed down. A minimized window is restored first, because raising alone
// would leave it minimized.
void frmMain::openHanded(const QString& commandLine)
{
    if (m_unloaded)
        return;
    if (isMinimized())
        showNormal();
    raise();
    activateWindow();
    app::openHandedCommandLine(*m_ed, commandLine);
}

void frmMain::closeEvent(QCloseEvent* event)
{
    // The close box and File, Exit both end here; the settings are saved once.
    if (!m_unloaded && !app::Ask_SaveChanges(*m_ed)) {
        // The user chose to stay: nothing has been unloaded yet, so the editor goes on unchanged.
        event->ignore();
        return;
    }
    if (!m_unloaded) {
        // Set before the unload runs, so a further close event neither asks nor unloads again.
        m_unloaded = true;
        app::Form_Unload(*m_ed);
    }
    // An open About box stays; the program ends when it is closed too.
    event->accept();
}

void frmMain::About_Show()
{
    if (!m_about)
        m_about = new frmAbout(this);
    using Source = frmAbout::PictureSource;
    // The source is chosen at each call, not just when the box is made, because the pictures in
    // use can change between two openings. Game data comes first, then the graphics library if it
    // was found, then none.
    if (m_pictures.showing)
        m_about->setPictureSource(Source::GameData, QString::fromStdString(m_pictures.folder().value_or(std::filesystem::path()).string()));
    else
        m_about->setPictureSource(m_ed->s.GraphicDllFound ? Source::Library : Source::None);
    m_about->show();
    m_about->raise();
    m_about->activateWindow();
}

} // namespace vandrel::ui
