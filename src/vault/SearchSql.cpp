/*
 * Turns a parsed search into an SQL condition and the values for its question marks. The terms go
 * one by one into a Builder, which gathers the words as full-text phrases and turns the other
 * terms into conditions of their own. At the end it joins the parts with AND, keeping the values
 * in the order of their question marks.
 */
#include "vault/SearchSql.h"

#include <QStringList>

namespace vandrel::vault {

namespace {

QString column(const SearchKey& key)
{
    return QStringLiteral("t.\"%1\"").arg(QLatin1String(key.column.data(), qsizetype(key.column.size())));
}

const char* sqlOperator(Comparison c)
{
    switch (c) {
    case Comparison::Equal: return "=";
    case Comparison::NotEqual: return "<>";
    case Comparison::Less: return "<";
    case Comparison::LessOrEqual: return "<=";
    case Comparison::Greater: return ">";
    case Comparison::GreaterOrEqual: return ">=";
    }
    return "=";
}

// LIKE's own wildcards in the user's text stand for themselves.
QString likePattern(const QString& text)
{
    // The pattern finds the text anywhere in the column: 5%_a becomes %5\%\_a%. The backslash has
    // to be the character named by ESCAPE in Builder::add.
    QString escaped;
    for (const QChar c : text) {
        if (c == u'%' || c == u'_' || c == u'\\')
            escaped += u'\\';
        escaped += c;
    }
    return u'%' + escaped + u'%';
}

// While terms are added, m_values holds just the values of m_conditions; finish puts those of the
// words in front.
class Builder {
public:
    explicit Builder(const ItemSource& source) : m_source(source) {}

    void add(const SearchTerm& term)
    {
        if (const auto* word = std::get_if<WordTerm>(&term.what)) {
            (term.excluded ? m_excludedWords : m_words) << fullTextPhrase(word->text);
            return;
        }
        QString condition;
        if (const auto* text = std::get_if<TextTerm>(&term.what)) {
            // This key is compared as a number, not as text: game:HellFire binds 1 and any other
            // text binds 0.
            if (text->key->name == "game") {
                condition = column(*text->key) + QStringLiteral(" = ?");
                m_values.emplace_back(qint64(text->text.compare(QLatin1String("hellfire"), Qt::CaseInsensitive) == 0));
            } else {
                condition = column(*text->key) + QStringLiteral(" LIKE ? ESCAPE '\\'");
                m_values.emplace_back(likePattern(text->text));
            }
        } else if (const auto* number = std::get_if<NumberTerm>(&term.what)) {
            condition = QStringLiteral("%1 %2 ?").arg(column(*number->key), QLatin1String(sqlOperator(number->comparison)));
            m_values.emplace_back(number->number);
        } else {
            condition = flagCondition(std::get<FlagTerm>(term.what).key->name);
        }
        // An item without the value (an item file has no hero) is never
        // one that has it, so excluding keeps it.
        m_conditions << (term.excluded ? QStringLiteral("NOT coalesce(%1, 0)").arg(condition) : condition);
    }

    SqlCondition finish()
    {
        // The words go first: the full-text index finds their few items, and
        // the other conditions only look at those.
        QStringList all;
        std::vector<sql::Value> values;
        const QString text = QStringLiteral("SELECT rowid FROM \"%1\" WHERE \"%1\" MATCH ?").arg(QLatin1String(m_source.textTable));
        if (!m_words.isEmpty()) {
            all << QStringLiteral("t.id IN (%1)").arg(text);
            // Phrases side by side must all match.
            values.emplace_back(m_words.join(QLatin1Char(' ')));
        }
        if (!m_excludedWords.isEmpty()) {
            all << QStringLiteral("t.id NOT IN (%1)").arg(text);
            // One match is enough to exclude an item, hence OR: -a -b drops items with either
            // word.
            values.emplace_back(m_excludedWords.join(QStringLiteral(" OR ")));
        }
        all += m_conditions;
        // Same order as the question marks: gold -cursed file:x binds "gold", then "cursed", then
        // %x%.
        values.insert(values.end(), m_values.begin(), m_values.end());
        return {all.isEmpty() ? QStringLiteral("1") : all.join(QStringLiteral(" AND ")), values};
    }

private:
    // An item whose genuine column is NULL is found by neither genuine nor edited, as both
    // comparisons give NULL; excluding either flag keeps it.
    static QString flagCondition(std::string_view flag)
    {
        if (flag == "normal")
            return QStringLiteral("t.quality = 0");
        if (flag == "magic")
            return QStringLiteral("t.quality = 1");
        if (flag == "unique")
            return QStringLiteral("t.quality = 2");
        if (flag == "identified")
            return QStringLiteral("t.identified = 1");
        if (flag == "genuine")
            return QStringLiteral("t.genuine = 1");
        return QStringLiteral("t.genuine = 0"); // edited
    }

    const ItemSource& m_source;
    QStringList m_words, m_excludedWords, m_conditions;
    std::vector<sql::Value> m_values;
};

} // namespace

QString fullTextPhrase(const QString& words)
{
    QString quoted = words;
    // A quote inside the text is doubled so that it can't end the string early: a"b becomes
    // "a""b".
    quoted.replace(u'"', QStringLiteral("\"\""));
    return u'"' + quoted + u'"';
}

SqlCondition searchCondition(const SearchQuery& query, const ItemSource& source)
{
    Builder builder(source);
    for (const SearchTerm& term : query.terms)
        builder.add(term);
    return builder.finish();
}

} // namespace vandrel::vault
