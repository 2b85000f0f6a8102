#pragma once

// 0503324, the use of inter-budget transfers received from the federal budget, in three parts over one scheme:
// the movement of the targeted funds, their spending, and the reasons of the balances that are left.

#include "app/organisation_types.h"
#include "reports/engine/creport.h"

namespace zelmina::f324 {

constexpr int movement = 1, spending = 2, reasons = 3;  // the sections of the scheme, one for each part

inline constexpr TextColumn adm{u"adm"};  // part 2: the chapter of part 1's `ved`
// A target article's name in the classifier runs on in `st_name1` and `st_name2`.
inline const Columns article_name{col::st_name, col::st_name1, ColumnName(u"st_name2")};

// Of the scheme, for the whole of it.
inline constexpr FlagColumn voc_adm1{u"voc_adm1"};  // the administrator becomes the chief administrator's code
inline constexpr FlagColumn voc_sum{u"voc_sum"};    // a new report takes an earlier one's amounts
inline constexpr FlagColumn voc_null{u"voc_null"};  // target articles are totalled without their first five digits
inline constexpr FlagColumn voc_vid{u"voc_vid"};    // expense codes keep their kind
inline constexpr IntColumn proc_ot{u"proc_ot"};     // part 3: above which share of the receipts a balance is listed

inline const QString chapter_total = QStringLiteral("- по коду главы ");

// The name of a part's grand total, as the scheme gives it.
QString grand_total_name(const Table& scheme, int section);
// A scheme option as the first line of a section has it.
bool section_option(const Table& scheme, int section, const FlagColumn& option);
// An option of the whole scheme, which the editor writes into every line: as the first line has it, of whichever
// section that is.
bool scheme_option(const Table& scheme, const FlagColumn& option);

// How totals give a code its administrator: "000" without `voc_adm`, else the chief administrator's code, padded
// to three digits, with `voc_adm1`. An empty code stays empty unless `voc_adm1` makes it the chief administrator's.
QString totalled_administrator(const QString& code, bool voc_adm, bool voc_adm1, const QString& kppp);
// How a consolidation does: the same, but the chief administrator's code goes as it is, and only with both options.
QString summed_administrator(const QString& code, bool voc_adm, bool voc_adm1, const QString& kppp);

// "00000" in place of the first five digits of a target article; `keeps_empty` leaves an empty one so.
QString without_programme(const QString& article, bool keeps_empty);

// A part of the form.
class TransferPart : public creport {
public:
    using creport::creport;

protected:
    // Of an organisation, its part as the filler of the form makes it from the postings; nothing of none.
    Calculation from_postings() override;

    // Whose report is the sum of the others': the budget's or the chief administrator's, of the budget's own funds.
    bool sums_others() const;
    const QString& kppp() const { return kppp_; }

    // "Создать отчет" makes nothing where the organisation has saved lines of the month that pass `counts`.
    bool holds_saved_lines(const RowTest& counts) const;
    // Else it offers the organisation's lines of three months back, then of last month, then the other
    // organisations' of this month, each where it has lines that pass `counts`. The lines are taken once for each
    // `key`. Its own earlier month keeps the amounts but `cleared`, and all of them when the scheme carries sums;
    // the others' month keeps none.
    bool starts_from_earlier(const RowTest& counts, const Columns& key, const Columns& cleared);

private:
    QString kppp_ = context().kppp();
};

}  // namespace zelmina::f324
