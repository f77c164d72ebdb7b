#include "app/QSettingsStore.h"

namespace vandrel::app {

QSettingsStore::QSettingsStore(const QString& section)
    : m_settings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Vandrel"), QStringLiteral("Vandrel")), m_section(section)
{
}

std::optional<QString> QSettingsStore::value(const QString& key) const
{
    const QVariant v = m_settings.value(keyOf(key));
    // A value edited by hand into something that is not one text (a list,
    // say) is treated as absent.
    if (!v.isValid() || v.typeId() != QMetaType::QString)
        return std::nullopt;
    return v.toString();
}

void QSettingsStore::setValue(const QString& key, const QString& value)
{
    m_settings.setValue(keyOf(key), value);
    m_settings.sync();
}

} // namespace vandrel::app
