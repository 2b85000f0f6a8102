#include "ui/grid/column_widths.h"

#include <QRegularExpression>
#include <algorithm>

#include "base/error.h"
#include "ui/grid/cell_text.h"
#include "ui/grid/grid_delegate.h"
#include "ui/grid/grid_header.h"

namespace zelmina {
namespace {

constexpr int padding = 12;
constexpr int around_text = 2 * cell_text_margin + 1;  // and the grid's line
constexpr int widest_fitted = 480;
constexpr int longest_code = 20;
constexpr int widest_word = 110;
constexpr std::size_t sampled_rows = 200;
constexpr int widest_amount_digits = 9;  // hundreds of millions of roubles

int sampled_width(const GridModel& model, int column, const QFontMetrics& metrics) {
    int width = 0;
    for (std::size_t row = 0; row < std::min(model.rows().size(), sampled_rows); ++row) {
        width = std::max(width, metrics.horizontalAdvance(model.text(model.rows()[row], column)));
    }
    return std::min(width, widest_fitted);
}

// A code has a digit and is short; a name has words that are not codes.
bool is_code(const QString& word) {
    return word.size() <= longest_code && std::ranges::any_of(word, [](QChar c) { return c.isDigit(); });
}

// A list of codes is fitted up to the room of the column's count of accounts; a longer one is cut after a whole code,
// so the room of a cut list holds the mark of the cut as well.
int widest_code_list(const QFontMetrics& metrics, int accounts) {
    QStringList list;
    for (int account = 0; account < std::max(accounts, 1); ++account) list << u"99999999"_s;
    return metrics.horizontalAdvance(list.join(u',') + u",…"_s);
}

// In a text field wider than a code, the first rows' cells that are codes, alone or in a list ("40110111,40110110"),
// show whole, and so does the widest word of the others.
int widest_codes_in_cells(const GridModel& model, int column, const QFontMetrics& metrics) {
    static const QRegularExpression between_words(u"[\\s,;]+"_s);
    const int widest_list = widest_code_list(metrics, model.columns()[column].codes_in_view);
    int width = 0;
    for (std::size_t row = 0; row < std::min(model.rows().size(), sampled_rows); ++row) {
        const QString text = model.text(model.rows()[row], column);
        const QStringList words = text.split(between_words, Qt::SkipEmptyParts);
        if (!words.isEmpty() && std::ranges::all_of(words, is_code)) {
            width = std::max(width, std::min(metrics.horizontalAdvance(text.trimmed()), widest_list));
            continue;
        }
        for (const QString& word : words) width = std::max(width, metrics.horizontalAdvance(word));
    }
    return std::min(width, widest_fitted);
}

int longest_word(const QString& caption, const QFontMetrics& metrics) {
    return std::min(metrics.boundingRect(0, 0, 1, 0, Qt::TextWordWrap, caption).width(), widest_word);
}

int widest_number(const GridModel& model, int column, const QFontMetrics& metrics) {
    const Table& rows = model.rows();
    if (rows.empty() || model.columns()[column].computed) return sampled_width(model, column, metrics);
    const ColumnCells& cells = rows.cells(rows.position_of(model.columns()[column].column));
    const auto [least, most] = std::ranges::minmax_element(cells, {}, &Value::as<Decimal>);
    return std::max(metrics.horizontalAdvance(model.text(rows[least - cells.begin()], column)),
                    metrics.horizontalAdvance(model.text(rows[most - cells.begin()], column)));
}

// An amount column has room for the widest amount its cells can hold, up to hundreds of millions, so that an amount
// typed or calculated later shows whole and the grid does not jump; a larger figure widens its column when it comes
// (`widest_number`). Room for billions in every column would push the figures of a wide form off the screen.
// Counts and numeric codes fit their figures.
int widest_amount(const GridModel& model, int column, const QFontMetrics& metrics) {
    const GridColumn& described = model.columns()[column];
    if (described.computed || described.fits_figures) return 0;
    const Field& field = model.rows().field(described.column);
    if (field.decimals == 0) return 0;
    const NumberShape shape = number_shape(field, described.mask);
    std::int64_t digits = 0;
    for (int place = 0; place < std::min(shape.whole_digits, widest_amount_digits) + shape.decimals; ++place) {
        digits = digits * 10 + 9;
    }
    const Decimal amount = -Decimal::scaled(digits, shape.decimals);
    return metrics.horizontalAdvance(cell_text(amount, described.mask, field.decimals));
}

// Codes and dates are short, and worthless when cut.
bool holds_codes(const GridModel& model, int column) {
    const GridColumn& described = model.columns()[column];
    if (described.mask.contains(u'9') || described.mask_of) return true;
    if (described.computed) return false;
    const Field& field = model.rows().field(described.column);
    return field.type == FieldType::date || (field.type == FieldType::text && field.width <= longest_code);
}

// Whether the column keeps room for values still to be typed: no one has typed any of its values yet, and some line
// waits for one. A total line's caption («Итого») is the program's own, in a line that takes no entry; so are the
// values that a scheme gives lines that take none. A line whose rule cannot tell takes an entry.
bool awaits_entries(const GridModel& model, int column) {
    const GridColumn& described = model.columns()[column];
    const auto takes_entry = [&](ConstRow row) {
        try {
            return described.editable(row);
        } catch (const Error&) {
            return true;
        }
    };
    bool waits = false;
    for (std::size_t index = 0; index < std::min(model.rows().size(), sampled_rows); ++index) {
        const ConstRow row = model.rows()[index];
        if (!takes_entry(row)) continue;
        if (!model.text(row, column).trimmed().isEmpty()) return false;
        waits = true;
    }
    return waits;
}

// The room that a column's values need whole: its figures, its codes by their mask, and in a text the codes among its
// words or, with `whole_texts`, each text as it stands.
int values_width(const GridModel& model, int column, const QFontMetrics& metrics, bool whole_texts) {
    if (model.kind(column) == Value::Kind::number) {
        return std::max(widest_number(model, column, metrics), widest_amount(model, column, metrics));
    }
    if (holds_codes(model, column)) {
        return std::max(metrics.horizontalAdvance(model.columns()[column].mask), sampled_width(model, column, metrics));
    }
    if (model.kind(column) == Value::Kind::text) {
        return whole_texts ? sampled_width(model, column, metrics) : widest_codes_in_cells(model, column, metrics);
    }
    return 0;
}

}  // namespace

// A list of codes is one long word, whether its codes follow their commas with a blank or not: when it is cut, it is
// cut after a whole code, so that no code shows in part.
QString fitted_text(const QString& line, const QFontMetrics& metrics, int width) {
    if (metrics.horizontalAdvance(line) <= width) return line;
    static const QRegularExpression between_codes(u"\\s*,\\s*"_s);
    const QStringList pieces = line.trimmed().split(between_codes);
    const bool is_list =
        pieces.size() > 1 && (!line.trimmed().contains(u' ') || std::ranges::all_of(pieces, [](const QString& piece) {
            return piece.isEmpty() || (!piece.contains(u' ') && is_code(piece));
        }));
    if (is_list) {
        for (qsizetype comma = line.lastIndexOf(u','); comma > 0; comma = line.lastIndexOf(u',', comma - 1)) {
            const QString beginning = line.left(comma + 1) + u'…';
            if (metrics.horizontalAdvance(beginning) <= width) return beginning;
        }
    }
    return metrics.elidedText(line, Qt::ElideRight, width);
}

int narrowest_code_list(const GridModel& model, int column, const QFontMetrics& metrics) {
    if (model.kind(column) != Value::Kind::text || holds_codes(model, column)) return 0;
    static const QRegularExpression between_codes(u"\\s*,\\s*"_s);
    int first = 0;
    bool has_list = false;
    for (std::size_t row = 0; row < std::min(model.rows().size(), sampled_rows); ++row) {
        const QStringList codes =
            model.text(model.rows()[row], column).trimmed().split(between_codes, Qt::SkipEmptyParts);
        if (codes.isEmpty() || !std::ranges::all_of(codes, is_code)) continue;
        has_list = has_list || codes.size() > 1;
        first = std::max(first, metrics.horizontalAdvance(codes.front() + (codes.size() > 1 ? u",…"_s : QString())));
    }
    return has_list ? first + padding : 0;
}

int shown_code_lists_width(const GridModel& model, int column, const QFont& font, int width) {
    const GridColumn& described = model.columns()[column];
    QFont cells = font;
    cells.setBold(described.bold);
    const QFontMetrics metrics(cells);
    const int room = width - around_text;
    bool cut = false;
    int shown = 0;
    for (std::size_t row = 0; row < std::min(model.rows().size(), sampled_rows); ++row) {
        const QString text = model.text(model.rows()[row], column);
        const QString fitted = fitted_text(text, metrics, room);
        cut = cut || fitted != text;
        shown = std::max(shown, metrics.horizontalAdvance(fitted));
    }
    if (!cut) return width;
    return std::min(width, std::max(shown + around_text, narrowest_caption(font, described.caption, described.note)));
}

int narrowest_width(const GridModel& model, int column, const QFont& font, int width) {
    // Without rows there is no value to go by: the column keeps its room for the first ones typed. A result's figures
    // keep the one width that fits them all.
    const GridColumn& described = model.columns()[column];
    if (model.rows().empty() || described.fits_figures) return width;
    QFont cells = font;
    cells.setBold(described.bold);
    const QFontMetrics metrics(cells);
    int values = values_width(model, column, metrics, !described.wraps);
    // A text that breaks into lines gives way down to two of them, not to its longest word: a label of a total
    // read a word a line makes each row tall, and the view then shows few of its lines. Half the text and half its
    // longest word hold any text on two lines.
    if (described.wraps) values = std::max(values, (sampled_width(model, column, metrics) + values + 1) / 2);
    // A column to type into whose values are all still to come keeps its room for the first value typed.
    if (described.editable && (values == 0 || awaits_entries(model, column))) return width;
    const int least =
        std::max({values + around_text, narrowest_caption(font, described.caption, described.note), 2 * padding});
    return std::min(least, width);
}

int narrowest_unbroken_width(const GridModel& model, int column, const QFont& font) {
    if (model.rows().empty() || model.kind(column) != Value::Kind::text) return 0;
    QFont cells = font;
    cells.setBold(model.columns()[column].bold);
    return widest_codes_in_cells(model, column, QFontMetrics(cells)) + around_text;
}

std::vector<int> starting_widths(const GridModel& model, const QFontMetrics& metrics) {
    std::vector<int> widths;
    for (const GridColumn& column : model.columns()) {
        const int asked = column.width > 0 ? column.width : sampled_width(model, int(widths.size()), metrics) + padding;
        widths.push_back(
            std::max({asked, longest_word(header_caption(column.caption), metrics) + padding, 2 * padding}));
    }
    widths = widened(std::move(widths), model, metrics);
    // A result's figures read as one table of amounts: a column of noughts is as wide as the others.
    int widest_figures = 0;
    for (int column = 0; column < model.columnCount(); ++column) {
        if (model.columns()[column].fits_figures) widest_figures = std::max(widest_figures, widths[column]);
    }
    for (int column = 0; column < model.columnCount(); ++column) {
        if (model.columns()[column].fits_figures) widths[column] = widest_figures;
    }
    return widths;
}

std::vector<int> widened(std::vector<int> widths, const GridModel& model, const QFontMetrics& metrics) {
    for (int column = 0; column < model.columnCount(); ++column) {
        widths[column] = std::max(widths[column], values_width(model, column, metrics, false) + padding);
    }
    return widths;
}

}  // namespace zelmina
