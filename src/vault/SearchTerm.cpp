#include "vault/SearchTerm.h"

#include <array>
#include <utility>

namespace vandrel::vault {

namespace {

constexpr std::array<std::pair<const char*, Comparison>, 6> Operators{{
    {"!=", Comparison::NotEqual},
    {"<=", Comparison::LessOrEqual},
    {">=", Comparison::GreaterOrEqual},
    {"=", Comparison::Equal},
    {"<", Comparison::Less},
    {">", Comparison::Greater},
}};

// Operators of other languages, and what this one writes for them.
constexpr std::pair<const char*, const char*> OtherOperators[] = {
    {"=>", ">="}, {"=<", "<="}, {"==", "="}, {"<>", "!="}, {"=!", "!="},
};

bool isOperatorChar(QChar c)
{
    return c == u'=' || c == u'!' || c == u'<' || c == u'>';
}

bool hasLetterOrDigit(const QString& text)
{
    for (const QChar c : text)
        if (c.isLetterOrNumber())
            return true;
    return false;
}

QString keyName(const SearchKey& key)
{
    return QString::fromLatin1(key.name.data(), qsizetype(key.name.size()));
}

// Digits only, after an optional sign: no spaces, no second operator, no
// hexadecimal.
bool isWholeNumber(QStringView digits)
{
    const QStringView unsigned_ = digits.startsWith(u'-') || digits.startsWith(u'+') ? digits.mid(1) : digits;
    bool digitsOnly = !unsigned_.isEmpty();
    for (const QChar c : unsigned_)
        digitsOnly = digitsOnly && c >= u'0' && c <= u'9';
    return digitsOnly;
}

class TermReader {
public:
    explicit TermReader(const QString& token) : m_token(token) {}

    std::variant<SearchTerm, QString> read() const
    {
        if (m_token.startsWith(u'"'))
            return phrase();
        qsizetype at = 0;
        while (at < m_token.size() && m_token[at] != u':' && !isOperatorChar(m_token[at]) && m_token[at] != u'"')
            ++at;
        if (at < m_token.size() && m_token[at] == u'"')
            return QStringLiteral("a quote inside %1: put the whole phrase in quotes").arg(m_token);
        if (at == m_token.size())
            return flagOrWord();
        const QString name = m_token.left(at);
        if (name.isEmpty())
            return QStringLiteral("%1 names no key before %2; %3").arg(m_token, m_token.at(at), searchKeysLine());
        if (m_token[at] == u':')
            return text(name, m_token.mid(at + 1));
        return number(name, at);
    }

private:
    std::variant<SearchTerm, QString> phrase() const
    {
        const auto inside = quoted(m_token);
        if (const QString* why = std::get_if<QString>(&inside))
            return *why;
        if (!hasLetterOrDigit(std::get<QStringView>(inside).toString()))
            return QStringLiteral("the phrase %1 has no letters or digits to search for").arg(m_token);
        return SearchTerm{WordTerm{std::get<QStringView>(inside).toString(), true}};
    }

    std::variant<SearchTerm, QString> flagOrWord() const
    {
        if (const SearchKey* flag = searchKey(m_token, KeyKind::Flag))
            return SearchTerm{FlagTerm{flag}};
        if (!hasLetterOrDigit(m_token))
            return QStringLiteral("%1 has no letters or digits to search for").arg(m_token);
        return SearchTerm{WordTerm{m_token, false}};
    }

    QString wrongKind(const QString& name, KeyKind wanted) const
    {
        if (searchKey(name, KeyKind::Number))
            return QStringLiteral("%1 is compared with a number, as in %2>=10, not as %3").arg(name.toLower(), name.toLower(), m_token);
        if (searchKey(name, KeyKind::Text))
            return QStringLiteral("%1 takes a text, as in %2:word, not %3").arg(name.toLower(), name.toLower(), m_token);
        if (searchKey(name, KeyKind::Flag))
            return QStringLiteral("%1 is a flag and takes nothing after it, not %2").arg(name.toLower(), m_token);
        if (const SearchKey* likely = likelyKey(name, wanted)) {
            QString meant = m_token;
            meant.replace(0, name.size(), keyName(*likely));
            return QStringLiteral("unknown key %1 in %2; did you mean %3?").arg(name, m_token, meant);
        }
        return QStringLiteral("unknown key %1 in %2; %3").arg(name, m_token, searchKeysLine());
    }

    std::variant<SearchTerm, QString> text(const QString& name, QString value) const
    {
        const SearchKey* key = searchKey(name, KeyKind::Text);
        if (!key)
            return wrongKind(name, KeyKind::Text);
        if (value.startsWith(u'"')) {
            const auto inside = quoted(value);
            if (const QString* why = std::get_if<QString>(&inside))
                return *why;
            value = std::get<QStringView>(inside).toString();
        } else if (value.contains(u'"')) {
            return QStringLiteral("a quote inside %1: put the whole text in quotes").arg(m_token);
        }
        if (value.isEmpty())
            return QStringLiteral("%1 needs a text after the colon").arg(m_token);
        if (key->name == "game" && value.compare(QLatin1String("diablo"), Qt::CaseInsensitive) != 0
            && value.compare(QLatin1String("hellfire"), Qt::CaseInsensitive) != 0)
            return QStringLiteral("%1: the game is diablo or hellfire").arg(m_token);
        return SearchTerm{TextTerm{key, value}};
    }

    std::variant<SearchTerm, QString> number(const QString& name, qsizetype at) const
    {
        const SearchKey* key = searchKey(name, KeyKind::Number);
        if (!key)
            return wrongKind(name, KeyKind::Number);
        const QStringView rest = QStringView(m_token).mid(at);
        for (const auto& [text, comparison] : Operators) {
            if (!rest.startsWith(QLatin1String(text)))
                continue;
            const QStringView digits = rest.mid(qsizetype(qstrlen(text)));
            if (!isWholeNumber(digits))
                return QStringLiteral("malformed condition %1: %2 needs a whole number after %3%4")
                    .arg(m_token, keyName(*key), QLatin1String(text), otherOperator(*key, rest));
            bool ok = false;
            const qint64 n = digits.toLongLong(&ok);
            if (!ok || n < -2147483648LL || n > 2147483647LL)
                return QStringLiteral("malformed condition %1: the number is out of range").arg(m_token);
            return SearchTerm{NumberTerm{key, comparison, n}};
        }
        return QStringLiteral("malformed condition %1: the comparison is one of = != < <= > >=%2").arg(m_token, otherOperator(*key, rest));
    }

    // "; did you mean maxdam>=6?" for maxdam=>6, which other languages write.
    static QString otherOperator(const SearchKey& key, QStringView rest)
    {
        for (const auto& [other, ours] : OtherOperators)
            if (rest.startsWith(QLatin1String(other)) && isWholeNumber(rest.mid(2)))
                return QStringLiteral("; did you mean %1%2%3?").arg(keyName(key), QLatin1String(ours), rest.mid(2));
        return {};
    }

    // What a text that starts with a quote holds up to its closing quote,
    // which ends the term.
    std::variant<QStringView, QString> quoted(QStringView text) const
    {
        const qsizetype close = text.indexOf(u'"', 1);
        if (close < 0)
            return QStringLiteral("the quote in %1 is not closed").arg(m_token);
        if (close != text.size() - 1)
            return QStringLiteral("text right after a closing quote in %1").arg(m_token);
        return text.mid(1, close - 1);
    }

    const QString& m_token;
};

} // namespace

std::variant<SearchTerm, QString> readSearchTerm(const QString& token)
{
    return TermReader(token).read();
}

bool startsWithComparison(const QString& token)
{
    return !token.isEmpty() && isOperatorChar(token.front());
}

bool endsWithComparison(const QString& token)
{
    if (token.isEmpty() || !isOperatorChar(token.back()) || token.contains(u'"') || token.contains(u':'))
        return false;
    qsizetype at = 0;
    while (at < token.size() && !isOperatorChar(token[at]))
        ++at;
    return at > 0 && searchKey(QStringView(token).left(at), KeyKind::Number);
}

} // namespace vandrel::vault
