/*
 * Writes results to standard output through the byte version of out, which goes by length, so a
 * zero byte does not end it, and usage mistakes to standard error.
 */
#include "cli/Output.h"

#include "cli/ExitStatus.h"
#include "cli/Voice.h"

#include <QJsonDocument>

#include <cstdio>

namespace vandrel::cli {

void out(const QByteArray& bytes)
{
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stdout);
}

void out(const QString& text)
{
    out(text.toUtf8());
}

void outJson(const QJsonObject& object)
{
    out(QJsonDocument(object).toJson(QJsonDocument::Compact) + '\n');
}

int refuseWithUsage(const QString& problem, const char* usage)
{
    complain(problem);
    std::fputs(usage, stderr);
    return ExitUsage;
}

} // namespace vandrel::cli
