/*
 * Parses a template once into pieces, which can then be applied to many codes. The constructor
 * drives a Reader that only moves forward, skips blanks between tokens and throws at the first
 * thing it does not expect. A blank template has no pieces and gives an empty result.
 */
#include "calc/code_template.h"

#include "base/error.h"

namespace zelmina {
namespace {

class Reader {
public:
    explicit Reader(QStringView text) : text_(text) {}

    bool at_end() {
        skip_blanks();
        return position_ >= text_.size();
    }
    // Looks at the next character without taking it. At the end it gives a null character, which
    // equals no expected one, so take fails there without a check of its own.
    QChar next() {
        skip_blanks();
        return position_ < text_.size() ? text_[position_] : QChar();
    }
    bool take(QChar expected) {
        if (next() != expected) return false;
        ++position_;
        return true;
    }
    int number() {
        skip_blanks();
        const qsizetype start = position_;
        while (position_ < text_.size() && text_[position_].isDigit()) ++position_;
        if (position_ == start) fail("ожидается число");
        return text_.mid(start, position_ - start).toInt();
    }
    QString quoted() {
        // The caller has seen the quote through next, so the position already stands on it. Only
        // the same quote closes the text; blanks and the other quote inside are kept.
        const QChar quote = text_[position_++];
        const qsizetype end = text_.indexOf(quote, position_);
        if (end < 0) fail("нет закрывающей кавычки");
        QString text = text_.mid(position_, end - position_).toString();
        position_ = end + 1;
        return text;
    }
    [[noreturn]] void fail(const QString& what) const {
        throw Error(QString("Шаблон кода \"%1\" не понят (позиция %2): %3.").arg(text_).arg(position_ + 1).arg(what));
    }

private:
    void skip_blanks() {
        while (position_ < text_.size() && text_[position_].isSpace()) ++position_;
    }

    QStringView text_;
    qsizetype position_ = 0;
};

}  // namespace

CodeTemplate::CodeTemplate(QStringView text) {
    Reader reader(text);
    while (!reader.at_end()) {
        if (!pieces_.empty() && !reader.take(u'+')) reader.fail("ожидается \"+\"");
        if (reader.take(u'(')) {
            Piece piece{.from = reader.number()};
            if (!reader.take(u'-')) reader.fail("ожидается \"-\" между началом и длиной");
            piece.length = reader.number();
            // 0 is what marks a text piece, so a position of 0 would turn the piece into an empty
            // text.
            if (piece.from < 1) reader.fail("позиции считаются с 1");
            reader.take(u')');
            pieces_.push_back(piece);
        } else if (reader.next() == u'\'' || reader.next() == u'"') {
            pieces_.push_back({.text = reader.quoted()});
        } else {
            reader.fail("ожидается \"(\" или текст в кавычках");
        }
    }
}

QString CodeTemplate::applied(QStringView code) const {
    QString result;
    for (const Piece& piece : pieces_) {
        result += piece.from == 0 ? piece.text : code.mid(piece.from - 1, piece.length).toString();
    }
    return result;
}

}  // namespace zelmina
