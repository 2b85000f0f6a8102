// What one working folder exports is, in another, the same report. A new form is covered by registering.

#include "app/status_stamps.h"
#include "calc/totals/list_totals.h"
#include "exchange/export/export_run.h"
#include "exchange/import/destinations.h"
#include "exchange/import/report_import.h"
#include "exchange/package/export_table.h"
#include "exchange/package/layout.h"
#include "exchange/package/writer.h"
#include "reports/engine/cell_rules.h"
#include "reports/engine/registry.h"
#include "support/context.h"
#include "table/amounts.h"

namespace zelmina {
namespace {

constexpr int december = 12;

// Agrees to everything, and picks the first codes that are offered.
class ObligingUser : public ScriptedDialogs {
public:
    explicit ObligingUser(const Context& context) : context_(context) {}

private:
    Answer ask(const Question&) override { return Answer::yes; }

    std::optional<Table> pick_codes(const PickRequest& request) override {
        Table codes =
            request.rows ? *request.rows : context_.folder().read(context_.forms().at(request.form_voc).param_str);
        codes = codes.filter(request.filter);
        codes.erase_if([](ConstRow code) { return code.get(col::calc_mark) == true; });
        codes.erase_if([](ConstRow code) { return code.index() >= 3; });
        codes.add_columns({logical_field(ColumnName(u"rep_mark")), logical_field(ColumnName(u"rep_kosgu"))});
        codes.fill(ColumnName(u"rep_mark"), true);
        return codes;
    }

    const Context& context_;
};

// A demo folder in which the sender is known by this INN: the financial body's for a budget, else the chief
// administrator's.
class Office : public DemoContext {
public:
    Office(OrganisationType organisation_type, const QString& inn)
        : DemoContext(organisation_type >= OrganisationType::financial_body ? demo::Role::financial_body
                                                                            : demo::Role::chief_administrator),
          inn_(inn) {
        context.workplace.dialogs = &user;
        context.settings.qmembase.set_type(organisation_type);
        if (organisation_type >= OrganisationType::financial_body) {
            context.settings.qmembase.set_type(organisation_type, BudgetLevel::municipal_district);
            context.settings.qmembud.kodb_bud = inn.left(4);
        }
        const Organisations directory(folder());
        Table added = folder().structure(u"org");
        for (const char* kind : {"БД", "ПДД", "ГМЗ"}) {
            if (!directory.find(inn, QString(kind))) added.append({{col::inn, inn}, {col::plat_mark, kind}});
        }
        folder().transact([&](Transaction& change) { change.append(u"org", added); });
        context.rebuild_forms();
    }

    // The sender's report, under the kind of support that makes the form: the forms of the whole institution are
    // made under its state assignment.
    std::unique_ptr<creport> open(const FormRow& form) {
        const Organisations directory(folder());
        const QString kind = form.inoe.contains(u'1') ? "БД" : form.inoe.contains(u'2') ? "ПДД" : "ГМЗ";
        auto report = make_report(context, form, {directory.find(inn_, kind)->id, december, Caller::batch});
        report->load();
        return report;
    }

    ObligingUser user{context};

private:
    QString inn_;
};

// Every exchanged cell of the rows that have amounts, totals included, whatever their order; or the cells of these
// columns, which the receiver keeps even where it does not show them.
Lines figures(const creport& report, const Columns& columns = {}) {
    const Table rows = report.rows().select(columns.empty() ? exchanged_columns(report) : columns);
    const Columns amounts = amount_columns(rows);
    Lines lines = lines_of(rows.filter([&](ConstRow row) { return amounts.empty() || has_amounts(row, amounts); }));
    std::ranges::sort(lines);
    return lines;
}

// Kopecks differ from cell to cell.
void type_amounts(creport& report, std::size_t row, int how_many = 100) {
    int kopecks = 100'001 + 7919 * int(row);
    for (const ReportColumn& column : entry_columns(report.description(), report.rows())) {
        if (column.is_amount && takes_entry(report.description(), column, report.rows()[row])) {
            report.edit(row, column.field, how_many-- > 0 ? Decimal::scaled(kopecks += 137, 2) : Decimal());
        }
    }
}

// A form that will not be saved with all its cells filled gets one line, with one amount and all its requisites.
void complete_one_line(creport& report) {
    const auto line = [&] { return report.rows().find(is_detail).value().index(); };
    while (report.rows().count(is_detail) > 1) ASSERT_TRUE(report.remove_row(line()).done);
    type_amounts(report, line(), 1);
    for (const ReportColumn& column : entry_columns(report.description(), report.rows())) {
        if (column.has_picker) report.replace_code(line(), column.field);
        if (report.rows()[line()].value(column.field) == Value("")) report.edit(line(), column.field, "111111111");
    }
}

// From the ledger or, where that gives nothing, by hand.
void make_and_save(creport& report) {
    report.calculate();
    if (figures(report).empty()) {
        report.create();
        const ReportColumns& columns = report.description().columns;
        const auto code = std::ranges::find(columns, true, &ReportColumn::has_picker);
        if (!report.rows().any(is_detail)) report.add_codes({}, code == columns.end() ? ColumnName() : code->field);
        if (!report.rows().any(is_detail)) report.add_row({});
        for (std::size_t row = 0; row < report.rows().size(); ++row) type_amounts(report, row);
    }
    if (report.save_click().done) return;
    complete_one_line(report);
    report.save_click();
}

void send(const creport& report, const QTemporaryDir& mail) {
    const Context& context = report.context();
    const Organisation& own = report.organisation();
    f_data_mdk(context, Stamp::packed, report.form(), report.rows());
    const Table rows = export_table(report, report.rows(), {{own.id, own.inn, own.org_name, own.plat_mark}});
    write_package(mail.filePath(sent_package_name(context, own.inn)),
                  {.tables = {{report.form().ei_alias, rows}}, .status = context.folder().read(u"data_mdk")});
}

// Forms travel one at a time, as some share an alias. False when the sender has nothing to send.
bool travels(const FormRow& form, Office& sender, Office& receiver) {
    const auto report = sender.open(form);
    make_and_save(*report);
    report->load();
    if (figures(*report).empty()) return false;

    const QTemporaryDir mail;
    sender.clock.advance(60);
    send(*report, mail);
    ReportImport import(receiver.context, {receiver.open(form)->organisation(), december});
    receiver.user.messages.clear();
    EXPECT_TRUE(import.read({.folder = mail.path()}) && import.save({}))
        << testing::PrintToString(receiver.user.messages);
    EXPECT_EQ(figures(*receiver.open(form), exchanged_columns(*report)), figures(*report));
    return true;
}

TEST(RoundTrip, GivesTheSameRowsForEveryForm) {
    const QString administration = demo::administration.inn.toString(), budget = demo::budget_code.toString();
    using enum OrganisationType;
    const struct {
        const char* name;
        OrganisationType sender_type, receiver_type;
        QString sent_as, known_as;
    } routes[] = {
        {"a recipient to its chief administrator", recipient, chief_administrator, administration, administration},
        {"a budget to another station of its financial body", financial_body, financial_body, budget, budget},
        {"a local budget to its district", financial_body, budgets, budget, "9800" + budget}};

    std::map<QString, bool> has_travelled;  // by base table and class
    for (const auto& route : routes) {
        Office sender(route.sender_type, route.sent_as), receiver(route.receiver_type, route.known_as);
        for (const FormRow& form : importable_forms(receiver.context)) {
            const FormRow* own = sender.context.forms().find(form.form_num, form.parent_n);
            if (!has_report_class(form) || !own || !own->form_inc) continue;
            SCOPED_TRACE(route.name + (": " + form.form_num).toStdString());
            bool& travelled = has_travelled[form.param_str + u' ' + form.repcust];
            EXPECT_EQ(error_of([&] { travelled |= travels(form, sender, receiver); }), "no error");
        }
    }
    EXPECT_THAT(has_travelled, testing::SizeIs(testing::Gt(25)));
    for (const auto& [form, travelled] : has_travelled) EXPECT_TRUE(travelled) << form.toStdString() << " stayed empty";
}

// A body of budgets names its members by their whole codes, "9800" and the budget's own four digits, and a package that
// it wrote of one of them comes back to that member, as one from the financial body does.
TEST(RoundTrip, AMemberBudgetComesBackToTheBodyOfBudgets) {
    const QString member = "9800" + demo::budget_code.toString();
    Office sender(OrganisationType::budgets, member), receiver(OrganisationType::budgets, member);
    const FormRow& form = sender.context.forms().at(u"0503117_d");
    EXPECT_TRUE(travels(form, sender, receiver));
}

// The budget's two sections of funds in temporary disposal leave in one table, and each comes back to its own report,
// at another station of the financial body and at the district's.
TEST(RoundTrip, FormsOfOneAliasComeBackToTheirOwnTables) {
    const QString budget = demo::budget_code.toString();
    const QString forms[] = {"0503110fo2", "05031102"};
    const struct {
        OrganisationType type;
        QString known_as;
    } receivers[] = {{OrganisationType::financial_body, budget}, {OrganisationType::budgets, "9800" + budget}};
    for (const auto& [type, known_as] : receivers) {
        SCOPED_TRACE(int(type));
        Office sender(OrganisationType::financial_body, budget), receiver(type, known_as);
        ASSERT_EQ(sender.context.forms().at(forms[0]).ei_alias, sender.context.forms().at(forms[1]).ei_alias);

        std::map<QString, Lines> sent;
        int org_id = 0;
        for (int cells = 1; const QString& form_num : forms) {
            const auto report = sender.open(sender.context.forms().at(form_num));
            org_id = report->organisation().id;
            make_and_save(*report);
            report->load();
            // The two differ, so that a row of one in the other shows.
            type_amounts(*report, report->rows().find(is_detail).value().index(), cells++);
            ASSERT_TRUE(report->save_click().done);
            report->load();
            sent[form_num] = figures(*report);
            ASSERT_THAT(sent[form_num], testing::Not(testing::IsEmpty()));
        }
        ASSERT_NE(sent[forms[0]], sent[forms[1]]);

        const QTemporaryDir mail;
        sender.clock.advance(60);
        ExportRun run(sender.context, {.org_id = org_id, .month = december});
        for (std::size_t form = 0; form < run.forms().size(); ++form) {
            run.tick(form, std::ranges::count(forms, run.forms()[form].form.form_num) > 0);
        }
        run.prepare();
        ASSERT_TRUE(run.send({mail.path()}).done) << testing::PrintToString(sender.user.messages);

        ReportImport import(receiver.context,
                            {receiver.open(receiver.context.forms().at(forms[0]))->organisation(), december});
        ASSERT_TRUE(import.read({.folder = mail.path()}));
        EXPECT_THAT(import.pages(), testing::SizeIs(2));
        EXPECT_THAT(import.pages(), testing::Each(testing::Field(&PreviewPage::suspect, false)));
        EXPECT_TRUE(import.save({})) << testing::PrintToString(receiver.user.messages);
        for (const QString& form_num : forms) {
            SCOPED_TRACE(form_num.toStdString());
            const auto report = receiver.open(receiver.context.forms().at(form_num));
            EXPECT_EQ(figures(*report, exchanged_columns(*sender.open(sender.context.forms().at(form_num)))),
                      sent[form_num]);
        }
    }
}

// Sent alone, and with no status table that would say which it is, each of the two comes back to its own report.
TEST(RoundTrip, OneFormOfASharedAliasComesBackToItsOwnTable) {
    const QString budget = demo::budget_code.toString();
    for (const QString& form_num : {u"05031102"_s, u"0503110fo2"_s}) {
        SCOPED_TRACE(form_num.toStdString());
        Office sender(OrganisationType::financial_body, budget), receiver(OrganisationType::financial_body, budget);
        const FormRow& form = sender.context.forms().at(form_num);
        const auto report = sender.open(form);
        make_and_save(*report);
        report->load();
        const Lines sent = figures(*report);
        ASSERT_THAT(sent, testing::Not(testing::IsEmpty()));

        sender.folder().transact([](Transaction& change) { change.drop(u"data_mdk"); });
        const QTemporaryDir mail;
        ExportRun run(sender.context, {.org_id = report->organisation().id, .month = december});
        for (std::size_t each = 0; each < run.forms().size(); ++each) {
            run.tick(each, run.forms()[each].form.form_num == form_num);
        }
        run.prepare();
        ASSERT_TRUE(run.send({mail.path()}).done) << testing::PrintToString(sender.user.messages);

        ReportImport import(receiver.context, {receiver.open(form)->organisation(), december});
        ASSERT_TRUE(import.read({.folder = mail.path()}));
        ASSERT_THAT(import.pages(), testing::SizeIs(1));
        EXPECT_EQ(import.pages().front().parts.front().form_num, form_num);
        EXPECT_TRUE(import.save({})) << testing::PrintToString(receiver.user.messages);
        for (const FormRow& each :
             {receiver.context.forms().at(u"05031102"_s), receiver.context.forms().at(u"0503110fo2"_s)}) {
            const Lines received = figures(*receiver.open(each), exchanged_columns(*report));
            if (each.form_num == form_num) {
                EXPECT_EQ(received, sent);
            } else {
                EXPECT_THAT(received, testing::IsEmpty()) << each.form_num.toStdString();
            }
        }
    }
}

}  // namespace
}  // namespace zelmina
