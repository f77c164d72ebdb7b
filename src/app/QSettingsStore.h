#pragma once

#include "form/Platform.h"

#include <QSettings>

namespace vandrel::app {

// The user's own settings: application "Vandrel", section "Settings" (or
// another section of the same file), in the platform's native store
// (~/.config/Vandrel/Vandrel.conf on Linux).
class QSettingsStore final : public SettingsStore {
public:
    explicit QSettingsStore(const QString& section = QStringLiteral("Settings"));

    std::optional<QString> value(const QString& key) const override;
    void setValue(const QString& key, const QString& value) override;

private:
    QString keyOf(const QString& key) const { return m_section + QLatin1Char('/') + key; }

    mutable QSettings m_settings;
    QString m_section;
};

} // namespace vandrel::app
