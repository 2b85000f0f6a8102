#pragma once

// What the four sections of 0503775 share: their columns, the scheme's options, the pairs of KOSGU and kind of
// expense that their codes are checked by, the reshaping of imported rows, and the clearing of a month's rows of the
// whole form when an import is saved.

#include <QSet>

#include "reports/engine/import_options.h"
#include "table/table.h"

namespace zelmina {

class Transaction;
class YearFolder;

namespace obligations_775 {

inline constexpr IntColumn rasdeln{u"rasdeln"};  // the section of the report, in the scheme
inline constexpr TextColumn kodbk{u"kodbk"}, inn_775{u"inn_775"}, kod_name{u"kod_name"};
inline constexpr TextColumn maska{u"maska"};        // a character for each column that a row's mask can close
inline constexpr FlagColumn voc_1{u"voc_1"};        // section 2 is copied from section 1
inline constexpr FlagColumn voc_738{u"voc_738"};    // the figures come from the saved 0503738, not from postings
inline constexpr FlagColumn voc_exp{u"voc_exp"};    // the institution's kinds of support print and export as one
inline constexpr FlagColumn voc_rasd{u"voc_rasd"};  // expense codes keep their section and subsection

// The base tables of the four sections.
inline constexpr QStringView section_tables[] = {u"g1_775", u"g2_775", u"g3_775", u"g4_775"};

// Which kinds of expense go with which KOSGU: the rows of `pril5` that have a kind of their own, "000" of the
// purchase of financial assets not among them.
class KosguKinds {
public:
    explicit KosguKinds(const YearFolder& folder);

    // The KOSGU at the end of the row's account goes with the kind at the end of its code.
    bool admits(ConstRow row) const;
    bool admits(const QString& kosgu, const QString& kind) const { return pairs_.contains(kosgu + u'|' + kind); }
    // Some kind goes with this KOSGU for 0503710.
    bool has_kosgu(const QString& kosgu) const { return with_kinds_.contains(kosgu); }

private:
    QSet<QString> pairs_, with_kinds_;
};

// What other programs give, made into rows of the form: the code split from an account that carries it, each row in
// the part of its KOSGU, codes without blanks or points and of twenty characters, dates without points. A package of
// our own brings the rows as they were saved.
Table shaped_import(const YearFolder& folder, Table rows, const ImportOptions& options, const Columns& dates);

// A file that brings several kinds of support at once, Keysystems' or a joined one of 1C: each row is of the kind
// whose digit begins its account, where the accounts begin with more than one digit and the digit is a kind's.
void kinds_by_account(const YearFolder& folder, Table& rows, const ImportOptions& options);

// The work of an import's save: this month's rows of all four sections of every organisation with the INN that the
// import saves (`saved`, every one when it has none) go, but those of the report that the save writes itself. Only
// the first save of one import clears: `cleared` remembers the INNs of that import whose rows went.
std::function<void(Transaction&)> clear_sections_of_inn(const YearFolder& folder, const QString& inn, int month,
                                                        const QString& own_table, int own_id,
                                                        std::shared_ptr<std::set<QString>> cleared,
                                                        const std::optional<std::set<int>>& saved = std::nullopt);

// The rows of all the kinds of support as those of one: accounts begin with "0", the kind is "ГМЗ", and rows that
// are then equal are summed.
Table kinds_as_one(const Table& rows, const Columns& amounts);

}  // namespace obligations_775
}  // namespace zelmina
