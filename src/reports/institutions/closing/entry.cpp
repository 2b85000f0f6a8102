// 0503710 and 0503810 by hand: the pickers of accounts and of codes, which offer what fits the current line.

#include <QSet>

#include "app/lookups.h"
#include "app/organisations.h"
#include "app/row_terms.h"
#include "calc/budget_codes.h"
#include "calc/columns.h"
#include "calc/scheme_options.h"
#include "reports/institutions/closing/b_710.h"
#include "storage/year_folder.h"

namespace zelmina {
namespace {

// Offers accounts or codes for the current line and writes the chosen one into it. Control runs
// from `open_voc`, which settles the column and the row, to `code_picker`, whose `offer` builds
// the rows to choose from and whose `take` copies the choice into the line. The account comes
// first: taking one sets the line's section, and the code picker needs both to select its
// classifier and narrow it. Codes are offered in the twenty-character shape that the scheme's
// rules give, so different classifier codes can end up as one offer.
constexpr TextColumn ch_name{u"ch_name"}, kosgu_list{u"kosgu"}, vid710{u"vid710"};

const Message without_section{"Выберите счет с непустым разделом", "Прерывание"};

// The zeros go on the right and longer text is cut: at width 4 "07" becomes "0700" and "07061"
// becomes "0706". An empty text gives zeros only.
QString padded(const QString& text, int width) {
    return text.trimmed().leftJustified(width, u'0', true);
}

QString zeros(int count) {
    return QString(count, u'0');
}

// The KOSGU codes that the chart lists for an account, given without the digit of its kind of support.
QStringList kosgu_of(const Table& chart, const QString& account) {
    // The first chart row of the account decides, even if the chart has several. An account that
    // is not found gives the same empty list as one without KOSGU, which the code picker takes as
    // no restriction in sections 1 and 3.
    const auto found = chart.find([&](ConstRow row) { return slice(row[col::chet], 2, 8) == account; });
    QStringList codes;
    if (!found) return codes;
    for (const QString& code : found->get(kosgu_list).value_or(QString()).split(u',', Qt::SkipEmptyParts)) {
        if (!code.trimmed().isEmpty()) codes << code.trimmed().left(3);
    }
    return codes;
}

Table offered_codes() {
    return Table({integer_field(col::id), text_field(col::kod, 20), text_field(col::k_name, 254)});
}

// Numbers follow the present order of the rows, from 1, so this has to run after any sorting.
void number(Table& offered) {
    for (Row entry : offered) entry[col::id] = int(entry.index()) + 1;
}

}  // namespace

// The accounts of the chart that the year closes, under each kind of support; codes of the line's section, shaped as
// the scheme keeps them and narrowed to what the chart admits for the account.
CodePicker b_710::code_picker(const ColumnName& column) const {
    const bool is_account = column == col::chet;
    // The callback keeps `this` and reads the folder and the scheme when it is called, so the
    // picker must not outlive the report object.
    const auto offer = [this, is_account](std::optional<ConstRow> current, bool replaces) -> std::optional<PickOffer> {
        if (!current || (*current)[col::calc_mark]) return std::nullopt;
        const Table chart = folder().read(u"pbchet1");
        if (is_account) {
            Table offered({integer_field(col::id), integer_field(col::rasdel), text_field(col::chet, 9),
                           text_field(ch_name, 254)});
            for (ConstRow account : chart) {
                // Characters 2 to 4 are compared, after the kind of support: 240110131 passes as
                // "401". An account without a value in the show flag counts as hidden.
                if (!account.get(col::show_flag).value_or(false) || is_total(account) ||
                    slice(account[col::chet], 2, 3) != u"401") {
                    continue;
                }
                // A section of two digits offers the account under each of them.
                const QString sections = QString::number(account.get(col::rasdel).value_or(0));
                // The section number is read digit by digit: 12 offers the account in sections 1
                // and 2, each under four kinds of support, which makes eight rows. The chart's own
                // first character is dropped for this.
                for (const QChar section : sections.left(2)) {
                    for (const QChar kind : QStringView(u"2456")) {
                        offered.append({{col::rasdel, section.digitValue()},
                                        {col::chet, kind + slice(account[col::chet], 2, 8)},
                                        {ch_name, account.get(ch_name).value_or(QString())}});
                    }
                }
            }
            offered = offered.sorted_by({col::chet, col::rasdel});
            number(offered);
            PickRequest request{.form_voc = "FVoc_Chet1", .rows = offered};
            if (replaces) request.replaced_code = (*current)[col::chet];
            return PickOffer{.request = request, .take = [replaces](Row row, ConstRow chosen) {
                                 row[col::chet] = chosen[col::chet];
                                 row[col::rasdel] = chosen[col::rasdel];
                                 // The new account may belong to another section, where the old
                                 // code would not fit, so the code is cleared. When a cell is
                                 // being replaced the code stays.
                                 if (!replaces) row[col::kod] = QString();
                             }};
        }

        const int section = (*current)[col::rasdel];
        // This must precede the lookups below: the rule arrays have four elements, and a line of
        // section 9 would index past their end.
        if (section < 1 || section > 3) return PickOffer{.refusal = without_section};
        const closing::SchemeRules rules = closing::SchemeRules::of(scheme());
        const QString account = slice((*current)[col::chet], 2, 8);
        const QStringList admitted = kosgu_of(chart, account);
        const int length = rules.lengths[section];
        const bool kosgu = rules.kosgu[section];
        const auto administrator_of = [&](const QString& code) {
            // `padded` also cuts, so a whole code can be passed and only its first three
            // characters remain.
            return rules.keeps_administrator ? padded(code, 3) : u"000"_s;
        };

        Table offered = section == 2 ? expense_code_offers() : offered_codes();
        // Shaping drops parts of a code, so several classifier rows can give the same result. The
        // first one is offered, with its name, and later ones are skipped.
        QSet<QString> seen;
        const auto offer_code = [&](const QString& code, const QString& name) {
            if (seen.contains(code)) return;
            seen.insert(code);
            offered.append({{col::kod, code}, {col::k_name, name}});
        };
        const SectionClassifier classifier = section_classifier(section);
        Columns shown{col::kod, col::k_name};
        if (section == 2) {
            shown = {};
            // The expense kinds that go with the account: through its KOSGU in `pril5`, or any for an account that
            // the chart lists without KOSGU.
            QSet<QString> kinds;
            for (ConstRow entry : chart) {
                const QString sections = QString::number(entry.get(col::rasdel).value_or(0));
                if (!sections.contains(u'2') || slice(entry[col::chet], 2, 8) != account) continue;
                // No more than the first two KOSGU count: for a list "211,213,221" the kinds
                // paired with 221 are not added. The set gathers the kinds over all matching chart
                // rows.
                const QStringList codes = kosgu_of(chart, account).mid(0, 2);
                if (!codes.isEmpty()) {
                    for (ConstRow pair : read_if_present(folder(), u"pril5")) {
                        if (codes.contains(pair[col::eco_st].trimmed())) kinds << pair[vid710].trimmed();
                    }
                } else if (entry.get(col::show_flag).value_or(false) && is_detail(entry)) {
                    for (ConstRow kind : read_if_present(folder(), u"vid_ras").filter(is_detail)) {
                        kinds << kind[col::vid].trimmed();
                    }
                }
            }
            for (ConstRow code : read_if_present(folder(), u"ras_cl").filter(is_detail)) {
                const QString vid = padded(code[col::vid], 3), rasd = padded(code[col::rasd], 4);
                // The classifier's own kind is tested here, before the shaping below may turn it
                // into "000".
                if (!kinds.contains(vid)) continue;
                const QString kind = kosgu ? vid : u"000"_s;
                QString parts;
                // Each branch gives 17 characters, which the administrator's three complete to 20.
                // For section 0113 and kind 244, with section and kind kept, length 0 gives 0113,
                // ten zeros and 244; length 2 gives 0100, ten zeros and 244; length 14 gives 0113,
                // the target article and 244.
                if (length == 0) {
                    parts = (rules.sections[2] ? rasd : u"0000"_s) + zeros(10) + kind;
                } else if (length <= 2) {
                    parts = rasd.left(2) + u"00"_s + zeros(10) + kind;
                } else if (length == 3) {
                    parts = zeros(14) + kind;
                } else {
                    parts = rasd + padded(code[col::cst], 10) + (length == 14 ? vid : u"000"_s);
                }
                const QString offered_code = administrator_of(code[col::ved]) + parts;
                if (seen.contains(offered_code)) continue;
                seen.insert(offered_code);
                offer_expense_code(offered, offered_code, code.get(col::eco_st).value_or(QString()),
                                   code.get(col::eco_name).value_or(QString()));
            }
        } else {
            const Table codes = read_if_present(folder(), classifier.table).filter([&](ConstRow code) {
                if (is_total(code)) return false;
                const QString ending = slice(code[col::kod], 18, 3);
                // The empty list has to be handled first, since `front()` needs an element. With
                // "510,610" an income may end in either, while a source of financing must end in
                // 510.
                if (admitted.isEmpty()) return true;
                return section == 1 ? admitted.contains(ending) : admitted.front() == ending;
            });
            if (rules.sections[1]) {
                // The codes by section: the institution's own, or each of the classifier's.
                const QString own = section_of_expenses(folder(), org_id());
                // A section made up of zeros counts as none. With 0706 and a classifier code
                // ending in 131, the offer is 000, 0706, ten zeros and 131.
                if (!own.isEmpty() && own.toInt() != 0) {
                    for (ConstRow code : codes) {
                        offer_code(u"000"_s + padded(own, 4) + zeros(10) + slice(code[col::kod], 18, 3), {});
                    }
                } else {
                    // Each distinct ending is combined with each detail section: two endings and
                    // fifty sections make a hundred offers. Collecting the endings first avoids
                    // going through the sections again for every classifier code.
                    QStringList endings;
                    for (ConstRow code : codes) {
                        if (!endings.contains(slice(code[col::kod], 18, 3))) endings << slice(code[col::kod], 18, 3);
                    }
                    const Table sections = read_if_present(folder(), u"rasdel").filter(is_detail);
                    for (const QString& ending : endings) {
                        for (ConstRow of : sections)
                            offer_code(u"000"_s + padded(of[col::rasd], 4) + zeros(10) + ending, {});
                    }
                    // Without classifier codes there are no endings, and the loops above add
                    // nothing; a single code of zeros is offered instead.
                    if (codes.empty()) offer_code(zeros(20), {});
                }
            } else {
                for (ConstRow code : codes) {
                    const QString kod = code[col::kod];
                    // `length` counts from character 4, after the administrator, and is at most
                    // 14, so `kept` never exceeds 17 characters and the ending still fits. With
                    // length 4, no administrator and the KOSGU kept, 05607061234567890131 becomes
                    // 00007060000000000131.
                    const QString kept = administrator_of(kod) + slice(kod, 4, length);
                    offer_code(kosgu ? kept.leftJustified(17, u'0') + slice(kod, 18, 3) : kept.leftJustified(20, u'0'),
                               code.get(col::k_name).value_or(QString()));
                }
                offered = offered.sorted_by({col::kod});
            }
        }
        number(offered);
        PickRequest request{.form_voc = classifier.form_voc, .rows = offered, .shown = shown};
        if (replaces) request.replaced_code = (*current)[col::kod];
        return PickOffer{.request = request, .take = [section](Row row, ConstRow chosen) {
                             // A source of financing is known by its KOSGU alone; an expense by its administrator,
                             // section and kind.
                             if (section == 2) {
                                 // Characters 8 to 17, the target article, are blanked even if the
                                 // offer showed them: 05601131234567890244 is stored as
                                 // 05601130000000000244.
                                 row[col::kod] = overlay(expense_code(chosen), 8, zeros(10));
                             } else {
                                 const QString code = chosen[col::kod];
                                 row[col::kod] = section == 3 ? zeros(17) + slice(code, 18, 3) : code;
                             }
                         }};
    };
    const auto without = [is_account](ConstRow row) {
        return (is_account ? row[col::chet] : row[col::kod]).trimmed().isEmpty();
    };
    // The code picker also carries over the section and the account, which its `take` does not
    // set; the account picker leaves them out because its own `take` writes both.
    return {.offer = offer,
            .inherited = is_account ? Columns{col::org_id, col::month_n, col::rasds, col::str_num, col::calc_mark}
                                    : Columns{col::org_id, col::month_n, col::rasds, col::rasdel, col::chet,
                                              col::str_num, col::calc_mark},
            .fills_current = without,
            .order = CodePicker::Order::candkey};
}

// The account and the code columns choose from the chart and the classifiers; an empty report has nothing to choose
// for, and the other columns choose nothing.
void b_710::open_voc(const std::optional<CodeCell>& cell) {
    const ColumnName column = cell ? cell->column : current_column();
    if (rows().empty() || (column != col::chet && column != col::kod)) return;
    // A given cell supplies both the column and the row, and its presence is passed on as the last
    // argument; otherwise the current column and row serve.
    pick_codes(code_picker(column), cell ? std::optional(cell->row) : current_row(), cell.has_value());
}

}  // namespace zelmina
