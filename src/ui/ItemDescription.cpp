/*
 * Keeps a window and a tool tip in step with the item in the editor's fields. Control updates
 * start a zero-length timer, whose timeout calls ItemDescription::refresh; that rebuilds whichever
 * view is visible from the fields as they are at that moment. Rule switches take another path:
 * they go through the settings and then refresh the window. Hidden views are not updated, so both
 * ways of opening one fill it first.
 */
#include "ui/ItemDescription.h"

#include "app/GenuineCheck.h"
#include "describe/Describe.h"
#include "describe/FieldMembers.h"
#include "ui/ItemBoxView.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QRadioButton>
#include <QScreen>
#include <QVBoxLayout>

#include <algorithm>

namespace vandrel::ui {

ItemDescriptionWindow::ItemDescriptionWindow(Editor& ed, QWidget* parent)
    : QWidget(parent, Qt::Tool), m_ed(ed), m_diablo(new QRadioButton(tr("&Diablo"), this)),
      m_hellfire(new QRadioButton(tr("&Hellfire"), this)), m_portRules(new QRadioButton(tr("the &port's"), this)),
      m_originalRules(new QRadioButton(tr("the &original game's"), this)),
      m_shareware(new QCheckBox(tr("&Shareware"), this)), m_multiplayer(new QCheckBox(tr("&Multiplayer"), this)),
      m_boxes(new ItemBoxView(true, this)), m_genuine(new QLabel(this))
{
    setObjectName(QStringLiteral("ItemDescriptionWindow"));
    setWindowTitle(tr("Item Description"));
    m_diablo->setObjectName(QStringLiteral("GameDiablo"));
    m_hellfire->setObjectName(QStringLiteral("GameHellfire"));
    // All four radio buttons have one parent and would exclude each other; two groups let a game
    // and a rule set be chosen side by side.
    auto* group = new QButtonGroup(this);
    group->addButton(m_diablo);
    group->addButton(m_hellfire);
    m_portRules->setObjectName(QStringLiteral("RulesPort"));
    m_originalRules->setObjectName(QStringLiteral("RulesOriginal"));
    m_shareware->setObjectName(QStringLiteral("RulesShareware"));
    m_multiplayer->setObjectName(QStringLiteral("RulesMultiplayer"));
    auto* rules = new QButtonGroup(this);
    rules->addButton(m_portRules);
    rules->addButton(m_originalRules);
    m_genuine->setObjectName(QStringLiteral("Genuine"));
    m_genuine->setWordWrap(true);
    m_genuine->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_genuine->setFixedWidth(360);

    auto* games = new QHBoxLayout;
    auto* label = new QLabel(tr("Show as the game shows it in:"), this);
    games->addWidget(label);
    games->addWidget(m_diablo);
    games->addWidget(m_hellfire);
    games->addStretch();
    auto* rulesRow = new QHBoxLayout;
    rulesRow->addWidget(new QLabel(tr("Rules:"), this));
    rulesRow->addWidget(m_portRules);
    rulesRow->addWidget(m_originalRules);
    rulesRow->addWidget(m_shareware);
    rulesRow->addWidget(m_multiplayer);
    rulesRow->addStretch();
    auto* column = new QVBoxLayout(this);
    column->addLayout(games);
    column->addLayout(rulesRow);
    column->addWidget(m_boxes, 0, Qt::AlignHCenter);
    column->addWidget(m_genuine);
    column->addStretch();
    // The window takes the size its contents ask for, growing and shrinking with the boxes, and
    // the user cannot resize it.
    column->setSizeConstraint(QLayout::SetFixedSize);

    // The switch sets the item's game, which the pictures follow as well.
    connect(m_diablo, &QRadioButton::clicked, this, [this] { m_ed.setItemGame(Game::Diablo); });
    connect(m_hellfire, &QRadioButton::clicked, this, [this] { m_ed.setItemGame(Game::Hellfire); });
    using generate::Engine;
    // `clicked` comes from the user and not from setChecked. With `toggled`, refresh showing a
    // save's rules would write them over the remembered choice.
    connect(m_portRules, &QRadioButton::clicked, this, [this] { changeRules([](auto& c) { c.engine = Engine::Port; }); });
    connect(m_originalRules, &QRadioButton::clicked, this,
            [this] { changeRules([](auto& c) { c.engine = Engine::Original; }); });
    connect(m_shareware, &QCheckBox::clicked, this, [this](bool on) { changeRules([on](auto& c) { c.shareware = on; }); });
    connect(m_multiplayer, &QCheckBox::clicked, this,
            [this](bool on) { changeRules([on](auto& c) { c.multiplayer = on; }); });
    refresh();
}

// Only what the user clicked changes: the switches a save decides are
// disabled while its item is shown, and the choice behind them stays.
void ItemDescriptionWindow::changeRules(const std::function<void(app::RulesChoice&)>& change)
{
    app::RulesChoice choice = app::rememberedRulesChoice(m_ed.settings);
    change(choice);
    app::rememberRulesChoice(m_ed.settings, choice);
    refresh();
}

void ItemDescriptionWindow::refresh()
{
    const bool hellfire = m_ed.s.ItemGame == Game::Hellfire;
    m_diablo->setChecked(!hellfire);
    m_hellfire->setChecked(hellfire);
    m_boxes->setDescription(describe::describeItem(describe::membersFromFields(m_ed.f), m_ed.s.ItemGame));
    const app::RulesChoice chosen = app::rememberedRulesChoice(m_ed.settings);
    // What is shown may differ from what is remembered: `inUse` carries the rules that apply to
    // this item, and the switches display those, not `chosen`.
    const app::RulesInUse inUse = app::rulesInUse(m_ed, chosen);
    m_portRules->setChecked(inUse.rules.port());
    m_originalRules->setChecked(!inUse.rules.port());
    m_shareware->setChecked(inUse.rules.shareware);
    m_multiplayer->setChecked(inUse.rules.multiplayer);
    const QString why = inUse.fromSave ? tr("The item comes from a saved game: it is compared under the save's rules")
                                       : QString();
    // Without a save `why` is empty, which also clears the tool tip left by an earlier item. The
    // engine buttons stay enabled either way.
    for (QCheckBox* box : {m_shareware, m_multiplayer}) {
        box->setEnabled(!inUse.fromSave);
        box->setToolTip(why);
    }
    m_genuine->setText(app::genuineLinesUnder(m_ed, inUse.rules).join(QLatin1Char('\n')));
}

ItemDescription::ItemDescription(Editor& ed, QWidget* window, QMenuBar* menuBar, QWidget* picture)
    : QObject(window), m_ed(ed), m_parent(window)
{
    m_refresh.setSingleShot(true);
    m_refresh.setInterval(0);
    connect(&m_refresh, &QTimer::timeout, this, &ItemDescription::refresh);

    // Every change of any control reaches the view through its update
    // callback; ours runs after the widget binding's.
    for (Control* c : ed.f.controls()) {
        // The earlier callback is moved into the new one before the assignment replaces it. Code
        // that assigns viewUpdate after this point would drop this link, so the widgets must be
        // bound first.
        c->viewUpdate = [previous = std::move(c->viewUpdate), this] {
            if (previous)
                previous();
            // A timer of 0 ms fires when control is back in the event loop: twenty updates from
            // one edit lead to one refresh.
            if (!m_refresh.isActive())
                m_refresh.start();
        };
    }
    ed.itemGameListeners.push_back([this] { refresh(); });

    auto* view = new QMenu(tr("&View"), menuBar);
    view->setObjectName(QStringLiteral("View"));
    const QList<QAction*> titles = menuBar->actions();
    // A null position makes insertMenu append, which covers an empty menu bar. With File and Help
    // present the result is File, View, Help.
    menuBar->insertMenu(titles.isEmpty() ? nullptr : titles.last(), view);
    m_action = view->addAction(tr("Item &Description"));
    m_action->setObjectName(QStringLiteral("ItemDescription"));
    m_action->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_D));
    connect(m_action, &QAction::triggered, this, &ItemDescription::showWindow);

    picture->installEventFilter(this);
    window->installEventFilter(this);
}

void ItemDescription::makeToolTip()
{
    m_toolTip = new QWidget(m_parent, Qt::ToolTip | Qt::FramelessWindowHint);
    m_toolTip->setObjectName(QStringLiteral("ItemDescriptionToolTip"));
    m_toolTipBoxes = new ItemBoxView(false, m_toolTip);
    auto* fit = new QVBoxLayout(m_toolTip);
    fit->setContentsMargins(0, 0, 0, 0);
    fit->addWidget(m_toolTipBoxes);
    fit->setSizeConstraint(QLayout::SetFixedSize);
}

describe::Description ItemDescription::describe() const
{
    return describe::describeItem(describe::membersFromFields(m_ed.f), m_ed.s.ItemGame);
}

void ItemDescription::showWindow()
{
    // Built on the first call and placed only then; while it exists, later calls bring back the
    // same window where the user left it. The shortcuts are copied once, so an action that gets
    // its shortcut later is not among them.
    if (!m_window) {
        m_window = new ItemDescriptionWindow(m_ed, m_parent);
        // The main window's shortcuts work here too: Ctrl+S saves the item
        // whichever of the two windows the user is looking at.
        if (const auto* menus = m_parent->findChild<QMenuBar*>())
            for (QAction* action : menus->findChildren<QAction*>())
                if (!action->shortcut().isEmpty())
                    m_window->addAction(action);
        m_window->refresh();
        placeBesideParent();
    }
    m_window->refresh();
    m_window->show();
    m_window->raise();
    m_window->activateWindow();
}

// Beside the editor, where it hides none of the fields: to its right, or to
// its left when the screen has no room there.
void ItemDescription::placeBesideParent()
{
    // The window has not been shown yet, so its size must be settled before it is measured.
    m_window->adjustSize();
    const QRect main = m_parent->frameGeometry();
    const QSize size = m_window->frameGeometry().size();
    constexpr int Gap = 8;
    QPoint at(main.right() + 1 + Gap, main.top());
    if (const QScreen* screen = m_parent->screen()) {
        const QRect room = screen->availableGeometry();
        // For an editor spanning x 500 to 1199, the right side starts at 1208. A window 400 wide
        // would end at 1608, past a screen of 1600, so it goes to 500 - 8 - 400 = 92. When neither
        // side has room it stays on the right.
        if (at.x() + size.width() > room.right() + 1 && main.left() - Gap - size.width() >= room.left())
            at.setX(main.left() - Gap - size.width());
        // The inner max keeps the upper bound from falling below the lower, which std::clamp
        // requires; a window taller than the screen is aligned with its top.
        at.setY(std::clamp(at.y(), room.top(), std::max(room.top(), room.bottom() + 1 - size.height())));
    }
    m_window->move(at);
}

void ItemDescription::refresh()
{
    // A direct call, as on a change of game, makes a pending timer pointless, so it is cancelled.
    m_refresh.stop();
    if (m_window && m_window->isVisible())
        m_window->refresh();
    if (m_toolTip && m_toolTip->isVisible())
        m_toolTipBoxes->setDescription(describe());
}

bool ItemDescription::eventFilter(QObject* watched, QEvent* event)
{
    // The description goes with the editor's window.
    if (watched == m_parent) {
        if (event->type() == QEvent::Close && m_window)
            m_window->close();
        return QObject::eventFilter(watched, event);
    }
    switch (event->type()) {
    case QEvent::ToolTip: {
        if (!m_toolTip)
            makeToolTip();
        m_toolTipBoxes->setDescription(describe());
        m_toolTip->adjustSize();
        // The offset keeps the box from opening under the pointer, where the picture would get a
        // Leave and hide it again.
        m_toolTip->move(static_cast<QHelpEvent*>(event)->globalPos() + QPoint(16, 16));
        m_toolTip->show();
        // Returning true ends the event here, so the widget's ordinary tool tip does not appear as
        // well.
        return true;
    }
    case QEvent::Leave:
    case QEvent::Hide:
    case QEvent::MouseButtonPress:
        if (m_toolTip)
            m_toolTip->hide();
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace vandrel::ui
