#pragma once

#include "exchange/import/preview.h"

namespace zelmina {

namespace import_col {

inline constexpr TextColumn form_kod{u"form_kod"};  // empty in a line of the summary
inline constexpr TextColumn form_name{u"form_name"};
inline constexpr FlagColumn inc_ot{u"inc_ot"};      // есть отчёт: one is saved already
inline constexpr FlagColumn form_inc{u"form_inc"};  // it was received
inline constexpr FlagColumn exp_inc{u"exp_inc"};    // it is to be saved

}  // namespace import_col

// "Список форм" of the import window: a row for each form, and after them the summary of the last reading.
class ImportList {
public:
    ImportList(const Context& context, const ImportTarget& target);

    const Table& rows() const { return rows_; }
    // At first the forms that the organisation makes under its kinds of support, but the accounts; after a reading
    // those that were received or are saved.
    static bool is_shown(ConstRow row);
    static bool is_in_error(ConstRow row);

    // Takes away the marks of a reading.
    void clear();
    void mark(const std::vector<PreviewPage>& pages, bool into_open_report);
    void set_summary(const QStringList& lines);
    void set_flag(std::size_t row, const FlagColumn& column, bool value) { rows_[row][column] = value; }

    bool is_to_be_saved(const FormRow& form) const;

private:
    std::optional<std::size_t> row_of(const FormRow& form) const;

    const Context& context_;
    std::vector<FormRow> forms_;  // of the first rows
    Table unmarked_;
    Table rows_;
};

}  // namespace zelmina
