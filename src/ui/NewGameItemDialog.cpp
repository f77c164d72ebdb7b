/*
 * Lets the user describe an item by game, rules, source, level and affixes, then searches for a
 * seed that makes it and keeps the result as an encoded record. A change in the upper lists flows
 * down through fillBases to fillAffixes, so the lists offer what the choices above them allow. The
 * search runs on a worker thread that shares only a control block with the dialog, for progress
 * and cancelling, and its result is queued back to finish. The menu command at the end runs the
 * dialog and loads the accepted record into the editor.
 */
#include "ui/NewGameItemDialog.h"

#include "app/FileCommands.h"
#include "app/GeneratedItem.h"
#include "generate/WishChoices.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>
#include <QVBoxLayout>

namespace vandrel::ui {

namespace {

using generate::Source;

struct SourceEntry {
    Source source;
    const char* caption;
};
// The list box is filled in this order and source() indexes the table by the box's row, so
// captions and sources stay paired when entries are moved or added.
constexpr SourceEntry Sources[] = {
    {Source::Dungeon, "A monster's drop"},
    {Source::UniqueMonster, "A unique monster's drop"},
    {Source::Smith, "Griswold's items"},
    {Source::Premium, "Griswold's premium items"},
    {Source::Wirt, "Wirt"},
    {Source::Adria, "Adria"},
    {Source::Pepin, "Pepin"},
};

const QString Any = QStringLiteral("(any)");

// For lists headed by "(any)": row 0, or no row at all, gives an empty string, meaning no
// particular wish. Row 2 gives that row's text.
std::string chosen(const QComboBox* box)
{
    return box->currentIndex() > 0 ? box->currentText().toStdString() : std::string();
}

// Refills a list with "(any)" and the names, keeping the choice when it is
// still among them.
void refill(QComboBox* box, const std::vector<std::string>& names, bool withAny)
{
    // Read before clear(), which would lose it.
    const QString was = box->currentText();
    box->clear();
    if (withAny)
        box->addItem(Any);
    for (const std::string& name : names)
        box->addItem(QString::fromStdString(name));
    const int at = box->findText(was);
    // A choice that is gone falls back to the first row; in an empty list the index stays at -1.
    box->setCurrentIndex(at >= 0 ? at : 0);
    // A list is enabled only if it offers something besides "(any)": one row is enough without
    // that entry, two are needed with it.
    box->setEnabled(box->count() > (withAny ? 1 : 0));
}

} // namespace

NewGameItemDialog::NewGameItemDialog(QWidget* parent, SettingsStore* settings)
    : QDialog(parent), m_game(new QComboBox(this)), m_rules(new QComboBox(this)),
      m_shareware(new QCheckBox(tr("S&hareware"), this)), m_multiplayer(new QCheckBox(tr("&Multiplayer"), this)), m_source(new QComboBox(this)),
      m_level(new QSpinBox(this)), m_base(new QComboBox(this)), m_prefix(new QComboBox(this)),
      m_suffix(new QComboBox(this)), m_unique(new QComboBox(this)), m_best(new QCheckBox(tr("&Best values"), this)),
      m_seconds(new QDoubleSpinBox(this)), m_progress(new QProgressBar(this)), m_status(new QLabel(this)),
      m_progressTimer(new QTimer(this)), m_settings(settings)
{
    setObjectName(QStringLiteral("NewGameItemDialog"));
    setWindowTitle(tr("New Item by the Game's Rules"));
    m_game->setObjectName(QStringLiteral("Game"));
    m_game->addItems({QStringLiteral("Diablo"), QStringLiteral("Hellfire")});
    m_rules->setObjectName(QStringLiteral("Rules"));
    m_rules->addItems({tr("The port's"), tr("The original game's")});
    m_shareware->setObjectName(QStringLiteral("Shareware"));
    m_shareware->setToolTip(tr("Diablo's shareware version: its items, books and staffs"));
    m_multiplayer->setObjectName(QStringLiteral("Multiplayer"));
    m_multiplayer->setToolTip(tr("The rules of a multiplayer game"));
    // Restored before the signals are connected, so setting these controls does not run
    // rulesChanged and write the settings back.
    const app::RulesChoice remembered = app::rememberedRulesChoice(m_settings);
    m_rules->setCurrentIndex(remembered.engine == generate::Engine::Original ? 1 : 0);
    m_shareware->setChecked(remembered.shareware);
    m_multiplayer->setChecked(remembered.multiplayer);
    m_source->setObjectName(QStringLiteral("Source"));
    for (const SourceEntry& s : Sources)
        m_source->addItem(tr(s.caption));
    m_level->setObjectName(QStringLiteral("Level"));
    m_level->setRange(1, 99);
    m_level->setValue(30);
    m_level->setToolTip(tr("The monster's level for a drop, the hero's for an item in town"));
    m_base->setObjectName(QStringLiteral("Base"));
    m_prefix->setObjectName(QStringLiteral("Prefix"));
    m_suffix->setObjectName(QStringLiteral("Suffix"));
    m_unique->setObjectName(QStringLiteral("Unique"));
    m_best->setObjectName(QStringLiteral("Best"));
    m_seconds->setObjectName(QStringLiteral("Seconds"));
    m_seconds->setRange(1, 3600);
    m_seconds->setValue(10);
    m_seconds->setSuffix(tr(" s"));
    // Matches the unticked "Best values" box; the toggled connection below acts only on a later
    // change.
    m_seconds->setEnabled(false);
    m_progress->setObjectName(QStringLiteral("Progress"));
    // Counted in thousandths, the scale showProgress uses.
    m_progress->setRange(0, 1000);
    m_progress->setValue(0);
    m_status->setObjectName(QStringLiteral("Status"));
    m_status->setWordWrap(true);

    auto* form = new QFormLayout;
    form->addRow(tr("&Game:"), m_game);
    auto* rulesRow = new QHBoxLayout;
    rulesRow->addWidget(m_rules);
    rulesRow->addWidget(m_shareware);
    rulesRow->addWidget(m_multiplayer);
    // A row of several widgets gets a label of its own: the form's would
    // show the ampersand, having no widget to give the focus to.
    auto* rulesLabel = new QLabel(tr("&Rules:"), this);
    rulesLabel->setBuddy(m_rules);
    form->addRow(rulesLabel, rulesRow);
    form->addRow(tr("&Comes from:"), m_source);
    form->addRow(tr("&Level:"), m_level);
    form->addRow(tr("Base &item:"), m_base);
    form->addRow(tr("&Prefix:"), m_prefix);
    form->addRow(tr("&Suffix:"), m_suffix);
    form->addRow(tr("&Unique:"), m_unique);
    auto* best = new QHBoxLayout;
    best->addWidget(m_best);
    best->addWidget(new QLabel(tr("within"), this));
    best->addWidget(m_seconds);
    best->addStretch();
    form->addRow(QString(), best);

    auto* buttons = new QDialogButtonBox(this);
    m_searchButton = buttons->addButton(tr("Se&arch"), QDialogButtonBox::AcceptRole);
    m_searchButton->setObjectName(QStringLiteral("Search"));
    buttons->addButton(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("Cancel"));
    // Accepting starts the search instead of closing the dialog; finish calls accept() once there
    // is a record.
    connect(buttons, &QDialogButtonBox::accepted, this, &NewGameItemDialog::search);
    connect(buttons, &QDialogButtonBox::rejected, this, &NewGameItemDialog::reject);

    auto* column = new QVBoxLayout(this);
    column->addLayout(form);
    column->addWidget(m_progress);
    column->addWidget(m_status);
    column->addWidget(buttons);

    for (QComboBox* box : {m_game, m_source})
        connect(box, &QComboBox::currentIndexChanged, this, &NewGameItemDialog::fillBases);
    connect(m_rules, &QComboBox::currentIndexChanged, this, &NewGameItemDialog::rulesChanged);
    for (QCheckBox* box : {m_shareware, m_multiplayer})
        connect(box, &QCheckBox::toggled, this, &NewGameItemDialog::rulesChanged);
    connect(m_level, &QSpinBox::valueChanged, this, &NewGameItemDialog::fillBases);
    for (QComboBox* box : {m_base, m_prefix, m_suffix, m_unique})
        connect(box, &QComboBox::currentIndexChanged, this, &NewGameItemDialog::fillAffixes);
    connect(m_best, &QCheckBox::toggled, m_seconds, &QWidget::setEnabled);
    m_progressTimer->setInterval(100);
    connect(m_progressTimer, &QTimer::timeout, this, &NewGameItemDialog::showProgress);
    // The values set above came before the connections, so the lists need this first fill.
    fillBases();
}

NewGameItemDialog::~NewGameItemDialog()
{
    // The worker uses m_control and posts to this dialog, so it has to end before the members go.
    // Destroying a thread that is still joinable would also terminate the program. The join waits
    // until the search notices the flag.
    if (m_worker.joinable()) {
        m_control->cancel = true;
        m_worker.join();
    }
}

Game NewGameItemDialog::game() const
{
    return m_game->currentIndex() == 1 ? Game::Hellfire : Game::Diablo;
}

app::RulesChoice NewGameItemDialog::rulesChoice() const
{
    return {m_rules->currentIndex() == 1 ? generate::Engine::Original : generate::Engine::Port,
            m_shareware->isChecked(), m_multiplayer->isChecked()};
}

generate::Rules NewGameItemDialog::rules() const
{
    return app::rulesFor(game(), rulesChoice());
}

void NewGameItemDialog::rulesChanged()
{
    // Every change is remembered at once, even if the dialog is cancelled later.
    app::rememberRulesChoice(m_settings, rulesChoice());
    fillBases();
}

generate::Source NewGameItemDialog::source() const
{
    // The clamp turns the -1 of a list without a selection into the first entry.
    return Sources[std::clamp(m_source->currentIndex(), 0, int(std::size(Sources)) - 1)].source;
}

void NewGameItemDialog::fillBases()
{
    // Refilling a list emits currentIndexChanged, which leads back into these methods. The flag
    // makes such nested calls return at once, so each change causes one pass.
    if (m_filling)
        return;
    m_filling = true;
    const generate::WishChoices choices{rules(), source(), m_level->value()};
    refill(m_base, choices.bases(), false);
    // Cleared before the call below, which would otherwise return without doing anything.
    m_filling = false;
    fillAffixes();
}

void NewGameItemDialog::fillAffixes()
{
    if (m_filling)
        return;
    m_filling = true;
    const generate::WishChoices choices{rules(), source(), m_level->value()};
    const std::string base = m_base->currentText().toStdString();
    if (base.empty()) {
        for (QComboBox* box : {m_prefix, m_suffix, m_unique})
            refill(box, {}, true);
    } else {
        // A unique keeps no prefix or suffix: choosing one empties the others.
        refill(m_unique, choices.uniques(base), true);
        // Read after the unique list is refilled, since a unique the new base does not offer has
        // just dropped back to "(any)".
        const bool unique = m_unique->currentIndex() > 0;
        // Each affix list is asked for with the other's choice. The prefixes go first, so the
        // suffixes are matched against the prefix that survived the refill, not against one just
        // dropped.
        refill(m_prefix, unique ? std::vector<std::string>{} : choices.prefixes(base, chosen(m_suffix)), true);
        refill(m_suffix, unique ? std::vector<std::string>{} : choices.suffixes(base, chosen(m_prefix)), true);
    }
    m_searchButton->setEnabled(!base.empty() && !searching());
    // This also wipes any earlier message, so a caller with something to report must set its text
    // afterwards.
    m_status->setText(base.empty() ? tr("Nothing comes from there at this level.") : QString());
    m_filling = false;
}

// Locks the inputs while a search runs, so they still describe the wish when the result arrives.
// Unlocking enables everything first and then lets the finer rules disable what does not apply.
void NewGameItemDialog::setSearching(bool on)
{
    for (QWidget* w : std::initializer_list<QWidget*>{m_game, m_rules, m_shareware, m_multiplayer, m_source, m_level, m_base, m_prefix, m_suffix,
                                                      m_unique, m_best, m_seconds, m_searchButton})
        w->setEnabled(!on);
    if (!on) {
        m_seconds->setEnabled(m_best->isChecked());
        fillAffixes(); // the lists' own enabled states
    }
}

void NewGameItemDialog::search()
{
    if (searching())
        return;
    // Gives either a finished wish or a text saying why the names do not make one. In the latter
    // case nothing has been started and the dialog stays as it was.
    const auto wished = generate::wishFromNames(rules(), source(), m_level->value(), m_base->currentText().toStdString(),
                                                chosen(m_prefix), chosen(m_suffix), chosen(m_unique), m_best->isChecked());
    if (const std::string* why = std::get_if<std::string>(&wished)) {
        m_status->setText(QString::fromStdString(*why));
        return;
    }
    generate::SearchLimits limits;
    limits.firstSeed = generate::randomFirstSeed();
    // Zero when best values are not asked for; showProgress and finish then leave time out of
    // account.
    m_limit = m_best->isChecked() ? m_seconds->value() : 0;
    limits.seconds = m_limit;
    // A fresh block for each search, so an earlier cancel does not carry over. The worker holds a
    // bare pointer to it, so it must not be replaced before that worker is joined.
    m_control = std::make_unique<generate::SearchControl>();
    m_started = std::chrono::steady_clock::now();
    m_progress->setValue(0);
    m_status->setText(tr("Searching the seeds..."));
    setSearching(true);
    m_progressTimer->start();
    // The wish and limits are copied into the thread, which touches no widgets and uses the dialog
    // only as the target of the queued call.
    m_worker = std::thread([this, wish = std::get<generate::Wish>(wished), limits, control = m_control.get()] {
        const std::optional<generate::Found> found = generate::searchSeeds(wish, limits, control);
        // Back on the dialog's thread; dropped if the dialog has gone.
        QMetaObject::invokeMethod(this, [this, found] { finish(found); }, Qt::QueuedConnection);
    });
}

void NewGameItemDialog::showProgress()
{
    if (!m_control)
        return;
    // The bar follows whichever is further on, seeds or time: with half the seeds tried but 8 of
    // 10 seconds gone, it shows 800 of 1000.
    double done = double(m_control->seedsDone.load()) / double(generate::SeedCount);
    if (m_limit > 0)
        done = std::max(done, std::chrono::duration<double>(std::chrono::steady_clock::now() - m_started).count() / m_limit);
    m_progress->setValue(int(std::clamp(done, 0.0, 1.0) * 1000));
}

void NewGameItemDialog::finish(const std::optional<generate::Found>& found)
{
    // The worker has posted its result and is about to end, so this wait is short. Without it the
    // next search would assign to a joinable thread, which terminates the program.
    if (m_worker.joinable())
        m_worker.join();
    m_progressTimer->stop();
    // A cancel that comes after the worker found an item but before this runs still counts, and
    // the item is dropped.
    const bool cancelled = m_control->cancel.load();
    // Comes before the messages below because it runs fillAffixes, which clears the status text.
    setSearching(false);
    if (cancelled) {
        m_progress->setValue(0);
        m_status->setText(tr("Cancelled."));
        return;
    }
    if (!found) {
        m_progress->setValue(0);
        const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - m_started).count();
        // The elapsed time tells a search that ran out of time from one that ran out of seeds:
        // with a limit of 10, ending after 3 seconds means no seed makes the item.
        m_status->setText(m_limit > 0 && elapsed >= m_limit
                              ? tr("No seed made this item within %1 seconds.").arg(m_limit)
                              : tr("No seed makes this item."));
        return;
    }
    m_progress->setValue(m_progress->maximum());
    // The game list was locked during the search, so game() is still the one the wish was made
    // for.
    const std::vector<std::uint8_t> record = generate::encodeRecord(found->made.item, game());
    m_record = QByteArray(reinterpret_cast<const char*>(record.data()), qsizetype(record.size()));
    accept();
}

// During a search the first Cancel only raises the flag, and finish reports it later; a second
// one, with no search running, closes the dialog.
void NewGameItemDialog::reject()
{
    // Cancel stops a search; the dialog stays to show why it ended.
    if (searching()) {
        m_control->cancel = true;
        return;
    }
    QDialog::reject();
}

// Adds the command to the window's "File" menu, found by object name, so the menus must be built
// before this call; without that menu nothing is added. The editor is captured by reference and
// must exist whenever the action can be triggered.
void addNewGameItemCommand(QMainWindow* window, Editor& ed)
{
    QMenu* file = window->menuBar()->findChild<QMenu*>(QStringLiteral("File"));
    if (!file)
        return;
    auto* action = new QAction(QObject::tr("New Item by the &Game's Rules..."), file);
    action->setObjectName(QStringLiteral("NewGameItem"));
    // The action goes in front of the first separator; if there is none, the null pointer makes
    // insertAction append it.
    QAction* before = nullptr;
    for (QAction* a : file->actions())
        if (a->isSeparator()) {
            before = a;
            break;
        }
    file->insertAction(before, action);
    QObject::connect(action, &QAction::triggered, window, [window, &ed] {
        // Asked before the dialog opens, so a refusal costs the user no search and leaves the
        // current item alone.
        if (!app::Ask_SaveChanges(ed))
            return;
        NewGameItemDialog dialog(window, ed.settings);
        if (dialog.exec() == QDialog::Accepted)
            app::Load_GeneratedItem(ed, dialog.record(), dialog.game());
    });
}

} // namespace vandrel::ui
