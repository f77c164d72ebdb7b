#pragma once

#include "form/Platform.h"

#include <QSettings>

namespace vandrel::app {

// The user's own settings: application "Vandrel", section "Settings", in the
// platform's native store (~/.config/Vandrel/Vandrel.conf on Linux).
class QSettingsStore final : public SettingsStore {
public:
    QSettingsStore();

    std::optional<QString> value(const QString& key) const override;
    void setValue(const QString& key, const QString& value) override;

private:
    mutable QSettings m_settings;
};

} // namespace vandrel::app
