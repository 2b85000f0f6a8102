#pragma once

#include "base/dialogs.h"
#include "table/requests.h"
#include "table/table.h"

namespace zelmina {

// The background of a cell.
enum class Tint {
    none,
    computed,   // RGB(234,234,223): totals and cells that are not entered
    error,      // RGB(247,139,136): control lines and cells in error
    warning,    // RGB(255,255,139)
    inactive,   // RGB(212,208,200): the cell does not apply
    confirmed,  // RGB(0,255,64)
    option,     // RGB(198,255,255): a choice that an import offers
};

// What the code picker offers for a cell, and what a chosen entry gives the row.
struct PickOffer {
    PickRequest request = {};                                 // empty: the form's own dictionary, whole
    std::function<void(Row row, ConstRow chosen)> take = {};  // empty: the entry's columns, but amounts and `id`
    std::optional<Message> refusal = {};                      // there is nothing to choose, and the user is told why
    Columns apart = {};  // the dictionary's columns that only share their names with the report's, which `take` reads
};

// How a column's codes are chosen: by a double click, which replaces the cell's code, or by "Выбрать коды из
// справочника" on it, which adds a row for each code chosen. The engine opens the picker, asks, and puts the codes
// in; a form says only what differs.
//
//     key_column(col::kod, u"4.Код ИФДБ", 150).picker({.offer = ifdb_codes, .added = CodePicker::Added::after_current,
//                                                      .inherited = {col::str_num, col::eco_st}})
struct CodePicker {
    // Where the rows of added codes go.
    enum class Added { none, after_current, at_end };

    // What the rows are ordered by afterwards.
    enum class Order { kept, candkey_when_added, candkey };
    // Where the cursor goes once codes are added: to the first of them where they follow the current row, to the
    // last row, or back to the row that was current.
    enum class Focus { first_added, last_row, current };

    // The offer for the row that the user is on, if any; `replaces` when its code is to be replaced. Nothing where
    // the column offers nothing there.
    std::function<std::optional<PickOffer>(std::optional<ConstRow> current, bool replaces)> offer = {};
    Added added = Added::at_end;
    Columns inherited = {};       // what an added row takes from the current one
    Columns cleared = {};         // of those, what it leaves empty
    RowTest fills_current = {};   // the first code chosen goes into the current row where it passes
    bool passes_present = false;  // codes that the report has are not added again
    Columns present_by = {};      // what tells those codes; empty: the columns of the line's key that entries have
    Columns distinct = {};        // the entries chosen are taken once for each of these
    Order order = Order::kept;
    Focus focus = Focus::first_added;
    bool keeps_clicked_row = false;  // a double click's code comes as a row of its own; the clicked row stays as it was
    bool totals_after = false;       // the totals run once the codes are in, as the rows they total have changed
    QString replacing = u"Заменить код?"_s;  // the question before a double click's code takes the cell's place
};

// The form's own dictionary, opened whole with the report's codes ticked, which adds the codes that the report lacks.
// `offer` may narrow it.
CodePicker own_dictionary(std::function<std::optional<PickOffer>(std::optional<ConstRow>, bool)> offer = {});

// One column of a form, as the grids, the consolidation, the print and the exchange see it.
// Made by the functions below and refined by chaining:
//
//     key_column(col::kod, u"3.Код дохода по БК", 150).mask(dohod_mask).picker().red_if(wrong_budget_level)
struct ReportColumn {
    // What the column is to a consolidation.
    enum class Role {
        none,
        key,     // shown in every layout
        summed,  // can be laid out by organisation or by month
        linear,  // shown in the linear layout only
    };
    // Where the totals take the column's value from.
    enum class Source { row, scheme, dictionary };

    struct Colour {
        RowTest when;
        Tint tint;
        bool in_entry_only = false;  // a consolidation's rows are not coloured so
    };

    ColumnName field;
    QString caption;
    int width = 100;  // in pixels
    Role f_kons = Role::none;
    Source source = Source::row;
    bool is_amount = false;
    bool in_roubles = true;  // an amount of money, which the thousands of roubles divide; not a count of people
    bool is_shown = true;
    bool is_exchanged = true;
    bool is_frozen = false;
    bool is_read_only = false;
    bool is_check_box = false;
    bool takes_total = false;               // a figure may be typed on a total line too, where the totals keep it
    bool has_picker = false;                // a double click chooses the code
    std::optional<CodePicker> code_picker;  // how, where it is not the form's own dictionary
    int codes_in_view = 3;                  // a list of accounts in a cell has room for so many whole
    bool wraps = false;                     // a longer text breaks into lines, and its row grows to hold them
    std::optional<ColumnName> continued;    // the column whose text this one goes on with: the form's column is both
    QString input_mask;
    std::function<QString(ConstRow)> row_mask;  // in place of input_mask, where it depends on the row
    std::vector<Colour> colours;                // the first that holds decides
    QDate dbeg, dend;                           // between these days the column must exist

    // Each of these gives the column as a new value, so that `column = std::move(column).red_if(...)` keeps all
    // that the column had: a reference to itself would be moved into itself, which empties its lists.
    ReportColumn role(Role value) && { return std::move(*this).with(f_kons, value); }
    ReportColumn from_scheme() && { return std::move(*this).with(source, Source::scheme); }
    ReportColumn shown(bool value) && { return std::move(*this).with(is_shown, value); }
    ReportColumn not_exchanged() && { return std::move(*this).with(is_exchanged, false); }
    ReportColumn frozen(bool value = true) && { return std::move(*this).with(is_frozen, value); }
    ReportColumn read_only() && { return std::move(*this).with(is_read_only, true); }
    ReportColumn editable() && { return std::move(*this).with(is_read_only, false); }
    ReportColumn check_box() && { return std::move(*this).with(is_check_box, true); }
    ReportColumn typed_on_totals() && { return std::move(*this).with(takes_total, true); }
    ReportColumn counted() && { return std::move(*this).with(in_roubles, false); }
    ReportColumn picker() && { return std::move(*this).with(has_picker, true); }
    ReportColumn picker(CodePicker how) && {
        code_picker = std::move(how);
        return std::move(*this).picker();
    }
    ReportColumn codes_in_view_of(int count) && { return std::move(*this).with(codes_in_view, count); }
    ReportColumn wrapped() && { return std::move(*this).with(wraps, true); }
    ReportColumn continues(const ColumnName& other) && {
        return std::move(*this).with(continued, std::optional(other));
    }
    ReportColumn mask(QStringView value) && { return std::move(*this).with(input_mask, value.toString()); }
    ReportColumn mask_by(std::function<QString(ConstRow)> value) && { return std::move(*this).with(row_mask, value); }
    ReportColumn tint_if(Tint tint, RowTest when) &&;
    ReportColumn red_if(RowTest when) && { return std::move(*this).tint_if(Tint::error, std::move(when)); }
    ReportColumn yellow_if(RowTest when) && { return std::move(*this).tint_if(Tint::warning, std::move(when)); }

private:
    template <class T>
    ReportColumn with(T& attribute, T value) && {
        attribute = std::move(value);
        return std::move(*this);
    }
};

using ReportColumns = std::vector<ReportColumn>;

// A name or a code: frozen, read-only, and shown in every consolidation.
ReportColumn key_column(const ColumnName& field, QStringView caption, int width);
// A key that the user enters or picks, such as a counterparty's name or code: it scrolls with the amounts.
ReportColumn picked_key_column(const ColumnName& field, QStringView caption, int width);
// Entered, and summed in a consolidation.
ReportColumn amount_column(const ColumnName& field, QStringView caption, int width = 100);
// Entered text, date or number that a consolidation leaves out.
ReportColumn plain_column(const ColumnName& field, QStringView caption, int width);
// Exchanged but never shown.
ReportColumn hidden_column(const ColumnName& field);

// The columns of a form that the body of the budget makes once from its members' forms, as a balance: none of them
// is laid out by organisation or by month, so the form has no «Свод».
ReportColumns without_consolidation(ReportColumns columns);

// A digit of a row's error code `id`. As a row test it says whether the row has it.
struct ErrorDigit {
    int digit;

    bool operator()(ConstRow row) const;
};

// Appends the digit to the error code of the rows that fail.
void mark_rows(Table& rows, ErrorDigit error, const RowTest& fails);

}  // namespace zelmina
