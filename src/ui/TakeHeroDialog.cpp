/*
 * Lets the user turn the hero of one save into a new save for another mode, game or version,
 * showing what becomes of the items first. The constructor reads the hero once into m_source, and
 * later plans start from that copy. A change of a choice runs replan(), which rebuilds m_plan and
 * the preview from it; take() then writes from the stored plan, so what is written follows what
 * was last previewed. Without a hero or a plan the button stays disabled.
 */
#include "ui/TakeHeroDialog.h"

#include "app/VaultItem.h"
#include "heroconvert/ConversionPreview.h"
#include "heroconvert/ConvertedSave.h"
#include "heroconvert/TakeHero.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace vandrel::ui {

using heroconvert::GameMode;

TakeHeroDialog::TakeHeroDialog(const QString& savePath, std::function<std::optional<QString>()> runningGame, QWidget* parent)
    : QDialog(parent), m_runningGame(std::move(runningGame))
{
    setObjectName(QStringLiteral("TakeHeroDialog"));
    setWindowTitle(tr("Take This Hero To"));
    auto* column = new QVBoxLayout(this);
    auto* choices = new QFormLayout;
    // The order of the entries matters: chosen() reads index 1 as multiplayer, Hellfire or
    // shareware, and the preselection below uses the same numbers.
    auto combo = [this](const char* name, const QStringList& entries) {
        auto* c = new QComboBox(this);
        c->setObjectName(QLatin1String(name));
        c->addItems(entries);
        return c;
    };
    m_mode = combo("TargetMode", {tr("Single player"), tr("Multiplayer")});
    m_game = combo("TargetGame", {tr("Diablo"), tr("Hellfire")});
    m_version = combo("TargetVersion", {tr("Full game"), tr("Shareware")});
    m_keepInVault = new QCheckBox(tr("Keep what would not stay in the &vault instead"), this);
    m_keepInVault->setObjectName(QStringLiteral("KeepInVault"));
    choices->addRow(tr("&Mode:"), m_mode);
    choices->addRow(tr("&Game:"), m_game);
    choices->addRow(tr("V&ersion:"), m_version);
    choices->addRow(QString(), m_keepInVault);
    column->addLayout(choices);

    m_preview = new QTableWidget(0, 4, this);
    m_preview->setObjectName(QStringLiteral("Preview"));
    m_preview->setHorizontalHeaderLabels({tr("Place"), tr("Item"), tr("Fate"), tr("Why")});
    m_preview->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_preview->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_preview->verticalHeader()->hide();
    m_preview->horizontalHeader()->setStretchLastSection(true);
    m_preview->setMinimumSize(720, 320);
    column->addWidget(m_preview, 1);
    auto label = [this, column](const char* name) {
        auto* l = new QLabel(this);
        l->setObjectName(QLatin1String(name));
        l->setWordWrap(true);
        column->addWidget(l);
        return l;
    };
    m_heroChanges = label("HeroChanges");
    m_counts = label("Counts");
    m_target = label("Target");
    m_status = label("TakeStatus");

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    // Only the button's own click is connected, not the box's accepted signal, so the dialog stays
    // open after writing and can show the result.
    m_take = buttons->addButton(tr("&Take the Hero"), QDialogButtonBox::AcceptRole);
    m_take->setObjectName(QStringLiteral("TakeHero"));
    connect(m_take, &QPushButton::clicked, this, &TakeHeroDialog::take);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    column->addWidget(buttons);

    // The result holds either the hero or a text saying why it could not be read. In the second
    // case m_source stays empty, and the reason stays visible because replan() leaves m_status
    // alone.
    auto read = heroconvert::readSourceHero(savePath);
    if (auto* source = std::get_if<heroconvert::SourceHero>(&read)) {
        m_source = std::move(*source);
        // The other mode first: the conversion players ask for most.
        m_mode->setCurrentIndex(m_source->mode.multiplayer ? 0 : 1);
        m_game->setCurrentIndex(m_source->mode.hellfire ? 1 : 0);
        m_version->setCurrentIndex(m_source->mode.shareware ? 1 : 0);
    } else {
        m_status->setText(tr("%1: %2").arg(QFileInfo(savePath).fileName(), std::get<QString>(read)));
    }
    // Connected only after the preselection, so that setting the three boxes does not plan once
    // for each; the single call below makes the first plan.
    for (QComboBox* c : {m_mode, m_game, m_version})
        connect(c, &QComboBox::currentIndexChanged, this, &TakeHeroDialog::replan);
    connect(m_keepInVault, &QCheckBox::toggled, this, &TakeHeroDialog::replan);
    replan();
}

// The order is game, version, mode, unlike the boxes on screen. A full single-player Hellfire save
// preselects the indexes mode 1, game 1, version 0, which gives {true, false, true}.
GameMode TakeHeroDialog::chosen() const
{
    return {m_game->currentIndex() == 1, m_version->currentIndex() == 1, m_mode->currentIndex() == 1};
}

void TakeHeroDialog::replan()
{
    // Everything from the last plan goes first, so that an early return below cannot leave an old
    // plan or preview beside the new choices.
    m_plan.reset();
    m_preview->setRowCount(0);
    m_heroChanges->clear();
    m_counts->clear();
    m_target->clear();
    m_take->setEnabled(false);
    if (!m_source)
        return;
    auto planned = heroconvert::planConversion(*m_source, chosen());
    // A refused combination is explained in the counts label; the button stays disabled until
    // another choice gives a plan.
    if (const QString* why = std::get_if<QString>(&planned)) {
        m_counts->setText(*why);
        return;
    }
    m_plan = std::get<heroconvert::ConversionPlan>(std::move(planned));
    const heroconvert::Preview preview = heroconvert::previewOf(*m_plan, m_keepInVault->isChecked());
    m_preview->setRowCount(int(preview.rows.size()));
    for (int row = 0; row < int(preview.rows.size()); ++row) {
        const heroconvert::PreviewRow& r = preview.rows[std::size_t(row)];
        const QStringList cells{r.slot, r.name, r.fate, r.why};
        for (int c = 0; c < cells.size(); ++c)
            m_preview->setItem(row, c, new QTableWidgetItem(cells[c]));
    }
    m_preview->resizeColumnsToContents();
    m_heroChanges->setText(preview.heroChanges.join(QLatin1Char('\n')));
    m_counts->setText(preview.countsLine);
    if (const auto target = heroconvert::freeTargetPath(m_source->path, m_plan->to))
        m_target->setText(tr("Writes a new save, %1; %2 stays as it is.")
                              .arg(QFileInfo(*target).fileName(), QFileInfo(m_source->path).fileName()));
    m_take->setEnabled(true);
}

void TakeHeroDialog::take()
{
    if (!m_source || !m_plan)
        return;
    const heroconvert::TakeResult r =
        heroconvert::takeHero(*m_source, *m_plan, {{}, m_keepInVault->isChecked(), app::vaultPathInUse(), m_runningGame});
    // A failure keeps the plan and the preview, so the user can press the button again.
    if (!r.done()) {
        m_status->setText(tr("Nothing written: %1").arg(r.message));
        return;
    }
    QString text = tr("Wrote %1.").arg(r.written);
    if (!r.vaultIds.empty())
        text += QLatin1Char(' ') + tr("The vault keeps %n item(s).", nullptr, int(r.vaultIds.size()));
    // Looks for a free target name again, now that a save has been written.
    replan();
    m_status->setText(text);
}

} // namespace vandrel::ui
