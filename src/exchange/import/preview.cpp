/*
 * Turns one table that was read into a page the user can inspect. The rows are brought into the
 * export structure, corrected by the form's hooks and given a default kind of support; only then
 * are columns and colours built from them, and the search for faults runs the tests of those
 * colours over the same rows. After that a page's choices change through set_choice, which touches
 * the page's rows alone.
 */
#include "exchange/import/preview.h"

#include "base/error.h"
#include "calc/totals/link_totals.h"
#include "exchange/import/coercion.h"
#include "exchange/import/destinations.h"
#include "exchange/package/layout.h"
#include "exchange/package/shown_columns.h"
#include "reports/engine/creport.h"
#include "reports/engine/exchange_hooks.h"
#include "table/amounts.h"

namespace zelmina {
namespace {

constexpr TextColumn f_chet{u"f_chet"};
constexpr FlagColumn vkl_f_chet{u"vkl_f_chet"};
constexpr QStringView choice_prefix = u"vkl_";

// A choice for the whole report goes by INN instead of by code. It also raises no error by itself
// and takes no marks of whole lines.
bool is_report_choice(const ColumnName& choice) {
    return choice.view().startsWith(u"vkl_gr");
}

// Rows.

Table in_export_layout(const creport& report, const ReadTable& read) {
    // Only an `older` table needs the form's hook, and a form without hooks takes its rows
    // unchanged.
    const ExchangeHooks* hooks = exchange_hooks(report);
    switch (read.layout) {
        case ReadTable::Layout::older: return hooks ? hooks->import_old_layout(read.rows) : read.rows;
        case ReadTable::Layout::krista: return from_krista(report, read.rows);
        case ReadTable::Layout::exported: break;
    }
    return read.rows;
}

// A table without any of the form's amounts would be saved as a report of zeros.
void check_layout(const Table& read, const Table& structure) {
    const Columns amounts = amount_columns(structure);
    // One amount column that was read is enough to pass. A structure without amounts passes too,
    // since there is nothing to compare it by.
    if (!amounts.empty() && std::ranges::none_of(amounts, [&](const auto& one) { return was_read(read, one); })) {
        throw Error("Неизвестная структура таблицы: в ней нет ни одной графы этой формы.");
    }
}

Table rows_for(const creport& report, const ReadTable& read, ImportVariant variant) {
    const Table converted = in_export_layout(report, read), structure = export_structure(report);
    check_layout(converted, structure);
    Table rows = coerced(converted, structure);
    for (Row row : rows) {
        row[col::inn] = row[col::inn].trimmed();
        QString kind = row[col::plat_mark];
        // The first window drops each asterisk, so `A*` becomes `A`. What is left is compared
        // whole with the organisation's own kinds in ReportImport, so a stray character here would
        // make the row one of an unknown kind.
        if (variant == ImportVariant::first) kind.remove(u'*');
        row[col::plat_mark] = kind.trimmed();
    }
    return rows;
}

// The first kind in the list that makes this form supplies the mark. Rows that already have a mark
// keep it, and when no kind makes the form the blanks stay blank.
void give_default_kind(Table& rows, const creport& report) {
    const SupportKinds kinds(report.context().folder());
    const auto usual = std::ranges::find_if(
        kinds.all(), [&](const SupportKind& kind) { return kind.makes(listed_code(report.form())); });
    if (usual == kinds.all().end()) return;
    rows.update(equals(col::plat_mark, ""), [&](Row row) { row[col::plat_mark] = usual->plat_mark; });
}

// Columns.

bool is_foreign_account(ConstRow row) {
    // Only the first six characters count: 120551001 and 120551002 belong together, 120551001 and
    // 120561001 do not. Calculated lines and lines without amounts in the two columns are passed
    // over.
    return row[col::chet].left(6) != row[f_chet].left(6) && !row[col::calc_mark] &&
           has_amounts(row, {col::c[6], col::c[7]});
}

// Some forms mark whole lines, in place of what each column would mark by itself.
RowTest marked_lines(const FormRow& form) {
    // An empty test means that the form marks no whole lines; preview_columns checks for that
    // before it uses the result.
    switch (form.handling.import_marks) {
        case FormHandling::Marks::by_column: return {};
        case FormHandling::Marks::line_999: return equals(col::str_num, 999);
        case FormHandling::Marks::lines_with_3_or_8: break;
    }
    return [](ConstRow row) {
        const QString number = row.value(col::str_num).to_string();
        return number.contains(u'3') || number.contains(u'8');
    };
}

// Both tests hold copies of the month and the INN, because they live on in the columns after this
// function returns. A row passes as the organisation's own with the full INN or with just the four
// characters cut out of it.
ReportColumns naming_columns(const Context& context, const QString& inn) {
    const auto is_other_month = [month = context.ReportMonth()](ConstRow row) { return row[col::month_n] != month; };
    const auto is_other_inn = [inn](ConstRow row) { return !one_of(row[col::inn], inn, slice(inn, 5, 4)); };
    return {plain_column(col::month_n, u"Месяц", 50).read_only().red_if(is_other_month),
            plain_column(col::inn, u"ИНН (код) организации", 70).read_only().red_if(is_other_inn),
            plain_column(package_col::org_name, u"Наименование организации", 120).read_only(),
            plain_column(col::plat_mark, u"ВФО", 50).read_only()};
}

// Of the form's own marks only those on the plan and on a whole budget code matter to the receiver; the second
// window keeps the plan's alone, whatever they mark.
ReportColumns form_columns(const creport& report, const Table& rows, ImportVariant variant) {
    ReportColumns columns = exported_columns(report.description(), rows);
    for (ReportColumn& column : columns) {
        // This can only show more columns, never hide one that the form shows already.
        const ColumnName& name = column.field;
        // Each account shows only its own requisites, but the page holds them all.
        column.is_shown |= rows.any([&](ConstRow row) { return !row.value(name).is_empty(); });
        column.has_picker = false;
        std::erase_if(column.colours, [&](const ReportColumn::Colour& colour) {
            if (variant == ImportVariant::second) return name != col::plan;
            return colour.tint != Tint::error || !one_of(name.view(), u"plan", u"kodbk");
        });
        // Assigned after the marks were thinned out above, so that it survives in both windows.
        if (report.form().is_account() && one_of(name, col::chet, f_chet)) {
            column.colours = {{is_foreign_account, Tint::error}};
        }
    }
    return columns;
}

// The order of the steps is the order on the screen: naming columns, the form's choices, the
// form's own columns, the notes. Colours come last, when all the columns are there.
ReportColumns preview_columns(const creport& report, const ImportPreview& preview, const ImportTarget& target,
                              ImportVariant variant) {
    ReportColumns columns = naming_columns(report.context(), target.organisation.inn);
    std::ranges::copy(preview.choices, std::back_inserter(columns));
    for (const ReportColumn& column : form_columns(report, preview.rows, variant)) {
        // The first column of a field wins. Month, INN and kind keep the read-only columns made
        // above, and a choice is not shown a second time.
        if (std::ranges::count(columns, column.field, &ReportColumn::field) == 0) columns.push_back(column);
    }
    columns.push_back(plain_column(package_col::mdk, u"Примечания", 130).read_only());

    // In the second window every column keeps its own marks.
    const RowTest lines = variant == ImportVariant::first ? marked_lines(report.form()) : RowTest{};
    // An obligation's line is marked for its account above all, which shows its mark too.
    const bool marks_accounts = report.form().handling.import_marks == FormHandling::Marks::lines_with_3_or_8;
    for (ReportColumn& column : columns) {
        const bool is_account = marks_accounts && one_of(column.field, col::chet, f_chet);
        // A column that marks nothing by itself stays unmarked, save the account columns of a form
        // that marks lines with 3 or 8.
        if (lines && (!column.colours.empty() || is_account) && !is_report_choice(column.field)) {
            // A row of another month or of another organisation is no line of the form, and stays marked as such.
            if (one_of(column.field, col::month_n, col::inn)) {
                column.colours.push_back({lines, Tint::error});
            } else {
                column.colours = {{lines, Tint::error}};
            }
        }
        // find_faults runs each test that is left over these same rows, so one that does not work
        // on them has to go before that.
        std::erase_if(column.colours, [&](const auto& colour) { return !works_on(preview.rows, colour.when); });
    }
    return columns;
}

// What the user should look at.

void find_faults(PreviewPage& page, const ReportColumns& choices, ImportVariant variant) {
    const Table& rows = page.rows;
    // Settlements report their faults account by account, other forms for the page as a whole.
    // Without the flag column, a choice other than a whole report's means unknown codes; no
    // choices, or only choices of the whole report, give no error.
    if (rows.has(vkl_f_chet)) {
        for (const QString& account : rows.filter(equals(vkl_f_chet, false)).distinct({f_chet}).values(f_chet)) {
            page.faulty_accounts << account.trimmed();
        }
    } else {
        page.has_errors = !std::ranges::all_of(choices, is_report_choice, &ReportColumn::field);
    }

    // `parts` must hold at least one form, as its first one says whether control lines are looked
    // for. The second window asks only `dynamic999`.
    const bool has_control_lines = page.look.dynamic999 || (variant == ImportVariant::first &&
                                                            page.parts.front().handling.import_opens_on_control_line);
    if (const auto line = has_control_lines ? rows.find(is_control_line) : std::nullopt) {
        page.has_errors = page.suspect = true;
        page.opening_row = line->index();
    }
    // Of the colours only the error tint makes a page suspect. The flag is only ever raised here,
    // so a control line found above still counts.
    for (const ReportColumn& column : page.look.columns) {
        for (const ReportColumn::Colour& colour : column.colours) {
            page.suspect |= colour.tint == Tint::error && rows.any(colour.when);
        }
    }
}

void open_on_account(PreviewPage& page, const QString& account) {
    const Table& rows = page.rows;
    // The exact account comes first, then the first row that shares its first six characters. When
    // neither is found the opening row stays as it was.
    auto row = rows.find([&](ConstRow one) { return one[f_chet].trimmed() == account; });
    if (!row) row = rows.find([&](ConstRow one) { return one[f_chet].left(6) == account.left(6); });
    if (row) page.opening_row = row->index();
}

}  // namespace

PreviewPage preview_of(creport& report, std::vector<FormRow> parts, const ReadTable& read, const ImportTarget& target,
                       const ImportOptions& options, ImportVariant variant) {
    ImportPreview preview{rows_for(report, read, variant)};
    // The hooks may change both rows and choices, so they run before the default kind is given and
    // before the columns are built from the two.
    if (ExchangeHooks* hooks = exchange_hooks(report)) hooks->import_preview(preview, options);
    give_default_kind(preview.rows, report);

    PreviewPage page{.caption = page_caption(report.form()),
                     .parts = std::move(parts),
                     .rows = preview.rows,
                     .look = {.columns = preview_columns(report, preview, target, variant),
                              .dynamic999 = report.description().dynamic999}};
    find_faults(page, preview.choices, variant);
    // Runs after find_faults, so that the account that is open takes precedence over a control
    // line as the opening row.
    if (target.open_report && report.form().is_account()) open_on_account(page, report.form().form_num);
    return page;
}

bool is_import_choice(const ColumnName& column) {
    return column.view().startsWith(choice_prefix);
}

void set_choice(PreviewPage& page, std::size_t row, const ColumnName& choice, bool ticked) {
    // A row that has nothing to choose, as a total line, ticks nothing for the others either.
    if (page.rows[row].value(choice).is_null()) return;
    // The key column is the choice's name without its prefix: `vkl_f_chet` ticks all rows with the
    // same `f_chet`. A name that starts with `vkl_gr` goes by INN.
    const ColumnName key =
        is_report_choice(choice) ? ColumnName(col::inn) : ColumnName(choice.view().sliced(choice_prefix.size()));
    const Value code = page.rows[row].value(key);
    page.rows.update([&](ConstRow other) { return other.value(key) == code && !other.value(choice).is_null(); },
                     [&](Row other) { other.set(choice, ticked); });
}

}  // namespace zelmina
