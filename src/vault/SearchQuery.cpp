/*
 * Turns the text of a search into a tree of SearchNode, or into one line that says what is wrong.
 * parseSearch starts a Parser, which splits the text with tokens and then descends through either,
 * all, unary and primary, one method for each level of binding. A kept search is read by a Parser
 * of its own and hangs in the tree as one node. The nested parsers share the term count and the
 * list of names being read, which is how the limit and the check for loops reach across them.
 * Inside the parser a returned string is a mistake and nullopt is success.
 */
#include "vault/SearchQuery.h"

#include "vault/SearchTerm.h"

#include <utility>

namespace vandrel::vault {

namespace {

struct Token {
    // Or stands for both the word and the bar; the token's text keeps which was written, for the
    // messages.
    enum class Kind { Term, Open, Close, Or, Minus, Kept };
    Kind kind = Kind::Term;
    QString text; // as written; a kept search's name without its @
};

bool isNameChar(QChar c)
{
    return c.isLetterOrNumber() || c == u'_' || c == u'-';
}

// Splits the text into terms at spaces outside quotes, and takes out
// the parentheses, bars, minus signs and ORs between them.  A control
// character is a space too: the full-text index reads a NUL as the end of
// its query.
std::variant<std::vector<Token>, QString> tokens(const QString& text)
{
    std::vector<Token> list;
    QString current;
    bool inTerm = false;
    bool quoted = false;
    auto endTerm = [&] {
        if (!inTerm)
            return;
        Token token{Token::Kind::Term, current};
        // The quotes are still part of current here, so "or" in quotes stays a word to look for.
        // The same holds for a quoted @.
        if (current.compare(QLatin1String("or"), Qt::CaseInsensitive) == 0)
            token.kind = Token::Kind::Or;
        else if (current.startsWith(u'@'))
            token = {Token::Kind::Kept, current.mid(1)};
        list.push_back(std::move(token));
        current.clear();
        inTerm = false;
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        QChar c = text[i];
        if (c.category() == QChar::Other_Control)
            c = u' ';
        if (quoted) {
            // Spaces, parentheses and bars lose their meaning inside quotes. The quotes stay in
            // the text, and the term goes on after the closing one, so base:"long sword" is one
            // token.
            current += c;
            quoted = c != u'"';
            continue;
        }
        if (c.isSpace() || c == u'(' || c == u')' || c == u'|') {
            endTerm();
            if (c == u'(')
                list.push_back({Token::Kind::Open, QStringLiteral("(")});
            else if (c == u')')
                list.push_back({Token::Kind::Close, QStringLiteral(")")});
            else if (c == u'|')
                list.push_back({Token::Kind::Or, QStringLiteral("|")});
            continue;
        }
        // A minus excludes only at the start of a term; in "two-handed" it is an ordinary
        // character.
        if (c == u'-' && !inTerm) {
            // The next character is read raw, before control characters are turned into spaces,
            // hence the separate test for them below. The end of the text counts as a space.
            const QChar next = i + 1 < text.size() ? text[i + 1] : QChar(u' ');
            if (next.isSpace() || next.category() == QChar::Other_Control || next == u')' || next == u'|')
                return QStringLiteral("a minus sign with nothing after it");
            if (next == u'-') {
                // The message quotes everything up to the next space, so "--unique ring" is
                // reported as "--unique".
                qsizetype end = i;
                while (end < text.size() && !text[end].isSpace())
                    ++end;
                return QStringLiteral("%1: one minus sign excludes a term").arg(text.mid(i, end - i));
            }
            list.push_back({Token::Kind::Minus, QStringLiteral("-")});
            continue;
        }
        current += c;
        inTerm = true;
        quoted = c == u'"';
    }
    if (quoted)
        return QStringLiteral("the quote in %1 is not closed").arg(current);
    endTerm();
    return list;
}

QString quotedText(const QString& text)
{
    return u'"' + text + u'"';
}

// Reads one search, and each kept search it names as a group of its own.
class Parser {
public:
    // The three references are kept, not copied, so what they refer to has to outlive the parser.
    Parser(const KeptSearches& kept, int& terms, QStringList& using_) : m_kept(kept), m_terms(terms), m_using(using_) {}

    // The depth is 0 for the text the user gave and grows by one for each group or kept search
    // around the current place.
    std::variant<SearchNode, QString> parse(const QString& text, int depth)
    {
        auto split = tokens(text);
        if (const QString* why = std::get_if<QString>(&split))
            return *why;
        m_tokens = std::get<std::vector<Token>>(std::move(split));
        m_at = 0;
        SearchNode root;
        if (const auto why = either(root, depth))
            return *why;
        // either stops at the end of the tokens or at a closing parenthesis, so a token left over
        // here is a parenthesis that no group opened.
        if (m_at < m_tokens.size())
            return QStringLiteral(") with no ( before it, %1").arg(place(m_at));
        return root;
    }

private:
    // Where the token at `index` is: "at the start" or after the one before it.
    QString place(std::size_t index) const
    {
        // An index one past the last token is allowed too, since only the token before it is
        // looked at; the message for a missing parenthesis relies on that.
        if (index == 0)
            return QStringLiteral("at the start");
        const Token& before = m_tokens[index - 1];
        return QStringLiteral("after %1").arg(quotedText(before.kind == Token::Kind::Kept ? u'@' + before.text : before.text));
    }

    bool atEndOfGroup() const
    {
        return m_at >= m_tokens.size() || m_tokens[m_at].kind == Token::Kind::Close || m_tokens[m_at].kind == Token::Kind::Or;
    }

    // a OR b OR ...: the loosest binding.
    std::optional<QString> either(SearchNode& into, int depth)
    {
        SearchNode first;
        if (const auto why = all(first, depth))
            return why;
        if (m_at >= m_tokens.size() || m_tokens[m_at].kind != Token::Kind::Or) {
            into = std::move(first);
            return std::nullopt;
        }
        // The group is made only once an OR is seen, so a search without one gets no needless
        // level. "a b | c" becomes Any of All(a, b) and c.
        into = SearchNode{SearchNode::Kind::Any, {}, {}, false};
        into.children.push_back(std::move(first));
        while (m_at < m_tokens.size() && m_tokens[m_at].kind == Token::Kind::Or) {
            const std::size_t orAt = m_at++;
            if (atEndOfGroup())
                return QStringLiteral("%1 %2 has nothing after it").arg(m_tokens[orAt].text.toUpper(), place(orAt));
            SearchNode next;
            if (const auto why = all(next, depth))
                return why;
            into.children.push_back(std::move(next));
        }
        return std::nullopt;
    }

    // Terms side by side: all of them hold.
    std::optional<QString> all(SearchNode& into, int depth)
    {
        into = SearchNode{};
        while (!atEndOfGroup()) {
            SearchNode node;
            if (const auto why = unary(node, depth))
                return why;
            into.children.push_back(std::move(node));
        }
        // An empty list is a mistake before an OR or inside parentheses. For an empty text it is
        // let through: the childless All that means every item.
        if (into.children.empty()) {
            if (m_at < m_tokens.size() && m_tokens[m_at].kind == Token::Kind::Or)
                return QStringLiteral("%1 %2 has nothing before it").arg(m_tokens[m_at].text.toUpper(), place(m_at));
            if (m_at > 0 && m_tokens[m_at - 1].kind == Token::Kind::Open)
                return QStringLiteral("nothing inside ( ) %1").arg(place(m_at - 1));
        }
        // One term needs no group around it.
        if (into.children.size() == 1 && !into.excluded) {
            // The child is moved out first, because assigning it straight into its own parent
            // would destroy the children while one of them is being read.
            SearchNode only = std::move(into.children.front());
            into = std::move(only);
        }
        return std::nullopt;
    }

    std::optional<QString> unary(SearchNode& into, int depth)
    {
        if (m_tokens[m_at].kind != Token::Kind::Minus)
            return primary(into, depth);
        ++m_at;
        // This catches "-or", where the tokenizer saw a letter after the minus but the word turned
        // out to be an OR.
        if (atEndOfGroup() || m_tokens[m_at].kind == Token::Kind::Minus)
            return QStringLiteral("a minus sign with nothing after it");
        if (const auto why = primary(into, depth))
            return why;
        // Flipped rather than set, because a group of one term has collapsed into that term: in
        // "-(-a)" the inner node arrives excluded, and the two cancel out.
        into.excluded = !into.excluded;
        return std::nullopt;
    }

    std::optional<QString> primary(SearchNode& into, int depth)
    {
        const Token& token = m_tokens[m_at];
        switch (token.kind) {
        case Token::Kind::Open: {
            // Sixteen levels pass and the seventeenth is refused, before the recursion goes any
            // deeper. Groups and kept searches draw on the same depth.
            if (depth >= MaxSearchDepth)
                return QStringLiteral("groups nest deeper than %1, %2").arg(MaxSearchDepth).arg(place(m_at));
            ++m_at;
            if (const auto why = either(into, depth + 1))
                return why;
            if (m_at >= m_tokens.size())
                return QStringLiteral("missing ) %1").arg(place(m_at));
            ++m_at; // the closing parenthesis
            return std::nullopt;
        }
        case Token::Kind::Kept:
            ++m_at;
            // The name refers into this parser's tokens; it stays valid because the kept search is
            // read by another Parser with its own list.
            return keptSearch(token.text, into, depth);
        case Token::Kind::Term:
            return term(into);
        default:
            return QStringLiteral("%1 %2 is out of place").arg(token.text, place(m_at));
        }
    }

    std::optional<QString> term(SearchNode& into)
    {
        const std::size_t at = m_at++;
        const QString& text = m_tokens[at].text;
        // "reqstr > 10" and "reqstr> 10": a comparison spread over terms.
        const Token* next = m_at < m_tokens.size() && m_tokens[m_at].kind == Token::Kind::Term ? &m_tokens[m_at] : nullptr;
        // This block only looks ahead to word a better message. It never moves m_at past the next
        // term, so when it finds nothing wrong that term is read in its turn.
        if (next && ((searchKey(text, KeyKind::Number) && startsWithComparison(next->text)) || endsWithComparison(text))) {
            QString joined = text + next->text;
            // In "str > 10" the next term is the bare operator, so the number is one term further
            // on: joined becomes "str>10". In "str >10" it is complete already.
            const bool operatorOnly = startsWithComparison(next->text) && !next->text.back().isLetterOrNumber();
            if (operatorOnly && m_at + 1 < m_tokens.size() && m_tokens[m_at + 1].kind == Token::Kind::Term)
                joined += m_tokens[m_at + 1].text;
            // The half that holds the operator is tried alone. If it is a mistake but the joined
            // text is not, the spaces were the trouble and the joined form is suggested; otherwise
            // its own mistake stands.
            const auto alone = readSearchTerm(endsWithComparison(text) ? text : next->text);
            if (const QString* why = std::get_if<QString>(&alone)) {
                if (std::holds_alternative<QString>(readSearchTerm(joined)))
                    return *why;
                // Cuts the reason at its first semicolon, so that this advice takes the place of
                // whatever followed.
                return QStringLiteral("%1; write a comparison without spaces: %2").arg(why->section(u';', 0, 0), joined);
            }
        }
        auto read = readSearchTerm(text);
        if (const QString* why = std::get_if<QString>(&read))
            return *why;
        // The count is shared with the kept searches, so one named twice counts its terms twice.
        // The 256th term passes, the 257th does not.
        if (++m_terms > MaxSearchTerms)
            return QStringLiteral("more than %1 terms in one search").arg(MaxSearchTerms);
        into = SearchNode{SearchNode::Kind::Term, std::get<SearchTerm>(std::move(read)), {}, false};
        return std::nullopt;
    }

    std::optional<QString> keptSearch(const QString& name, SearchNode& into, int depth)
    {
        if (!isKeptSearchName(name))
            return QStringLiteral("@%1 is not the name of a kept search: a letter, then letters, digits, _ or -").arg(name);
        // m_using holds the names being read now, outermost first. If a names b and b names a, the
        // message shows @a → @b → @a. Without this check such a loop would run on until the depth
        // limit.
        for (const QString& outer : std::as_const(m_using))
            if (outer.compare(name, Qt::CaseInsensitive) == 0)
                return QStringLiteral("@%1 uses itself: @%2 → @%1").arg(name, m_using.join(QStringLiteral(" → @")));
        if (depth >= MaxSearchDepth)
            return QStringLiteral("kept searches nest deeper than %1 at @%2").arg(MaxSearchDepth).arg(name);
        // Calling an empty std::function throws, so a search parsed without kept searches treats
        // each name as not found.
        const std::optional<QString> text = m_kept ? m_kept(name) : std::nullopt;
        if (!text)
            return QStringLiteral("no search is kept under the name %1").arg(name);
        m_using << name;
        // Parsed apart rather than pasted into the text: if x keeps "a OR b", then "@x c" means (a
        // OR b) c, and a stray parenthesis in x cannot close a group outside it.
        Parser inner(m_kept, m_terms, m_using);
        auto read = inner.parse(*text, depth + 1);
        // Taken off again before the result is looked at, so the same name may be used a second
        // time side by side.
        m_using.removeLast();
        // A mistake that already begins with @ names its kept search and passes up unchanged, so
        // the innermost name is the one told.
        if (const QString* why = std::get_if<QString>(&read))
            return why->startsWith(u'@') ? *why : QStringLiteral("@%1: %2").arg(name, *why);
        into = std::get<SearchNode>(std::move(read));
        return std::nullopt;
    }

    const KeptSearches& m_kept;
    int& m_terms;
    QStringList& m_using;
    std::vector<Token> m_tokens;
    std::size_t m_at = 0;
};

// An excluded flag counts as well, so "-dupe" uses dupe, and so do flags that came in through kept
// searches. The name is compared exactly, in the table's spelling.
bool usesFlag(const SearchNode& node, std::string_view flag)
{
    if (node.kind == SearchNode::Kind::Term) {
        const auto* f = std::get_if<FlagTerm>(&node.term.what);
        return f && f->key->name == flag;
    }
    for (const SearchNode& child : node.children)
        if (usesFlag(child, flag))
            return true;
    return false;
}

} // namespace

bool SearchQuery::uses(std::string_view flag) const
{
    return usesFlag(root, flag);
}

bool isKeptSearchName(const QString& name)
{
    // The length is counted in UTF-16 units. Letters of other scripts are accepted, but not those
    // that need a surrogate pair.
    if (name.isEmpty() || name.size() > 40 || !name.front().isLetter())
        return false;
    for (const QChar c : name)
        if (!isNameChar(c))
            return false;
    return true;
}

std::optional<QString> mistakeIn(const QStringList& words)
{
    const auto parsed = parseSearch(words, [](const QString&) { return std::optional<QString>(QString()); });
    if (const QString* why = std::get_if<QString>(&parsed))
        return *why;
    return std::nullopt;
}

std::variant<SearchQuery, QString> parseSearch(const QString& text, const KeptSearches& kept)
{
    int terms = 0;
    QStringList using_;
    Parser parser(kept, terms, using_);
    auto root = parser.parse(text, 0);
    if (const QString* why = std::get_if<QString>(&root))
        return *why;
    SearchQuery query;
    query.root = std::get<SearchNode>(std::move(root));
    // The top is always a group, so that "every item" has one form.
    if (query.root.kind == SearchNode::Kind::Term || query.root.excluded) {
        // "-unique" becomes an All with one excluded child, so the root itself is never a term and
        // never excluded. An Any at the top is left as it is.
        SearchNode top;
        top.children.push_back(std::move(query.root));
        query.root = std::move(top);
    }
    return query;
}

} // namespace vandrel::vault
