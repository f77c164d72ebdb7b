#pragma once

#include "app/RulesChoice.h"
#include "describe/Description.h"
#include "form/Editor.h"

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <functional>

class QAction;
class QCheckBox;
class QMenuBar;
class QLabel;
class QRadioButton;

namespace vandrel::ui {

class ItemBoxView;

// View > "Item Description": a small modeless window with the game's boxes
// for the item, the lines the game would cut, the game to show it as, and
// whether the game itself makes this item, under the rules chosen (kept in
// the settings) or, for an item from a saved game, the save's.
class ItemDescriptionWindow : public QWidget {
    Q_OBJECT
public:
    ItemDescriptionWindow(Editor& ed, QWidget* parent);
    void refresh();

private:
    void changeRules(const std::function<void(app::RulesChoice&)>& change);

    Editor& m_ed;
    QRadioButton* m_diablo;
    QRadioButton* m_hellfire;
    QRadioButton* m_portRules;
    QRadioButton* m_originalRules;
    QCheckBox* m_shareware;
    QCheckBox* m_multiplayer;
    ItemBoxView* m_boxes;
    QLabel* m_genuine;
};

// Keeps the item's description in view: the tool tip of the item picture, the
// View menu and its window, all following every edit.  Changes are gathered
// and described once the event that made them is over, so typing never waits.
class ItemDescription : public QObject {
    Q_OBJECT
public:
    // `picture`: the widget whose tool tip shows the box.  The View menu goes
    // before the last menu of `menuBar` (Help).
    ItemDescription(Editor& ed, QWidget* window, QMenuBar* menuBar, QWidget* picture);

    describe::Description describe() const;
    ItemDescriptionWindow* window() const { return m_window; }
    // Made when the picture's tool tip is first asked for.
    QWidget* toolTipBox() const { return m_toolTip; }
    QAction* viewAction() const { return m_action; }
    void showWindow();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void refresh();
    void makeToolTip();
    void placeBesideParent();

    Editor& m_ed;
    QWidget* m_parent;
    QPointer<ItemDescriptionWindow> m_window;
    QWidget* m_toolTip = nullptr;
    ItemBoxView* m_toolTipBoxes = nullptr;
    QAction* m_action = nullptr;
    QTimer m_refresh;
};

} // namespace vandrel::ui
