/*
 * Lays out the printed forms and explanatory notes as workbooks full of placeholders such as
 * <TEXT1>. Both kinds go through FormSheet, which places each block below the last, so the order
 * of the calls is the order on paper and finish() comes last. The header kind of a form chooses
 * its requisites and its signatures. A form gets one sheet for each sheet described, while a note
 * has a single sheet with titled sections instead of tables.
 */
#include "templates/template_design.h"

#include "reports/engine/print.h"
#include "templates/form_sheet.h"

namespace zelmina {
namespace {

using Header = PrintTemplate::Header;
using Requisites = std::vector<FormSheet::Requisite>;

constexpr int format_lines = 10, marked_tables = 4;

const QString as_of_date = u"<DATE>=на dd MM2 YY г."_s;

// An institution's form names its kind of support, unless it covers every kind.
Requisites requisites_for(Header header, bool names_support, const QString& okud, const QString& units,
                          const QString& okei, bool periodic = false) {
    // Every header kind starts from these two lines. Their order matters, since the district
    // branch removes the first and writes on the one left.
    Requisites lines{{"", "Форма по ОКУД", okud}, {"", "Дата", "<DATE>=d0.mm.YY"}};
    if (header == Header::budget) {
        lines.insert(lines.end(), {{"Наименование организации: <TEXT1>", "по ОКПО", "<TEXT11>"},
                                   {"", "Глава по БК", "<TEXT18>"},
                                   {"Наименование бюджета: <TEXT10>", "по ОКТМО", "<TEXT19>"}});
    } else if (header == Header::institution) {
        lines.insert(lines.end(),
                     {{"Учреждение: <TEXT1>", "по ОКПО", "<TEXT11>"},
                      {"Учредитель: <TEXT15>", "по ОКТМО", "<TEXT20>"},
                      {"Орган, осуществляющий полномочия учредителя: <TEXT16>", "Глава по БК", "<TEXT22>"}});
        if (names_support) {
            lines.push_back(
                {"Вид финансового обеспечения (деятельности): <TEXT2>", "", u"<TEXT%1>"_s.arg(support_code_text)});
        }
    } else {
        // A district's appendix is none of the public forms: it has no OKUD code, only its date and its district.
        lines.erase(lines.begin());
        // After the erase the date is the only line, so back() is the date line. This has to
        // happen before the optional lines below are added.
        lines.back().words = "<TEXT1>";
    }
    if (periodic) lines.push_back({u"Периодичность: <TEXT%1>"_s.arg(periodicity_text)});
    // Empty units leave out the whole line together with its code; district forms rely on this.
    if (!units.isEmpty()) lines.push_back({"Единица измерения: " + units, "по ОКЕИ", okei});
    return lines;
}

std::vector<FormSheet::Signature> signatures_for(Header header) {
    if (header == Header::district)
        return {{"<TEXT29>", "<TEXT26>"}, {"<TEXT31>", "<TEXT27>"}, {"<TEXT30>", "<TEXT28>"}};
    // Only the second title is given its usual wording, because the row's height cannot be judged
    // from the short placeholder.
    return {{"<TEXT39>", "<TEXT3>"},
            {"<TEXT41>", "<TEXT9>", "Руководитель финансово-экономической службы"},
            {"<TEXT40>", "<TEXT4>"}};
}

// Sheets are numbered from 1. The first carries the title and requisites, the last the signatures,
// and a form of one sheet has both.
void draw_sheet(const Sheet& sheet, const PrintTemplate& form, int number) {
    const PrintSheet& described = form.sheets[number - 1];
    if (described.columns.empty()) throw Error(u"В шаблоне %1 нет ни одной графы."_s.arg(form.templ_name));
    std::vector<int> widths;
    std::ranges::transform(described.columns, std::back_inserter(widths), FormSheet::width_of);

    // The columns before the first amount are the keys repeated on every page: with two text
    // columns and then amounts, keys is 2. Without an amount column the search ends at end(), and
    // all columns count as keys.
    const auto keys = std::ranges::find(described.columns, PrintColumn::Kind::amount, &PrintColumn::kind);
    FormSheet page(sheet, widths, int(keys - described.columns.begin()));
    if (number == 1) {
        page.title(form.title, 10);
        page.requisites(as_of_date, requisites_for(form.header, !form.every_kind, u"<TEXT%1>"_s.arg(okud_text),
                                                   form.header == Header::district ? "" : "<TEXT25>",
                                                   u"<TEXT%1>"_s.arg(okei_text), says_how_often(form)));
    }
    page.title(described.heading, 9);
    // A format line is known by its number throughout the workbook, so each sheet has its own.
    page.table(described.columns, print_table_name(number), std::min(number, format_lines));
    // Sheets 1 to 4 get <TEXT48> to <TEXT51>. Later sheets get an empty line of words in the same
    // place.
    page.words(number <= marked_tables ? u"<TEXT%1>"_s.arg(47 + number) : QString());
    if (number == int(form.sheets.size())) page.signatures(signatures_for(form.header));
    page.finish();
}

}  // namespace

Workbook form_template(const PrintTemplate& form) {
    const Workbook book = Workbook::create();
    // A new workbook already has its first sheet, so that one is renamed and used; sheets are
    // added only from the second on.
    book.sheet(1).set_name(form.sheets.size() == 1 ? "Отчет" : "Лист 1");
    for (int number = 1; number <= int(form.sheets.size()); ++number) {
        draw_sheet(number == 1 ? book.sheet(1) : book.add_sheet(u"Лист %1"_s.arg(number)), form, number);
    }
    book.hide_grid();
    return book;
}

Workbook note_template(const QString& okud, const QString& title, const QStringList& sections) {
    constexpr double room_for_words = 70;
    const Workbook book = Workbook::create();
    book.sheet(1).set_name("Записка");
    FormSheet page(book.sheet(1), {34, 20, 14, 14, 13});
    // Unlike a form, a note keeps its whole text on one sheet, so title, requisites, sections and
    // signatures follow each other on the same page object.
    page.title(title, 10);
    // The note covers every kind of support.
    page.requisites(as_of_date, requisites_for(okud == u"0503760" ? Header::institution : Header::budget, false, okud,
                                               "руб.", "383"));
    // The number rises as each heading is built, so sections count from 1 in the order of the
    // list: "Раздел 1.", "Раздел 2." and so on. Each heading is followed by an empty row of fixed
    // height for the user to write in.
    for (int number = 1; const QString& section : sections) {
        page.title(u"Раздел %1. %2"_s.arg(number++).arg(section), 9);
        page.words({}, room_for_words);
    }
    page.signatures({{"<TEXT39>", "<TEXT3>"}, {"<TEXT5>", "<TEXT9>"}, {"<TEXT40>", "<TEXT4>"}});
    page.finish();
    return book;
}

}  // namespace zelmina
