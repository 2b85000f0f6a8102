/*
 * Builds, cuts and looks up classification codes of 20 characters by fixed positions. Expense
 * codes lie in a table as four columns, so expense_code() joins them and set_expense_code() splits
 * them again, while other codes stay in one column. codes_as_kept() shows the usual path: the code
 * is assembled, its administrator replaced, its tail cut by CodeLengths and the result written
 * back, after which equal codes are merged.
 */
#include "calc/budget_codes.h"

#include "calc/scheme_options.h"
#include "table/lookup.h"

namespace zelmina {

QString common_administrator(bool keeps_administrator, bool takes_kppp, const QString& kppp) {
    if (!keeps_administrator) return u"000"_s;
    // An empty result tells set_administrator() to leave the codes alone; a `kppp` that is not
    // three characters long gives it too, since it would not fill the administrator's place
    // exactly.
    return takes_kppp && kppp.size() == 3 ? kppp : QString();
}

QString with_administrator(const QString& code, const QString& administrator) {
    return code.isEmpty() ? code : overlay(code, 1, administrator);
}

void set_administrator(Table& rows, const TextColumn& code, const QString& administrator) {
    if (administrator.isEmpty()) return;
    for (Row row : rows) row[code] = with_administrator(row[code], administrator);
}

SubKindFold::SubKindFold(const Table& classifier) {
    for (ConstRow entry : classifier) {
        // Kept without the administrator, characters 4 to 20, so that a reporting code matches
        // whichever administrator the row has.
        if (!entry[col::kod_ot].isEmpty()) reporting_codes_.insert(slice(entry[col::kod_ot], 4, 17));
    }
}

QString SubKindFold::operator()(const QString& code) const {
    // Characters 14 to 17 are overwritten: 90111301991010001130 becomes 90111301991010000130,
    // unless its characters 4 to 20 are among the reporting codes.
    return code.isEmpty() || reporting_codes_.contains(slice(code, 4, 17)) ? code : overlay(code, 14, u"0000");
}

void SubKindFold::apply(Table& rows) const {
    for (Row row : rows) row[col::kod] = (*this)(row[col::kod]);
}

std::optional<ConstRow> classifier_entry(const Lookup& classifier, QStringView code) {
    const QString own = slice(code, 4, 17);
    if (const auto entry = classifier.find({own})) return entry;
    // Ten characters of classification, the zero sub-kind and the three of the analytic group make
    // 17, the length of the key. When the code already has a zero sub-kind the two keys are equal
    // and a second search would find nothing new.
    const QString general = slice(code, 4, 10) + u"0000"_s + slice(code, 18, 3);
    return general == own ? std::nullopt : classifier.find({general});
}

QString expense_code(ConstRow row) {
    // slice() pads each part to its width, so a short or empty one does not shift those after it.
    return slice(row[col::ved], 1, 3) + slice(row[col::rasd], 1, 4) + slice(row[col::cst], 1, 10) +
           slice(row[col::vid], 1, 3);
}

void drop_article_and_kind(Table& rows) {
    for (Row row : rows) {
        if (!row[col::cst].isEmpty()) row[col::cst] = "0000000000";
        if (!row[col::vid].isEmpty()) row[col::vid] = "000";
    }
}

void set_expense_code(Row row, QStringView code) {
    row[col::ved] = slice(code, 1, 3);
    row[col::rasd] = slice(code, 4, 4);
    row[col::cst] = slice(code, 8, 10);
    row[col::vid] = slice(code, 18, 3);
}

SectionClassifier section_classifier(int section) {
    if (section == 1) return {u"dohod"_s, u"FVoc_Dohod"_s};
    if (section == 2) return {u"ras_cl"_s, u"FVoc_Ras_cl"_s};
    return {u"ist_fin"_s, u"FVoc_Ist"_s};
}

Table expense_code_offers() {
    return Table({integer_field(col::id), text_field(col::ved, 4), text_field(col::rasd, 5), text_field(col::cst, 11),
                  text_field(col::vid, 9), text_field(col::eco_st, 4), text_field(col::eco_name, 254)});
}

void offer_expense_code(Table& offers, QStringView code, const QString& kosgu, const QString& name) {
    const Row entry = offers.append();
    set_expense_code(entry, code);
    entry[col::eco_st] = kosgu;
    entry[col::eco_name] = name;
}

void drop_sub_kind(Table& rows) {
    // An empty classifier gives no reporting codes, so no code is spared.
    SubKindFold(Table()).apply(rows);
}

bool names_administrators(const Table& rows, const TextColumn& code) {
    return rows.any([&](ConstRow row) { return !row[code].isEmpty() && !row[code].startsWith(u"000"); });
}

bool lacks_administrators(const Table& rows, const TextColumn& code) {
    return !names_administrators(rows, code) && rows.any([&](ConstRow row) { return !row[code].isEmpty(); });
}

QString plan_disagreement(const TextColumn& code, bool keeps_administrator) {
    const QString text = keeps_administrator ? "План записан без учёта %1.\nРасчёт выполняется с учётом %1.\n\n"
                                             : "План записан с учётом %1.\nРасчёт выполняется без учёта %1.\n\n";
    return text.arg(code == col::ved ? "РБС" : "Администратора");
}

QString reduced_code(QStringView code, int kept) {
    if (code.isEmpty()) return {};
    // The clamp keeps the three characters of the administrator whatever `kept` says, and the
    // total within 20.
    return code.left(3 + std::clamp(kept, 0, 17)).toString().leftJustified(20, u'0', true);
}

QString expense_code_kept(QStringView code, int kept) {
    if (code.isEmpty()) return {};
    // Lengths after the administrator at which a part ends: 2 within the section, 4 for the
    // section, 14 with the ten of the target article, 17 with the kind.
    const int whole = kept >= 12 ? 17 : kept >= 5 ? 14 : kept >= 3 ? 4 : kept >= 1 ? 2 : 0;
    return code.left(3 + whole).toString().leftJustified(20, u'0', true);
}

CodeLengths::CodeLengths(const Table& lines, const IntColumn& section) {
    for (ConstRow line : lines) {
        const int number = line[section];
        // The range is tested first because the number indexes the arrays. `known_` is separate
        // because 0 is a valid length and could not mark a section as not yet seen.
        if (number < 1 || number > 3 || known_[number]) continue;
        known_[number] = true;
        kept_[number] = line[scheme_col::kol_zn];
    }
}

int CodeLengths::of(int section) const {
    return section >= 1 && section <= 3 ? kept_[section] : 0;
}

QString CodeLengths::reduce(QStringView code, int section) const {
    return section >= 1 && section <= 3 ? reduced_code(code, kept_[section]) : code.toString();
}

Table codes_as_kept(const Table& codes, int section, bool keeps_administrator, const CodeLengths& lengths) {
    Table kept = codes;
    for (Row row : kept) {
        QString code = section == 2 ? expense_code(row) : QString(row[col::kod]);
        if (!keeps_administrator) code = with_administrator(code, u"000"_s);
        code = lengths.reduce(code, section);
        if (section == 2) {
            set_expense_code(row, code);
        } else {
            row[col::kod] = code;
        }
    }
    // Merging comes last, as different codes become equal only after the changes: with no
    // administrator and 4 characters kept, 90101130000000110244 and 90201130000000110130 both
    // become 00001130000000000000.
    return kept.distinct(section == 2 ? expense_code_parts : Columns{col::kod});
}

}  // namespace zelmina
