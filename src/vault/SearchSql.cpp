#include "vault/SearchSql.h"

#include <QSet>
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

const WordTerm* plainWord(const SearchNode& node)
{
    return node.kind == SearchNode::Kind::Term && !node.excluded ? std::get_if<WordTerm>(&node.term.what) : nullptr;
}

const WordTerm* excludedWord(const SearchNode& node)
{
    return node.kind == SearchNode::Kind::Term && node.excluded ? std::get_if<WordTerm>(&node.term.what) : nullptr;
}

QString fullText(const WordTerm& word)
{
    return word.phrase ? fullTextPhrase(word.text) : fullTextPrefix(word.text);
}

class Builder {
public:
    explicit Builder(const ItemSource& source) : m_source(source) {}

    QString node(const SearchNode& n)
    {
        QString condition = n.kind == SearchNode::Kind::Term ? term(n.term) : group(n);
        // An item without the value (an item file has no hero) is never
        // one that has it, so excluding keeps it.
        return n.excluded ? QStringLiteral("NOT coalesce(%1, 0)").arg(condition) : condition;
    }

    std::vector<sql::Value> values() { return std::move(m_values); }
    QString with() const
    {
        QStringList parts(m_with.begin(), m_with.end());
        parts.sort();
        return parts.isEmpty() ? QString() : QStringLiteral("WITH %1 ").arg(parts.join(QStringLiteral(", ")));
    }

private:
    // The words of a group go to the full-text index in one query: in an
    // "and" group first, so that the other conditions only look at the few
    // items it finds.
    QString group(const SearchNode& n)
    {
        const bool any = n.kind == SearchNode::Kind::Any;
        QStringList words, excluded, parts;
        for (const SearchNode& child : n.children) {
            if (const WordTerm* w = plainWord(child))
                words << fullText(*w);
            else if (const WordTerm* w = excludedWord(child); w && !any)
                excluded << fullText(*w);
        }
        if (!words.isEmpty())
            parts << textMatch(false, words.join(any ? QStringLiteral(" OR ") : QStringLiteral(" ")));
        if (!excluded.isEmpty())
            parts << textMatch(true, excluded.join(QStringLiteral(" OR ")));
        for (const SearchNode& child : n.children)
            if (!plainWord(child) && (any || !excludedWord(child)))
                parts << node(child);
        if (parts.isEmpty())
            return QStringLiteral("1");
        if (parts.size() == 1)
            return parts.front();
        return u'(' + parts.join(any ? QStringLiteral(" OR ") : QStringLiteral(" AND ")) + u')';
    }

    QString textMatch(bool excluded, const QString& match)
    {
        m_values.emplace_back(match);
        return QStringLiteral("t.id %1 (SELECT rowid FROM \"%2\" WHERE \"%2\" MATCH ?)")
            .arg(excluded ? QStringLiteral("NOT IN") : QStringLiteral("IN"), QLatin1String(m_source.textTable));
    }

    QString term(const SearchTerm& term)
    {
        if (const auto* word = std::get_if<WordTerm>(&term.what))
            return textMatch(false, fullText(*word));
        if (const auto* text = std::get_if<TextTerm>(&term.what)) {
            if (text->key->name == "game") {
                m_values.emplace_back(qint64(text->text.compare(QLatin1String("hellfire"), Qt::CaseInsensitive) == 0));
                return column(*text->key) + QStringLiteral(" = ?");
            }
            m_values.emplace_back(likePattern(text->text));
            return column(*text->key) + QStringLiteral(" LIKE ? ESCAPE '\\'");
        }
        if (const auto* number = std::get_if<NumberTerm>(&term.what)) {
            m_values.emplace_back(number->number);
            return QStringLiteral("%1 %2 ?").arg(column(*number->key), QLatin1String(sqlOperator(number->comparison)));
        }
        return flagCondition(std::get<FlagTerm>(term.what).key->name);
    }

    QString flagCondition(std::string_view flag)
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
        // The twins are grouped once for the statement, however often
        // the search names them.
        if (flag == "dupe") {
            m_with.insert(QStringLiteral("twins_same (h, s, b) AS MATERIALIZED (SELECT hellfire, %1 FROM (%2) GROUP BY 1, 2, 3 HAVING count(*) > 1)")
                              .arg(sameItemKey(QStringLiteral("record")), QLatin1String(m_source.everyItem)));
            return QStringLiteral("(t.hellfire, %1) IN (SELECT h, s, b FROM twins_same)").arg(sameItemKey(QStringLiteral("t.record")));
        }
        if (flag == "copy") {
            m_with.insert(QStringLiteral("twins_copy (h, r) AS MATERIALIZED (SELECT hellfire, record FROM (%1) GROUP BY 1, 2 HAVING count(*) > 1)")
                              .arg(QLatin1String(m_source.everyItem)));
            return QStringLiteral("(t.hellfire, t.record) IN (SELECT h, r FROM twins_copy)");
        }
        return QStringLiteral("t.genuine = 0"); // edited
    }

    const ItemSource& m_source;
    std::vector<sql::Value> m_values;
    QSet<QString> m_with;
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

QString fullTextPrefix(const QString& word)
{
    return fullTextPhrase(word) + u'*';
}

QString sameItemKey(const QString& recordColumn)
{
    return QStringLiteral("substr(%1, 1, 6), substr(%1, 361, 4)").arg(recordColumn);
}

SqlCondition searchCondition(const SearchQuery& query, const ItemSource& source)
{
    Builder builder(source);
    QString where = builder.node(query.root);
    return {where, builder.values(), builder.with()};
}

} // namespace vandrel::vault
