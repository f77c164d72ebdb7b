#pragma once

#include "app/RulesChoice.h"
#include "form/Editor.h"
#include "generate/SeedSearch.h"

#include <QByteArray>
#include <QDialog>

#include <chrono>
#include <memory>
#include <optional>
#include <thread>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QMainWindow;
class QProgressBar;
class QPushButton;
class QSpinBox;
class QTimer;

namespace vandrel::ui {

// File > "New Item by the Game's Rules...": the game and its rules (the
// port's or the original game's, shareware, multiplayer: the choice kept in
// the settings, which the description window shares), where the
// item comes from and at what level, the base item, and optionally a prefix,
// a suffix or a unique, each list holding only what the game can make there.
// Search tries the seeds on worker threads, with a progress bar; Cancel stops
// a running search (and closes the dialog when none runs).  The dialog is
// accepted with the first item found, or with "Best values" the best one
// within the seconds given.
class NewGameItemDialog : public QDialog {
    Q_OBJECT
public:
    explicit NewGameItemDialog(QWidget* parent = nullptr, SettingsStore* settings = nullptr);
    ~NewGameItemDialog() override;

    // Once accepted: the item's record, of the game chosen.
    const QByteArray& record() const { return m_record; }
    Game game() const;

    void search();
    bool searching() const { return m_worker.joinable(); }
    void reject() override;

private:
    app::RulesChoice rulesChoice() const;
    generate::Rules rules() const;
    void rulesChanged();
    generate::Source source() const;
    void fillBases();
    void fillAffixes();
    void finish(const std::optional<generate::Found>& found);
    void showProgress();
    void setSearching(bool on);

    QComboBox* m_game;
    QComboBox* m_rules;
    QCheckBox* m_shareware;
    QCheckBox* m_multiplayer;
    QComboBox* m_source;
    QSpinBox* m_level;
    QComboBox* m_base;
    QComboBox* m_prefix;
    QComboBox* m_suffix;
    QComboBox* m_unique;
    QCheckBox* m_best;
    QDoubleSpinBox* m_seconds;
    QProgressBar* m_progress;
    QLabel* m_status;
    QPushButton* m_searchButton;
    QTimer* m_progressTimer;
    bool m_filling = false;
    SettingsStore* m_settings;

    std::unique_ptr<generate::SearchControl> m_control;
    std::thread m_worker;
    std::chrono::steady_clock::time_point m_started;
    double m_limit = 0; // seconds; 0 for the first item found
    QByteArray m_record;
};

// Puts File > "New Item by the Game's Rules..." before the first separator of
// the window's File menu; the item found replaces the editor's as a new item.
void addNewGameItemCommand(QMainWindow* window, Editor& ed);

} // namespace vandrel::ui
