#pragma once

#include "heroconvert/ConversionPlan.h"
#include "heroconvert/SourceHero.h"

#include <QDialog>

#include <functional>
#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QTableWidget;

namespace vandrel::ui {

// "Take This Hero To...": the target's mode, game and version, and whether
// the vault keeps what would not stay; the preview of every item's fate as
// a table, following each choice, before the button that writes the new
// save beside the old one.
class TakeHeroDialog : public QDialog {
    Q_OBJECT
public:
    TakeHeroDialog(const QString& savePath, std::function<std::optional<QString>()> runningGame, QWidget* parent = nullptr);

private:
    void replan();
    void take();
    heroconvert::GameMode chosen() const;

    std::optional<heroconvert::SourceHero> m_source;
    std::optional<heroconvert::ConversionPlan> m_plan;
    std::function<std::optional<QString>()> m_runningGame;

    QComboBox* m_mode = nullptr;
    QComboBox* m_game = nullptr;
    QComboBox* m_version = nullptr;
    QCheckBox* m_keepInVault = nullptr;
    QTableWidget* m_preview = nullptr;
    QLabel* m_heroChanges = nullptr;
    QLabel* m_counts = nullptr;
    QLabel* m_target = nullptr;
    QLabel* m_status = nullptr;
    QPushButton* m_take = nullptr;
};

} // namespace vandrel::ui
