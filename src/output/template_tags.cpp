/*
 * Fills in the tags of a template cell's text and turns its font tags into a list of edits.
 * TagValues::replaced() does the dates first and the numbered texts after them, so a date tag that
 * comes in with a text stays as written. TextFormats works on its own copy of the text and returns
 * steps that must be repeated in the same order. Its one flag outlasts a call, so the edits of one
 * cell can depend on the cells before it.
 */
#include "output/template_tags.h"

namespace zelmina {
namespace {

const QString date_tag = u"<DATE>="_s, today_tag = u"<DATE1>="_s, text_tag = u"<TEXT"_s, size_tag = u"<ШрРазмер="_s;

constexpr int longest_cell = 32'767;
constexpr int largest_font = 409;

using Underline = CellFont::Underline;

// In the order in which they are applied, after the sizes. The accounting underlines are drawn as the plain ones.
const std::pair<QString, CellFont> font_tags[] = {
    {"<Об>", {.bold = false, .italic = false}},
    {"<Кур>", {.bold = false, .italic = true}},
    {"<Ж>", {.bold = true, .italic = false}},
    {"<ЖКур>", {.bold = true, .italic = true}},
    {"<Зач>", {.strikeout = true}},
    {"<Под0>", {.underline = Underline::none}},
    {"<Под1>", {.underline = Underline::single}},
    {"<Под2>", {.underline = Underline::twice}},
    {"<Под3>", {.underline = Underline::single}},
    {"<Под4>", {.underline = Underline::twice}},
};

// Each text is worked out once, and is empty for whoever asks for it meanwhile.
class TextExpansion {
public:
    explicit TextExpansion(const std::map<int, QString>& texts) : texts_(texts) {}

    QString of(QStringView text) {
        QString result;
        for (qsizetype tag; (tag = text.indexOf(text_tag)) >= 0;) {
            result += text.first(tag);
            text = text.sliced(tag + text_tag.size());
            const qsizetype end = text.indexOf(u'>');
            // Without a ">" just the beginning of the tag is dropped; what follows it stays as
            // text and is searched further.
            if (end < 0) continue;
            result += numbered(text.first(end));
            text = text.sliced(end + 1);
        }
        // Nested texts pass through here too, so each stored expansion is cut to this length.
        return result.append(text).left(longest_cell);
    }

private:
    QString numbered(QStringView written) {
        written = written.trimmed();
        // The number is the leading digits: "12 abc" gives 12. With no digits toInt() gives 0, and
        // text 0 is looked up.
        const auto digits = std::ranges::find_if_not(written, [](QChar c) { return c.isDigit(); }) - written.begin();
        const auto text = texts_.find(written.first(digits).toInt());
        if (text == texts_.end()) return {};
        const auto [known, is_new] = expanded_.try_emplace(text->first);
        // The empty entry is in place before the recursion, which ends a circle: if text 1 is "a"
        // and the tag of text 2, and text 2 is "b" and the tag of text 1, text 1 becomes "ab".
        // Entries of a map do not move, so `known` outlasts the insertions made by of().
        if (is_new) known->second = of(text->second);
        return known->second;
    }

    const std::map<int, QString>& texts_;
    std::map<int, QString> expanded_;
};

void apply_tag(QString& text, int at, const QString& tag, const CellFont& font, std::vector<TextEdit>& edits) {
    const QString closing = QString(tag).insert(1, u'/');
    const int end = int(text.indexOf(closing, at));
    const auto erase = [&](int from, const QString& part) {
        edits.push_back({from, int(part.size())});
        text.remove(from, part.size());
    };
    // The font also covers the opening tag, which goes last so that `at` and `end` stay right.
    // With a three-character tag at 1 and its closing tag at 5, the edits are the font on 4
    // characters from 1, a removal of 4 from 5 and one of 3 from 1. Without a closing tag the font
    // runs to the end.
    edits.push_back({at, (end < 0 ? int(text.size()) : end) - at, font});
    if (end >= 0) erase(end, closing);
    erase(at, tag);
}

}  // namespace

QString GetDateStr(QString mask, QDate date) {
    static const QLocale russian(QLocale::Russian);
    mask.remove(date_tag);
    const auto put = [&](const char* group, const QString& value) {
        mask.replace(group, date.isValid() ? value : " ");
    };
    put("DD", russian.dayName(date.dayOfWeek()));
    put("dd", date.toString("d"));
    put("d0", date.toString("dd"));
    put("mm", date.toString("MM"));
    put("MM1", russian.standaloneMonthName(date.month()));
    put("MM2", russian.monthName(date.month()));
    put("YY", date.toString("yyyy"));
    put("yy", date.toString("yy"));
    return mask;
}

QString TagValues::replaced(QString text) const {
    if (!text.contains(u'<')) return text;
    while (text.contains(date_tag)) text = GetDateStr(text, date);
    while (text.contains(today_tag)) text = GetDateStr(text.remove(today_tag), today);
    text = TextExpansion(texts).of(text);
    // A list tag empties the whole cell, also when it came in with a text.
    return text.contains(u"<LIST") ? QString() : text;
}

bool TextFormats::occur_in(const QString& text) {
    return text.contains(u'<') && (text.contains(size_tag) || std::ranges::any_of(font_tags, [&](const auto& tag) {
                                       return text.contains(tag.first);
                                   }));
}

std::vector<TextEdit> TextFormats::edits(QString text) {
    std::vector<TextEdit> edits;
    for (int at; !sizes_stopped_ && (at = int(text.indexOf(size_tag))) >= 0;) {
        const qsizetype end = text.indexOf(u'>', at);
        sizes_stopped_ = end < 0;
        if (sizes_stopped_) break;
        const QString tag = text.sliced(at, end + 1 - at);
        // What is not a number gives 0. A size outside 1 to 409 gives a default font, and the tags
        // are removed all the same.
        const double size = tag.sliced(size_tag.size()).chopped(1).toDouble();
        apply_tag(text, at, tag, size >= 1 && size <= largest_font ? CellFont{.size = size} : CellFont{}, edits);
    }
    for (const auto& [tag, font] : font_tags) {
        for (int at; (at = int(text.indexOf(tag))) >= 0;) apply_tag(text, at, tag, font, edits);
    }
    return edits;
}

}  // namespace zelmina
