/*
 * Splits an expression into tokens that end with an end token, and builds the error messages that
 * quote a position. The scanner picks the kind of token from the first character and moves at_
 * past it, while start_ keeps the beginning for positions and quoted text. Signs and word
 * operators come out in one normalized spelling, which the parser and the operator table compare
 * with. Literals are converted to values here, so malformed numbers and dates fail before parsing.
 */
#include "expr/library.h"
#include "expr/syntax.h"

namespace zelmina::expr {
namespace {

// Longer spellings come before those that they begin with.
constexpr std::pair<QStringView, QStringView> signs[] = {
    {u"==", u"="}, {u"!=", u"<>"}, {u"<>", u"<>"}, {u"<=", u"<="}, {u"=<", u"<="}, {u">=", u">="}, {u"=>", u">="},
    {u"=", u"="},  {u"#", u"<>"},  {u"!", u"not"}, {u"<", u"<"},   {u">", u">"},   {u"$", u"$"},   {u"+", u"+"},
    {u"-", u"-"},  {u"*", u"*"},   {u"/", u"/"},   {u"%", u"%"},   {u"(", u"("},   {u")", u")"},   {u",", u","},
};

constexpr QStringView dotted_words[] = {u".and.", u".or.", u".not.", u".t.", u".f.", u".null."};

// Narrower than QChar::isDigit(), which also accepts the decimal digits of other scripts.
bool is_digit(QChar c) {
    return c >= u'0' && c <= u'9';
}

bool begins_name(QChar c) {
    return c.isLetter() || c == u'_';
}

class Scanner {
public:
    explicit Scanner(const QString& source) : source_(source) {}

    Token next() {
        while (peek().isSpace()) ++at_;
        start_ = at_;
        if (at_ == source_.size()) return token(Token::Kind::end);

        const QChar c = peek();
        // ".5" is a number, but a point before anything else is left for the dotted words below.
        if (is_digit(c) || (c == u'.' && is_digit(peek(1)))) return number();
        if (begins_name(c)) return name();
        if (c == u'"' || c == u'\'') return constant(enclosed(c));
        if (c == u'[') return constant(enclosed(u']'));
        if (c == u'{') return date();
        if (const QStringView word = dotted_word(); !word.isEmpty()) {
            // ".AND." matches in any case; the table's lower-case spelling without its points goes
            // on as "and".
            at_ += word.size();
            return keyword(word.sliced(1, word.size() - 2).toString());
        }
        return sign();
    }

private:
    QStringView rest() const { return QStringView(source_).sliced(at_); }
    QString scanned() const { return source_.sliced(start_, at_ - start_); }
    // Past the end this is a null character, which is no digit, letter, blank or point, so the
    // scanning loops stop there by themselves.
    QChar peek(int ahead = 0) const { return at_ + ahead < source_.size() ? source_[at_ + ahead] : QChar(); }

    Error error(const QString& what) const { return error_at(source_, int(start_) + 1, what); }
    Token token(Token::Kind kind, const QString& text = {}) const { return {kind, int(start_) + 1, text}; }
    // The source text is kept beside the value, since field lists look at a token's text as well.
    Token constant(const Value& value) const { return {Token::Kind::constant, int(start_) + 1, scanned(), value}; }

    QStringView dotted_word() const {
        for (const QStringView word : dotted_words) {
            if (rest().startsWith(word, Qt::CaseInsensitive)) return word;
        }
        return {};
    }

    // The point of "1.or.x" and of "a.and.b" belongs to the operator.
    bool at_own_point() const { return peek() == u'.' && dotted_word().isEmpty(); }

    // Expects lower case. T and F arrive from the dotted forms alone; written without points they
    // are ordinary names.
    Token keyword(const QString& word) const {
        if (word == u"t" || word == u"f") return constant(word == u"t");
        return word == u"null" ? constant({}) : token(Token::Kind::sign, word);
    }

    Token number() {
        while (is_digit(peek())) ++at_;
        // "1.5" takes the point and goes on, while in "1.or.x" the point begins ".or." and the
        // number is 1.
        if (at_own_point()) ++at_;
        while (is_digit(peek())) ++at_;
        if (const auto value = Decimal::parse(scanned())) return constant(*value);
        throw error("Число слишком велико.");
    }

    Token name() {
        while (begins_name(peek()) || is_digit(peek()) || (at_own_point() && begins_name(peek(1)))) ++at_;
        // A point joins a name when a letter or underscore follows, as in "t.kod". Keywords are
        // compared in lower case, but a name keeps its spelling.
        const QString word = scanned().toLower();
        return one_of(word, u"and", u"or", u"not", u"null") ? keyword(word) : token(Token::Kind::name, scanned());
    }

    QString enclosed(QChar closing) {
        // indexOf() gives -1 when the closing character is missing, so at_ becomes 0. There is no
        // escape: a text that holds one kind of quote has to be enclosed in another.
        at_ = source_.indexOf(closing, start_ + 1) + 1;
        if (at_ == 0) throw error(QString("Нет закрывающего знака %1.").arg(closing));
        // For 'ab' at the start, at_ is 4 and the length is 4 - 0 - 2 = 2.
        return source_.sliced(start_ + 1, at_ - start_ - 2);
    }

    // {^2026-12-31} or {31/12/2026}; {} and {  /  /  } are the empty date.
    Token date() {
        const QString text = enclosed(u'}');
        const QDate value = date_from_text(text);
        // True for no text at all as well, so {} becomes an invalid QDate, the empty date.
        // {31/02/2026} contains digits and is an error.
        const bool is_empty = std::ranges::all_of(text, [](QChar c) { return QStringView(u" ./-").contains(c); });
        if (!value.isValid() && !is_empty) throw error("Неверная дата.");
        return constant(value);
    }

    Token sign() {
        // The first spelling that fits wins, which is why "<=" must stand before "<" in the table.
        for (const auto& [spelling, meaning] : signs) {
            if (!rest().startsWith(spelling)) continue;
            at_ += spelling.size();
            return token(Token::Kind::sign, meaning.toString());
        }
        throw error(QString("Недопустимый знак «%1».").arg(peek()));
    }

    // Held by reference: the source must outlive the scanner.
    const QString& source_;
    qsizetype start_ = 0;  // of the token being scanned
    qsizetype at_ = 0;
};

}  // namespace

std::vector<Token> tokens_of(const QString& source) {
    Scanner scanner(source);
    std::vector<Token> tokens;
    do {
        // The end token is stored too, so the result is never empty and a reader can always look
        // at a current token.
        tokens.push_back(scanner.next());
    } while (tokens.back().kind != Token::Kind::end);
    return tokens;
}

Error error_at(const QString& source, int position, const QString& what) {
    return Error(
        QString("Ошибка в выражении «%1», позиция %2. %3").arg(rtrim(source), QString::number(position), what));
}

}  // namespace zelmina::expr
