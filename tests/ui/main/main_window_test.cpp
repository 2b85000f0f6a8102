#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QSettings>
#include <QSplitter>
#include <QStatusBar>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include "app/codes.h"
#include "app/session.h"
#include "reports/engine/registry.h"
#include "storage/year_folder.h"
#include "support/december.h"
#include "ui/control/control_window.h"
#include "ui/grid/grid_model.h"
#include "ui/main/calculator.h"
#include "ui/main/consolidation_bar.h"
#include "ui/main/form_tree.h"
#include "ui/main/organisation_panel.h"
#include "ui/main/report_frame.h"
#include "ui/main/view_bar.h"
#include "ui/support/desktop.h"
#include "ui/support/station.h"

namespace zelmina {
namespace {

using demo::library;
using demo::school;
using testing::AllOf;
using testing::Contains;
using testing::Not;
using testing::StartsWith;

constexpr QStringView incomes = u"0503127_d";
const QString services = "00011301995050000130";
const QString rent = "00011105035050000120";

// Takes rows by hand and refuses to save a negative plan.
class StrictForm : public creport {
public:
    using creport::creport;

private:
    FormDescription describe() const override {
        return {
            .columns = {key_column(col::kod, u"Код", 150), amount_column(col::plan, u"План")},
            .uni_key = {col::kod},
            .candkey = {col::kod},
            .saving = {.kont_save = [](ConstRow row) { return row[col::plan] < 0; }, .refusal = {"План меньше нуля"}}};
    }
};
const ReportClass<StrictForm> strict_form("strict_form");

// Beside its plan keeps a figure of its own that is no amount of the form.
class CountingForm : public creport {
public:
    using creport::creport;

private:
    FormDescription describe() const override {
        return {.columns = {key_column(col::kod, u"Код", 150), amount_column(col::plan, u"План"),
                            plain_column(col::fact, u"Количество", 60).editable()},
                .uni_key = {col::kod},
                .candkey = {col::kod}};
    }
};
const ReportClass<CountingForm> counting_form("counting_form");

// Asks about the report as soon as it is read, as a form that offers to carry something over does.
class AskingForm : public StrictForm {
public:
    using StrictForm::StrictForm;

private:
    void after_load() override { dialogs().confirm({"Перенести данные?"}); }
};
const ReportClass<AskingForm> asking_form("asking_form");

// Its calculation finds nothing for the month, as postings that bring nothing to its lines do.
class EmptiedForm : public StrictForm {
public:
    using StrictForm::StrictForm;

private:
    Calculation from_postings() override { return {.end = Calculation::End::emptied}; }
};
const ReportClass<EmptiedForm> emptied_form("emptied_form");

class MainWindowTest : public testing::Test {
protected:
    YearFolder& folder() { return anna.run.context.folder(); }

    void consolidate_with_only_the_librarys_saved(const TextColumn& column, const QString& value);

    void put_saved(int org_id, const Lines& lines) {
        Table rows = rows_of(folder().structure(u"kdoh_127"), {col::kod, col::plan}, lines);
        rows.fill(col::org_id, org_id);
        rows.fill(col::month_n, 12);
        folder().transact([&](Transaction& change) { change.append(u"kdoh_127", rows); });
    }

    // The school's incomes of December, then «Свод» over what the organisations saved; the saved rows have no totals,
    // so the form that the school leaves is not saved.
    void consolidate_incomes() {
        anna.click_organisation(school.inn);
        anna.click_node(incomes);
        modals.will_press("Сохранить изменения?", "Нет");
        anna.press("Свод");
    }

    // «Свод» of a form over the school's saved total of December: whether the bar shows `button` there.
    bool offers_in_consolidation(QStringView form_num, const QString& button_text) {
        const FormRow form = anna.run.context.forms().at(form_num);
        const Table saved = rows_of(folder().structure(form.param_str), {col::org_id, col::month_n, col::calc_mark},
                                    {std::to_string(school.id) + "|12|T"});
        folder().transact([&](Transaction& change) { change.append(form.param_str, saved); });
        anna.window.command([&] { anna.window.choose_node(form); });
        anna.press("Свод");
        return button(anna.window, button_text).isVisible();
    }

    Lines saved() {
        const Table rows = folder().read(u"kdoh_127", {.where = equals(col::calc_mark, false)});
        return lines_of(rows.sorted_by({col::org_id, col::kod}), {col::org_id, col::kod, col::plan});
    }

    void open_strict_form() {
        FormRow form = anna.run.context.forms().at(incomes);
        form.repcust = "strict_form";
        form.plusminus = "+-";
        anna.click_organisation(school.inn);
        anna.window.command([&] { anna.window.choose_node(form); });
    }

    void create_report(const QStringList& switched) {
        modals.will_drive("доходов", [switched](QWidget& picker) {
            Grid& grid = *picker.findChildren<Grid*>().last();
            for (const QString& code : switched) {
                grid.set_current(grid.rows().find(equals(col::kod, code))->index(), ColumnName(u"rep_mark"));
                QTest::keyClick(grid.focusProxy(), Qt::Key_Space);
            }
            press(picker, "Выбрать");
        });
        modals.will_press("Изменить схему отчета?", "Да");
        anna.press("Создать отчет");
    }

    void enter(std::size_t row, const QString& keys) {
        anna.grid().setFocus();
        anna.grid().set_current(row, col::plan);
        type(anna.window, keys);
    }

    const DemoFolder demo;
    Modals modals;
    WindowStation anna{demo};
};

TEST_F(MainWindowTest, AReportIsTypedTotalledSavedReopenedAndConsolidated) {
    const Columns figures{col::plan, col::fact, col::saldo};
    anna.click_organisation(school.inn);
    anna.click_node(incomes);
    create_report({services, rent});
    enter(1, "1000,50\n400\n100.25\n\n2000\n1500");  // the last cell is still being typed
    anna.press("Итоги");
    const Lines totalled{"3 000.50|2 000.25|1 000.25", "1 000.50|500.25|500.25", "2 000.00|1 500.00|500.00"};
    EXPECT_EQ(shown_lines(anna.grid(), figures), totalled);
    EXPECT_THAT(saved(), IsEmpty());

    anna.press("тыс.");
    anna.press("Сохранить");
    EXPECT_EQ(notice_of(anna.window), "Выполнено сохранение отчета");

    anna.click_organisation(library.inn);
    create_report({rent});  // the codes that others use come ticked, so this leaves the services
    enter(1, "300\n50\n");
    modals.will_press("Сохранить изменения?", "Да");
    anna.click_organisation(school.inn);
    EXPECT_EQ(shown_lines(anna.grid(), figures), totalled);

    anna.press("Свод");
    anna.press("Расчет");
    EXPECT_THAT(shown_lines(anna.grid(), figures),
                ElementsAre("3 300.50|2 050.25|1 250.25", "1 000.50|500.25|500.25", "2 300.00|1 550.00|750.00"));
    anna.press("перекрестный");
    anna.choose_item("col_comb", 0);
    anna.press("Расчет");
    save_shot(anna.window, "-cross.png");
    EXPECT_THAT(shown_lines(anna.grid()).front(), testing::EndsWith("|3 300.50|3 000.50|300.00"));
    // Both reports are of December: by month the form has the one column of that month.
    anna.press("Перекрестный свод отчетов по месяцам");
    const auto& model = anna.grid().model();
    EXPECT_EQ(model.headerData(model.columnCount() - 1, Qt::Horizontal, Qt::DisplayRole).toString(), "12 декабрь");
    EXPECT_THAT(shown_lines(anna.grid()).front(), testing::EndsWith("|3 300.50"));

    // A column that nobody filled has nothing to spread: the cross table keeps its columns and shows no line.
    const int unfilled =
        anna.window.findChild<QComboBox*>("col_comb")->findText("7.Исполнено через некассовые операции");
    ASSERT_GE(unfilled, 0);
    anna.choose_item("col_comb", unfilled);
    anna.press("Расчет");
    EXPECT_THAT(modals.messages, ElementsAre("Прерывание: Для расчета нет данных"));
    modals.messages.clear();
    EXPECT_EQ(anna.grid().model().rowCount(), 0);
    EXPECT_EQ(anna.grid()
                  .model()
                  .headerData(anna.grid().model().columnCount() - 1, Qt::Horizontal, Qt::DisplayRole)
                  .toString(),
              "12 декабрь");

    // The only member becomes the chosen organisation.
    anna.click_organisation(library.inn);
    anna.press("линейный");
    anna.press("Расчет");
    anna.press("Закрыть");
    EXPECT_EQ(anna.window.report()->org_id(), library.id);
    EXPECT_THAT(modals.messages, IsEmpty());
}

// The close button closes the report and leaves no node of the tree looking chosen, with or without an organisation.
TEST_F(MainWindowTest, ClosingAReportLeavesItsNodeUnselected) {
    auto* tree = anna.window.findChild<FormTree*>();
    for (const bool with_organisation : {false, true}) {
        if (with_organisation) anna.click_organisation(school.inn);
        anna.click_node(incomes);
        ASSERT_TRUE(anna.window.report());
        anna.press("Закрыть");
        QApplication::processEvents();
        ASSERT_FALSE(anna.window.report());
        EXPECT_THAT(tree->selectedItems(), IsEmpty()) << with_organisation;
        // The click leaves the focus in the tree, which shows its current node as chosen: none may be current.
        EXPECT_EQ(tree->currentItem(), nullptr) << with_organisation;
    }
}

// An empty report that its opening lays out of the saved forms says that it is not saved, until it is.
TEST_F(MainWindowTest, AReportLaidOutAsItOpensIsSaidToBeUnsaved) {
    put_saved(school.id, {services.toStdString() + "|70"});
    anna.click_organisation(school.inn);
    const auto subtitle = [&] { return anna.window.findChild<QLabel*>("subtitle")->text().toStdString(); };
    anna.click_node(u"0503127_r");
    ASSERT_FALSE(anna.window.report()->rows().empty());
    EXPECT_THAT(subtitle(), testing::EndsWith(" — не сохранен"));
    anna.press("Сохранить");
    EXPECT_THAT(subtitle(), testing::EndsWith(" г."));
    modals.will_press("Удалить отчет?", "Да");
    anna.press("Удалить отчет");
    EXPECT_THAT(subtitle(), testing::EndsWith(" — отчета нет"));
}

TEST_F(MainWindowTest, ASecondStationOnlyViewsAReportThatIsBeingEdited) {
    put_saved(school.id, {services.toStdString() + "|70"});
    anna.click_organisation(school.inn);
    anna.click_node(incomes);

    WindowStation boris(demo, {"PC2", "boris"});
    boris.click_organisation(school.inn);
    boris.click_node(incomes);
    EXPECT_THAT(boris.window.windowTitle().toStdString(), StartsWith("Режим просмотра. "));
    for (const char* name : {"Сохранить", "Удалить отчет", "Расчет", "Выбрать коды", "Импорт"}) {
        EXPECT_FALSE(boris.can_press(name)) << name;
    }
    boris.grid().setFocus();
    boris.grid().set_current(1, col::plan);
    type(boris.window, "5\n");
    EXPECT_THAT(shown_lines(boris.grid(), {col::plan}), ElementsAre("70.00", "70.00"));

    // Looking from the tab "все" holds nobody up.
    modals.will_press("Сохранить изменения?", "Нет");
    anna.click_tab("все");
    anna.click_organisation(school.inn);
    anna.click_node(incomes);
    EXPECT_FALSE(anna.can_press("Сохранить"));
    boris.press("Закрыть");
    boris.click_node(incomes);
    EXPECT_TRUE(boris.can_press("Сохранить"));
}

// Each station has its own clock: Anna's still says the 28th, Boris's has passed midnight.
TEST_F(MainWindowTest, AReportOpenedBeforeMidnightStaysClaimedAfterIt) {
    put_saved(school.id, {services.toStdString() + "|70"});
    anna.clock.advance((14 * 60 + 20) * 60);
    anna.click_organisation(school.inn);
    anna.click_node(incomes);
    ASSERT_TRUE(anna.can_press("Сохранить"));

    WindowStation boris(demo, {"PC2", "boris"});
    boris.clock.advance((14 * 60 + 40) * 60);
    boris.click_organisation(school.inn);
    boris.click_node(incomes);
    EXPECT_THAT(boris.window.windowTitle().toStdString(), StartsWith("Режим просмотра. "));
    EXPECT_FALSE(boris.can_press("Сохранить"));

    modals.will_press("Сохранить изменения?", "Нет");
    anna.press("Закрыть");
    boris.press("Закрыть");
    boris.click_node(incomes);
    EXPECT_TRUE(boris.can_press("Сохранить")) << "a claim that ends gives the report up";
}

TEST_F(MainWindowTest, NoWayOutOfAReportLosesChangesThatWereNotSaved) {
    put_saved(school.id, {"A|70"});
    open_strict_form();
    enter(0, "-5\n");
    auto* tree = anna.window.findChild<FormTree*>();
    const std::vector<std::pair<const char*, std::function<void()>>> ways{
        {"organisation", [&] { anna.click_organisation(library.inn); }},
        {"no organisation", [&] { anna.press("Отмена выбора"); }},
        {"form", [&] { anna.click_node(u"0503127_r"); }},
        {"group", [&] { anna.click_node(u"0503127"); }},
        {"folding", [&] { tree->currentItem()->parent()->setExpanded(false); }},
        {"settings", [&] { anna.click_node(u"FSet"); }},
        {"tab", [&] { anna.click_tab("ВР"); }},
        {"month", [&] { anna.choose_item("month_comb", 2); }},
        {"consolidation", [&] { anna.press("Свод"); }},
        {"close", [&] { anna.press("Закрыть"); }},
        {"forced close", [&] { anna.window.quit(); }},
    };
    for (const auto& [name, leave] : ways) {
        for (const char* answer : {"Да", "Отмена"}) {
            SCOPED_TRACE(std::string(name) + ' ' + answer);
            modals.will_press("Сохранить изменения", answer);
            leave();
            ASSERT_TRUE(anna.window.isVisible() && anna.window.state().must_offer_saving());
            EXPECT_THAT(shown_lines(anna.grid()), ElementsAre("A|-5.00"));
            EXPECT_THAT(anna.window.organisation_panel().selected(), ElementsAre(school.id));
            EXPECT_EQ(tree->currentItem(), tree->item_of(anna.window.report()->form()));
        }
    }
    EXPECT_EQ(modals.messages, Lines(ways.size(), "Зелмина: План меньше нуля"));

    modals.will_press("Завершить работу?", "Да");
    modals.will_press("Сохранить изменения", "Нет");
    EXPECT_TRUE(anna.window.close());
    EXPECT_THAT(saved(), ElementsAre("2|A|70"));
    WindowStation boris(demo, {"PC2", "boris"});
    EXPECT_THAT(Session(boris.run.context).others(), IsEmpty());
}

// A calculation that leaves a saved report empty is a change like any other: leaving asks to save it, and saving
// removes what an earlier calculation saved.
TEST_F(MainWindowTest, LeavingAReportThatACalculationEmptiedOffersToSaveIt) {
    put_saved(school.id, {"A|70"});
    FormRow form = anna.run.context.forms().at(incomes);
    form.repcust = "emptied_form";
    form.plusminus = "+-z";
    anna.click_organisation(school.inn);
    const std::string school_id = std::to_string(school.id);
    for (const auto& [answer, kept] : {std::pair("Нет", Lines{school_id + "|A|70"}), {"Да", Lines{}}}) {
        SCOPED_TRACE(answer);
        anna.window.command([&] { anna.window.choose_node(form); });
        anna.press("Расчет");
        ASSERT_EQ(anna.grid().model().rowCount(), 0);
        EXPECT_TRUE(anna.window.state().must_offer_saving());
        modals.will_press("Сохранить изменения", answer);
        anna.press("Закрыть");
        EXPECT_FALSE(anna.window.report());
        EXPECT_EQ(saved(), kept);
    }
    EXPECT_THAT(modals.messages, Each(HasSubstr("Для расчёта нет данных")));
}

// An organisation whose calculation is forbidden keeps its report as it stands, changed in nothing; its saved report
// still takes part in a consolidation, which is no calculation of its own.
TEST_F(MainWindowTest, AReportOfAnOrganisationThatForbidsCalculationIsOnlyConsolidated) {
    put_saved(school.id, {"A|70"});
    folder().transact([&](Transaction& change) {
        change.update(u"org", {.where = equals(col::id, school.id)},
                      [](Row row) { row[FlagColumn(u"iskl_ras")] = true; });
    });
    FormRow form = anna.run.context.forms().at(incomes);
    form.repcust = "emptied_form";
    form.plusminus = "+-z";
    anna.click_organisation(school.inn);
    anna.window.command([&] { anna.window.choose_node(form); });
    anna.press("Расчет");
    EXPECT_THAT(modals.messages,
                ElementsAre("Прерывание.: В  <НСИ. Организации> установлен режим \"Не выполнять расчет.\""));
    EXPECT_THAT(shown_lines(anna.grid()), ElementsAre("A|70.00"));
    EXPECT_FALSE(anna.window.state().must_offer_saving());

    modals.messages.clear();
    anna.press("Свод");
    anna.press("Расчет");
    EXPECT_THAT(modals.messages, IsEmpty());
    EXPECT_THAT(shown_lines(anna.grid()), ElementsAre("A|70.00"));
}

// The export chooses again the organisation chosen before it, and nothing in it rebuilds the tree.
TEST_F(MainWindowTest, TheExportLeavesTheTreeAndTheOrganisationAsTheyWere) {
    put_saved(school.id, {services.toStdString() + "|70"});
    anna.click_organisation(school.inn);
    anna.click_node(u"0503127");
    auto* tree = anna.window.findChild<FormTree*>();
    const auto unfolded = [&] {
        QStringList names;
        for (QTreeWidgetItemIterator item(tree); *item; ++item) {
            if ((*item)->isExpanded()) names << (*item)->text(0);
        }
        return names;
    };
    const QStringList before = unfolded();
    ASSERT_GE(before.size(), 2);

    modals.will_drive("Экспорт отчетов", [](QWidget& form) { press(form, "Закрыть форму"); });
    anna.press("Экспорт");
    EXPECT_EQ(unfolded(), before);
    ASSERT_TRUE(tree->currentItem());
    EXPECT_EQ(tree->currentItem(), tree->item_of(anna.run.context.forms().at(u"0503127")));
    ASSERT_TRUE(anna.window.organisation());
    EXPECT_EQ(anna.window.organisation()->inn, school.inn);
}

// The tree comes back to the open report's node, but leaves its rows where the user has scrolled them: a click on a
// group of dictionaries or on another organisation moves nothing under the mouse.
TEST_F(MainWindowTest, TheTreeKeepsItsPlaceWhileTheReportStaysOpen) {
    anna.click_organisation(school.inn);
    anna.click_node(incomes);
    auto* tree = anna.window.findChild<FormTree*>();
    QTreeWidgetItem* report_node = tree->item_of(anna.run.context.forms().at(incomes));
    QTreeWidgetItem* dictionaries = tree->item_of(anna.run.context.forms().at(u"voc"));
    const auto top_of = [&](const QTreeWidgetItem* item) { return tree->visualItemRect(item).top(); };

    tree->scrollToTop();
    anna.click_node(u"voc");
    ASSERT_TRUE(dictionaries->isExpanded());
    EXPECT_EQ(top_of(dictionaries), 0);
    EXPECT_EQ(tree->currentItem(), report_node);
    // The report's node is out of sight below the unfolded dictionaries.
    ASSERT_GT(top_of(report_node), tree->viewport()->height());

    anna.click_organisation(library.inn);
    ASSERT_EQ(anna.window.report()->org_id(), library.id);
    EXPECT_EQ(top_of(dictionaries), 0);
    EXPECT_EQ(tree->currentItem(), report_node);
}

// A form's title is read whole at the width of a usual screen: the longest titles of the tree take more lines and
// leave the view bar where it stands.
TEST_F(MainWindowTest, TheLongestTitlesOfTheTreeAreShownWholeBesideTheViewBar) {
    anna.window.resize(1366, 740);
    anna.click_organisation(school.inn);
    const auto* tree = anna.window.findChild<FormTree*>();
    std::vector<FormRow> forms;
    for (const FormRow& form : anna.run.context.forms().rows()) {
        if (form.class_name == NodeClass::base_frame && tree->item_of(form)) forms.push_back(form);
    }
    std::ranges::stable_sort(forms, std::greater(), [](const FormRow& form) { return form.label().size(); });
    forms.resize(3);
    forms.push_back(anna.run.context.forms().at(u"b_0503230"));
    for (const FormRow& form : forms) {
        anna.window.command([&] { anna.window.choose_node(form); });
        QApplication::processEvents();
        const auto* title = anna.window.findChild<QLabel*>("title");
        const QRect room = title->contentsRect();
        const QRect needed = title->fontMetrics().boundingRect(QRect(room.topLeft(), QSize(room.width(), 1000)),
                                                               Qt::TextWordWrap, title->text());
        const std::string name = form.label().toStdString();
        EXPECT_EQ(title->text(), form.label().simplified()) << name;
        EXPECT_LE(needed.width(), room.width()) << name;
        EXPECT_LE(needed.height(), room.height()) << name;
        EXPECT_LT(title->geometry().right(), anna.window.findChild<ViewBar*>()->geometry().left()) << name;
    }
    save_shot(anna.window);
}

// The question that opening a report asks stands under the heading of that form, not of the one open before.
TEST_F(MainWindowTest, AQuestionOnOpeningStandsUnderTheHeadingOfTheFormAsked) {
    anna.click_organisation(school.inn);
    anna.click_node(incomes);
    FormRow form = anna.run.context.forms().at(incomes);
    form.repcust = "asking_form";
    form.form_name = "Форма, что спрашивает";
    form.form_num += "_a";
    QString heading;
    Lines status_lines;
    modals.will_drive("Перенести данные?", [&](QWidget& question) {
        heading = anna.window.findChild<QLabel*>("title")->text();
        for (const QLabel* label : anna.window.statusBar()->findChildren<QLabel*>()) {
            if (label->isVisible()) status_lines.push_back(label->text().trimmed().toStdString());
        }
        status_lines.push_back(anna.window.statusBar()->currentMessage().toStdString());
        press(question, "Нет");
    });
    anna.window.command([&] { anna.window.choose_node(form); });
    EXPECT_EQ(heading, form.label().simplified());
    // The status line says only what is being done, not over the hint of the form that was open.
    EXPECT_THAT(status_lines, ElementsAre("Выполняется выбор отчёта."));
}

// "Вызвать схему" opens the editor of the catalogue's row for the report's scheme, which is its dictionary where it
// names no scheme; 0503762 names a scheme that no row edits, so it calls none.
TEST_F(MainWindowTest, AReportCallsItsSchemeOnlyWhereTheCatalogueEditsIt) {
    const auto open = [&](QStringView form_num) {
        anna.window.command([&] { anna.window.choose_node(anna.run.context.forms().at(form_num)); });
    };
    const auto called = [&] {
        QString caption;
        modals.will_drive("", [&](QWidget& editor) {
            caption = editor.windowTitle();
            editor.close();
        });
        anna.press("Вызвать схему");
        return caption.toStdString();
    };
    anna.click_organisation(school.inn);
    open(incomes);
    EXPECT_EQ(called(), "Схема отчёта об исполнении бюджета ГРБС, РБС, ПБС (0503127).");
    open(u"0503166");
    ASSERT_EQ(anna.window.report()->form().sxema, "");
    EXPECT_EQ(called(), "Классификатор программныx (непрограммныx) целевых статей расходов бюджета.");
    open(u"0503762");
    ASSERT_EQ(anna.window.report()->form().sxema, "templ762");
    EXPECT_FALSE(button(anna.window, "Вызвать схему").isEnabled());
}

// A balance and its separating balance exclude each other. Before an import into one the other is named; No opens no
// import, and a cancelled import leaves the other saved, since only the import's save replaces it.
TEST_F(MainWindowTest, AnImportIntoABalanceAsksAboutItsSavedPartnerFirst) {
    Table separating = rows_of(folder().structure(u"k_230"), {col::str_num}, {"10", "20"});
    separating.fill(col::org_id, school.id);
    separating.fill(col::month_n, 12);
    folder().transact([&](Transaction& change) { change.append(u"k_230", separating); });
    const auto partner_rows = [&] {
        return folder().read(u"k_230", {.organisations = {{school.id}}, .month = 12}).size();
    };
    anna.click_organisation(school.inn);
    anna.click_node(u"b_0503130");
    modals.messages.clear();

    const QString question = "По выбранной организации обнаружен отчет 0503230.\nПри продолжении импорта";
    modals.will_press(question, "Нет");
    anna.press("Импорт");
    EXPECT_EQ(partner_rows(), 2u);

    modals.will_press(question, "Да");
    modals.will_drive("Импорт", [](QWidget& form) { press_key(form, Qt::Key_Escape); });
    anna.press("Импорт");
    EXPECT_EQ(partner_rows(), 2u);

    // A form without a partner asks nothing.
    anna.click_node(incomes);
    modals.will_drive("Импорт", [](QWidget& form) { press_key(form, Qt::Key_Escape); });
    anna.press("Импорт");
}

// The tool bar takes no focus, so its main commands have keys that work wherever the focus is in the window.
// The report of another month is only looked at: nothing that writes it, makes it or fills it is offered, while it
// is still printed. "Создать отчет" is offered exactly while the report has no rows.
TEST(WindowStates, AReportOfAnotherMonthIsOnlyLookedAtAndAnEmptyOneIsCreated) {
    struct Case {
        const char* what;
        bool report_month, has_rows;
        const char* expected;  // save delete create import calculate pick print
    };
    const Case cases[] = {
        {"the report month", true, true, "1101111"},
        {"the report month, empty", true, false, "1111111"},
        {"another month", false, true, "0000001"},
        {"another month, empty", false, false, "0000001"},
    };
    for (const Case& each : cases) {
        const WindowState state{.report_open = true,
                                .organisation_chosen = true,
                                .report_month = each.report_month,
                                .has_rows = each.has_rows,
                                .changed = true,
                                .has_picker = true};
        std::string enabled;
        for (const bool can : {state.can_save(), state.can_delete(), state.can_create(), state.can_import(),
                               state.can_calculate(), state.can_pick_codes(), state.can_print()}) {
            enabled += can ? '1' : '0';
        }
        EXPECT_EQ(enabled, each.expected) << each.what;
    }
}

// The explanatory note is the chosen organisation's: with none chosen its delete button has nothing to act on.
TEST(WindowStates, AnExplanatoryNoteIsDeletedForTheChosenOrganisationOnly) {
    for (const bool chosen : {false, true}) {
        const WindowState state{.organisation_chosen = chosen, .report_month = true, .workbook_chosen = true};
        EXPECT_EQ(state.can_delete(), chosen) << chosen;
    }
}

TEST_F(MainWindowTest, TheMainCommandsAreReachedWithoutAMouse) {
    put_saved(school.id, {services.toStdString() + "|70"});
    anna.click_organisation(school.inn);
    auto* tree = anna.window.findChild<FormTree*>();
    // As the window is back in front after a dialog, with the focus in the tree.
    const auto keys = [&](Qt::Key key, Qt::KeyboardModifiers modifiers) {
        show_window(anna.window);
        tree->setFocus();
        press_key(anna.window, key, modifiers);
    };

    modals.will_drive("Экспорт отчетов", [](QWidget& form) { press_key(form, Qt::Key_Escape); });
    keys(Qt::Key_E, Qt::ControlModifier | Qt::ShiftModifier);
    modals.will_drive("Импорт", [](QWidget& form) { press_key(form, Qt::Key_Escape); });
    keys(Qt::Key_I, Qt::ControlModifier | Qt::ShiftModifier);

    keys(Qt::Key_M, Qt::ControlModifier);
    auto* control = anna.window.findChild<ControlWindow*>();
    ASSERT_TRUE(control);
    press(*control, "Закрыть");
    QCoreApplication::processEvents();
    anna.click_organisation(school.inn);

    anna.click_node(incomes);
    ASSERT_THAT(shown_lines(anna.grid(), {col::plan}), Contains("70.00"));
    keys(Qt::Key_R, Qt::ControlModifier);
    // The calculation takes the year's postings in place of what was saved.
    EXPECT_THAT(shown_lines(anna.grid(), {col::kod, col::plan}),
                AllOf(Contains(StartsWith("901 1 13 01995 05 0000 130|")), Not(Contains(HasSubstr("|70.00")))));
}

// Alt+Q ends the work as the window's own close button does: it asks first, and "No" keeps the program running.
TEST_F(MainWindowTest, AltQEndsTheSessionOnceTheUserAgrees) {
    anna.click_organisation(school.inn);
    anna.click_node(incomes);
    const auto alt_q = [&](const char* answer) {
        show_window(anna.window);
        anna.grid().setFocus();
        modals.will_press("Завершить работу?", answer);
        press_key(anna.window, Qt::Key_Q, Qt::AltModifier);
        QCoreApplication::processEvents();
    };
    const auto others = [&] { return Session(WindowStation(demo, {"PC2", "boris"}).run.context).others(); };

    alt_q("Нет");
    EXPECT_TRUE(anna.window.isVisible());
    EXPECT_NE(anna.window.report(), nullptr);
    EXPECT_THAT(others(), testing::SizeIs(1));

    alt_q("Да");
    EXPECT_FALSE(anna.window.isVisible());
    EXPECT_EQ(anna.window.report(), nullptr);
    EXPECT_THAT(others(), IsEmpty());
}

// The user reads and marks a document of his own: the manual in the working folder, which every station shares,
// stays as it was delivered.
TEST_F(MainWindowTest, TheManualOpensAsANewDocumentAndNotAtAllWhereItIsMissing) {
    const Desktop desktop;
    const QString manual = QDir(anna.run.context.WorkDir()).filePath("руководство пользователя.doc");
    const QString manual_button = "Полная инструкция к программе в формате Word";
    anna.press(manual_button);
    EXPECT_THAT(modals.messages, IsEmpty());

    write_file(manual, "{\\rtf1 Глава 1}");
    anna.press(manual_button);
    const QString opened = desktop.opened();
    EXPECT_EQ(QFileInfo(opened).fileName(), "Хронология изменений.doc");
    EXPECT_NE(QFileInfo(opened).absolutePath(), QFileInfo(manual).absolutePath());
    EXPECT_EQ(read_file(opened), "{\\rtf1 Глава 1}");
    write_file(opened, "{\\rtf1 Глава 1, с пометками}");

    // A second press brings the manual as delivered, not the marked copy.
    anna.press(manual_button);
    EXPECT_EQ(read_file(desktop.opened()), "{\\rtf1 Глава 1}");
    EXPECT_EQ(read_file(manual), "{\\rtf1 Глава 1}");
    EXPECT_THAT(modals.messages, IsEmpty());
}

// The journal's pages show the names of the forms in the room that their other columns leave, rather than cut
// short in front of an empty strip.
TEST_F(MainWindowTest, TheJournalGivesTheNamesOfTheFormsTheRoomThatTheOtherColumnsLeave) {
    put_saved(school.id, {"A|70"});
    open_strict_form();
    enter(0, "71\n");
    anna.press("Сохранить");

    struct Name {
        QString page;
        int width, asked, room;
    };
    std::vector<Name> names;
    modals.will_drive("Протокол работы с БД", [&](QWidget& journal) {
        auto& pages = *journal.findChild<QTabWidget*>();
        for (int page = 0; page < pages.count(); ++page) {
            pages.setCurrentIndex(page);
            auto& grid = static_cast<Grid&>(*pages.currentWidget());
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            const GridColumns& columns = grid.model().columns();
            int name = -1, others = 0;
            for (int column = 0; column < int(columns.size()); ++column) {
                if (columns[column].caption == "Отчетная форма") {
                    name = column;
                } else {
                    others += grid.column_width(column);
                }
            }
            ASSERT_GE(name, 0) << pages.tabText(page).toStdString();
            names.push_back({pages.tabText(page), grid.column_width(name), columns[name].width,
                             grid.view()->viewport()->width() - others});
        }
        press(journal, "Выход");
    });
    anna.press("Протокол работы с БД");

    ASSERT_EQ(names.size(), 3U) << "the sessions, the log of the month and the status of the forms";
    for (const Name& name : names) {
        SCOPED_TRACE(name.page.toStdString());
        EXPECT_GT(name.room, name.asked);
        EXPECT_EQ(name.width, name.room);
    }
}

// Wherever the focus is, Ctrl+V hands the shown calculator the copied amount; closed, it leaves the key to the rest.
TEST_F(MainWindowTest, TheCalculatorTakesTheCopiedAmountWhileItIsShown) {
    anna.press("Калькулятор");
    auto* calculator = anna.window.findChild<Calculator*>();
    ASSERT_TRUE(calculator && calculator->isVisible());
    const QLineEdit& display = *calculator->findChild<QLineEdit*>();
    const auto paste_in_window = [&](const QString& copied) {
        QGuiApplication::clipboard()->setText(copied);
        show_window(anna.window);
        press_key(anna.window, Qt::Key_V, Qt::ControlModifier);
    };
    paste_in_window("1 234,50");
    EXPECT_EQ(display.text(), "1234.5");

    calculator->close();
    EXPECT_FALSE(button(anna.window, "Калькулятор").isChecked());
    paste_in_window("7");
    EXPECT_EQ(display.text(), "1234.5");
}

// A quick report is titled with the form, the date (1 January of the next year for December) and the one
// organisation whose figures it shows, with its kind of support; a consolidation of several names none, and a
// cross-tab adds its column after the form.
TEST_F(MainWindowTest, TheQuickReportIsTitledWithTheFormTheDateAndTheOrganisation) {
    put_saved(school.id, {services.toStdString() + "|70"});
    put_saved(library.id, {rent.toStdString() + "|30"});
    const QString date = u"на 1 января %1 г."_s.arg(ZELMINA_YEAR + 1);
    anna.click_organisation(school.inn);
    anna.click_node(incomes);
    EXPECT_EQ(anna.grid().excel_title(), "0503127-ДОХОДЫ. " + date + " МКОУ «Верхнеозерская школа» /БД");

    // The rows put in by hand come without their total line, which the opening adds.
    modals.will_press("Сохранить изменения?", "Нет");
    anna.press("Свод");
    EXPECT_EQ(anna.grid().excel_title(), "0503127-ДОХОДЫ. " + date);
    anna.press("перекрестный");
    anna.choose_item("col_comb", 0);
    const QString column = anna.window.findChild<QComboBox*>("col_comb")->currentText();
    ASSERT_FALSE(column.isEmpty());
    EXPECT_EQ(anna.grid().excel_title(), "0503127-ДОХОДЫ. " + column + u' ' + date);
}

TEST_F(MainWindowTest, RowsAreAddedRemovedAndRestoredUnderASortAndAnotherMonthIsOnlyShown) {
    put_saved(school.id, {"A|30", "B|20", "C|10"});
    open_strict_form();
    anna.grid().set_current(0, col::plan);
    anna.grid().tools().sort->trigger();
    anna.press("Удалить запись");
    anna.grid().set_current(0);
    anna.press("Удалить запись");
    EXPECT_THAT(shown_lines(anna.grid()), ElementsAre("C|10.00"));

    anna.press("Включить удаленные записи");
    anna.press("Включить удаленные записи");
    anna.grid().set_current(1);
    anna.press("Копировать в новую строку");
    anna.press("Добавить запись");
    anna.press("Сохранить");
    EXPECT_THAT(saved(), ElementsAre("2|B|20", "2|C|10", "2|C|0"));

    // A month that is only shown is told by the light cyan of its list.
    const auto month_colour = [&] {
        QWidget& month = *anna.window.findChild<QComboBox*>("month_comb");
        return month.grab().toImage().pixelColor(month.width() / 2, 3);
    };
    const QColor viewing(221, 255, 255);
    EXPECT_NE(month_colour(), viewing);
    anna.choose_item("month_comb", 10);
    save_shot(anna.window, "-other-month.png");
    EXPECT_EQ(month_colour(), viewing);
    for (const char* name : {"Создать отчет", "Расчет", "Итоги", "Импорт"}) EXPECT_FALSE(anna.can_press(name)) << name;
    anna.press("Свод");
    EXPECT_THAT(modals.messages, ElementsAre("Прерывание: Для расчета нет данных"));
    EXPECT_TRUE(button(anna.window, "Ввод").isChecked());

    anna.choose_item("month_comb", 11);
    EXPECT_NE(month_colour(), viewing);
    modals.will_press("Удалить отчет?", "Да");
    anna.press("Удалить отчет");
    anna.press("Закрыть");
    EXPECT_THAT(saved(), IsEmpty());
}

// The month chosen reloads the report of one organisation at once, and what was not saved goes; a consolidation on
// the screen stays as it was until «Расчет» takes the month chosen, and a month that nobody saved ends it.
TEST_F(MainWindowTest, AnotherMonthReloadsTheReportButWaitsForTheCalculationOfAConsolidation) {
    const auto put = [&](int org_id, int month, const Lines& lines) {
        Table rows = rows_of(folder().structure(u"kdoh_127"), {col::kod, col::plan}, lines);
        rows.fill(col::org_id, org_id);
        rows.fill(col::month_n, month);
        folder().transact([&](Transaction& change) { change.append(u"kdoh_127", rows); });
    };
    put(school.id, 12, {"A|30"});
    put(school.id, 11, {"A|7", "B|5"});
    put(library.id, 11, {"C|1"});
    const auto subtitle = [&] { return anna.window.findChild<QLabel*>("subtitle")->text(); };
    open_strict_form();
    enter(0, "40\n");
    modals.will_press("Сохранить изменения ?", "Нет");
    anna.choose_item("month_comb", 10);
    EXPECT_THAT(shown_lines(anna.grid()), ElementsAre("A|7.00", "B|5.00"));
    anna.choose_item("month_comb", 11);
    EXPECT_THAT(shown_lines(anna.grid()), ElementsAre("A|30.00"));

    anna.press("Свод");
    anna.choose_item("month_comb", 10);
    EXPECT_THAT(shown_lines(anna.grid()), ElementsAre("A|30.00"));
    EXPECT_TRUE(subtitle().startsWith(u"Свод на 1 января %1 г."_s.arg(ZELMINA_YEAR + 1))) << subtitle().toStdString();
    anna.press("Расчет");
    EXPECT_THAT(shown_lines(anna.grid()), ElementsAre("A|7.00", "B|5.00", "C|1.00"));
    EXPECT_EQ(subtitle(), u"Свод на 1 декабря %1 г., организаций с отчетом: 2 из 4"_s.arg(ZELMINA_YEAR));
    EXPECT_THAT(modals.messages, IsEmpty());

    anna.choose_item("month_comb", 9);
    anna.press("Расчет");
    EXPECT_THAT(modals.messages, ElementsAre("Прерывание: Для расчета нет данных"));
    EXPECT_TRUE(button(anna.window, "Ввод").isChecked());
    EXPECT_EQ(anna.window.report()->month(), 10);
    EXPECT_EQ(anna.grid().model().rowCount(), 0);
    EXPECT_THAT(saved(), ElementsAre(std::to_string(school.id) + "|A|30", std::to_string(school.id) + "|A|7",
                                     std::to_string(school.id) + "|B|5", std::to_string(library.id) + "|C|1"));
}

// "-" takes away a detail and names it by its code, with the way back offered; on a total line it takes nothing, yet
// counts as a change, so that leaving the report asks whether to save it.
TEST_F(MainWindowTest, ARemovedRowIsNamedByItsCodeAndATotalLineIsNeverRemoved) {
    Table rows =
        rows_of(folder().structure(u"kdoh_127"), {col::kod, col::plan, col::calc_mark}, {"Итого|30|T", "A|30|F"});
    rows.fill(col::org_id, school.id);
    rows.fill(col::month_n, 12);
    folder().transact([&](Transaction& change) { change.append(u"kdoh_127", rows); });
    open_strict_form();
    ASSERT_FALSE(anna.window.state().must_offer_saving());

    const auto go_to = [&](const QString& code) {
        anna.grid().set_current(anna.grid().rows().find(equals(col::kod, code))->index());
    };
    go_to("Итого");
    anna.press("Удалить запись");
    EXPECT_THAT(shown_lines(anna.grid()), ElementsAre("A|30.00", "Итого|30.00"));
    EXPECT_EQ(notice_of(anna.window), "");
    EXPECT_FALSE(button(anna.window, "Включить удаленные записи").isVisible());
    EXPECT_TRUE(anna.window.state().must_offer_saving());

    go_to("A");
    anna.press("Удалить запись");
    EXPECT_THAT(shown_lines(anna.grid()), ElementsAre("Итого|30.00"));
    EXPECT_EQ(notice_of(anna.window), "Выполнено удаление строки\nдля кода A");
    EXPECT_TRUE(button(anna.window, "Включить удаленные записи").isVisible());
}

// A new row takes the codes and names of the current one, never a figure: neither its amounts nor any other number
// that is no key of the row.
TEST_F(MainWindowTest, ANewRowCopiesNoFigureOfTheCurrentOne) {
    Table rows = rows_of(folder().structure(u"kdoh_127"), {col::kod, col::plan, col::fact}, {"A|30|7"});
    rows.fill(col::org_id, school.id);
    rows.fill(col::month_n, 12);
    folder().transact([&](Transaction& change) { change.append(u"kdoh_127", rows); });
    FormRow form = anna.run.context.forms().at(incomes);
    form.repcust = "counting_form";
    form.plusminus = "+-";
    anna.click_organisation(school.inn);
    anna.window.command([&] { anna.window.choose_node(form); });
    anna.grid().set_current(0);
    anna.press("Копировать в новую строку");
    anna.press("Добавить запись");
    EXPECT_THAT(shown_lines(anna.grid()), ElementsAre("A|30.00|7.00", "A|0.00|0.00"));
}

// The overdue debts side by side are compared with the reports as saved: «!» is cleared as the view is built, and the
// view has the saved totals and the deviations from them.
TEST_F(MainWindowTest, TheOverdueDebtsSideBySideClearTheRecalculationSwitch) {
    const Columns columns{ColumnName(u"dk"),
                          ColumnName(u"rasdeln"),
                          ColumnName(u"rasdell"),
                          col::kod,
                          ColumnName(u"kodbk"),
                          ColumnName(u"c2"),
                          col::org_id,
                          col::month_n};
    const std::string debt = "к|2|2|130234000|90101130000000000244|";
    Table rows = rows_of(
        folder().structure(u"g2_169"), columns,
        {debt + "200000|" + std::to_string(school.id) + "|12", debt + "300000|" + std::to_string(library.id) + "|12"});
    folder().transact([&](Transaction& change) { change.append(u"g2_169", rows); });
    anna.click_organisation(school.inn);
    anna.window.command([&] { anna.window.choose_node(anna.run.context.forms().at(u"0503169.2_к")); });
    modals.will_press("Сохранить изменения?", "Нет");  // the saved rows have no totals
    anna.press("Свод");
    anna.press("перекрестный");
    anna.choose_item("col_comb", 0);
    EXPECT_FALSE(button(anna.window, "!").isChecked());  // the consolidation that «Свод» made has cleared it
    anna.press("!");                                     // the accountant asks for totals made anew
    ASSERT_TRUE(button(anna.window, "!").isChecked());
    anna.press("Расчет");
    EXPECT_FALSE(button(anna.window, "!").isChecked());
    const auto& model = anna.grid().model();
    QStringList headers;
    for (int column = 0; column < model.columnCount(); ++column) {
        headers << model.headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
    }
    EXPECT_TRUE(headers.contains(u"Итого в отчетах"_s)) << headers.join(u'|').toStdString();
    EXPECT_TRUE(headers.contains(u"Отклонения"_s));
}

// A form whose new row needs a code says which; the next form's button says only what it does.
TEST_F(MainWindowTest, TheAddButtonSaysWhatTheOpenFormMakesANewRowOf) {
    anna.click_organisation(school.inn);
    anna.window.command([&] { anna.window.choose_node(anna.run.context.forms().at(u"0503169.1_д")); });
    EXPECT_EQ(button(anna.window, "+").toolTip(), "Добавить запись по выбранным коду счета, коду БК");

    open_strict_form();
    EXPECT_EQ(button(anna.window, "+").toolTip(), "Добавить запись");
}

// 0503166 keeps the activity's name in two fields of one column of the form: the second says which it goes on with.
TEST_F(MainWindowTest, AColumnThatGoesOnWithAnothersTextSaysSoUnderItsCaption) {
    anna.click_organisation(school.inn);
    anna.window.command([&] { anna.window.choose_node(anna.run.context.forms().at(u"0503166")); });
    const GridModel& model = anna.grid().model();
    const auto header = [&](const ColumnName& field, int role) {
        const auto shown = std::ranges::find(model.columns(), field, &GridColumn::column);
        EXPECT_NE(shown, model.columns().end()) << field.name().toStdString();
        return model.headerData(int(shown - model.columns().begin()), Qt::Horizontal, role).toString();
    };
    EXPECT_EQ(header(col::k_name, Qt::DisplayRole), "3.Наименование мероприятия");
    EXPECT_EQ(header(col::k_name, header_note_role), "");
    EXPECT_EQ(header(col::k_name1, Qt::DisplayRole), "Наименование мероприятия");
    EXPECT_EQ(header(col::k_name1, header_note_role), "продолжение графы 3");
    EXPECT_EQ(header(col::st_name, header_note_role), "");

    // 0503162 spreads the indicator's name over three fields, captioned alike.
    anna.window.command([&] { anna.window.choose_node(anna.run.context.forms().at(u"0503162")); });
    EXPECT_EQ(header(col::k_name, header_note_role), "");
    for (const ColumnName& field : {col::k_name1, col::k_name2}) {
        EXPECT_EQ(header(field, header_note_role), "продолжение графы 2") << field.name().toStdString();
    }
}

// "Создать отчет" of 0503162 lays out the articles of the school's 0503127; "+" on one of them adds another indicator
// of its section and article, for the user to name and measure.
TEST_F(MainWindowTest, AResultsReportIsCalculatedWhenCreatedAndGrowsByIndicatorsOfItsSections) {
    save_december_of(anna.run.context, std::array{school});
    anna.window.resize(1366, 740);
    anna.click_organisation(school.inn);
    anna.click_node(u"0503162");
    anna.press("Создать отчет");
    const Lines created = shown_lines(anna.grid(), {col::kod, col::cst});
    ASSERT_THAT(created, Contains("0702|0110100590"));
    anna.grid().set_current(0, col::k_name);
    anna.press("Добавить запись");
    save_shot(anna.window);
    const Lines grown = shown_lines(anna.grid(), {col::kod, col::cst});
    EXPECT_EQ(grown.size(), created.size() + 1);
    EXPECT_EQ(grown.back(), "0702|0110100590");
}

// The results of activity (0503121) show their whole line at 1366×768: the name, the accounts, the codes and the four
// amounts, each with room for hundreds of millions, without scrolling sideways; the name is no narrower than the
// form asks, and a list of accounts shows two of them whole.
TEST_F(MainWindowTest, TheResultsOfActivityShowTheirWholeLineAt1366Pixels) {
    anna.window.resize(1366, 740);
    anna.click_organisation(school.inn);
    anna.click_node(u"0503121");
    anna.press("Создать отчет");
    Grid& grid = anna.grid();
    ASSERT_FALSE(grid.rows().empty());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    save_shot(anna.window);
    const auto& columns = grid.model().columns();
    ASSERT_EQ(columns.back().caption, "4.Исключено БД ф.0503125");
    int width = 0;
    for (int column = 0; column < int(columns.size()); ++column) width += grid.column_width(column);
    EXPECT_LE(width, grid.view()->viewport()->width());
    EXPECT_GE(grid.column_width(0), 254);
    const QFontMetrics metrics = grid.view()->fontMetrics();
    EXPECT_GE(grid.column_width(1), metrics.horizontalAdvance("40110111,40110110"));
    const auto amount = std::ranges::find(columns, col::c[4], &GridColumn::column) - columns.begin();
    EXPECT_GE(grid.column_width(int(amount)), metrics.horizontalAdvance("-999 999 999.99"));
}

TEST_F(MainWindowTest, AConsolidationShowsItsFiguresAndCountsOnlyThoseWhoReported) {
    put_saved(school.id, {services.toStdString() + "|70"});
    anna.click_organisation(school.inn);
    // Until a report is opened neither mode is pressed.
    EXPECT_FALSE(button(anna.window, "Ввод").isChecked());
    EXPECT_FALSE(button(anna.window, "Свод").isChecked());
    anna.click_node(incomes);
    EXPECT_TRUE(button(anna.window, "Ввод").isChecked());
    modals.will_press("Сохранить изменения?", "Нет");  // the saved row has no totals
    anna.press("Свод");
    const std::size_t members = anna.window.report()->scope().members.size();
    ASSERT_GT(members, 1u);
    const auto* subtitle = anna.window.findChild<QLabel*>("subtitle");
    EXPECT_THAT(subtitle->text().toStdString(),
                testing::EndsWith("организаций с отчетом: 1 из " + std::to_string(members)));
    EXPECT_THAT(shown_lines(anna.grid(), {col::kod, col::plan}), testing::Contains("000 1 13 01995 05 0000 130|70.00"));

    // A form that nobody has saved counts nobody while the heading tells of it, and leaves the consolidation.
    anna.click_node(u"0503127_r");
    EXPECT_THAT(modals.messages, ElementsAre("Прерывание: Для расчета нет данных"));
    EXPECT_EQ(anna.window.reported_members(), 0u);
    EXPECT_TRUE(button(anna.window, "Ввод").isChecked());
}

// The result of execution has no plan and no limits on the form: its scheme masks them, and the consolidation
// leaves those cells blank as the report does, while it shows the incomes less the expenses.
TEST_F(MainWindowTest, AConsolidationLeavesBlankTheCellsThatALinesMaskRulesOut) {
    Table rows = rows_of(folder().structure(u"kras_127"),
                         {col::ved, col::rasd, col::cst, col::vid, col::plan, ColumnName(u"limit"), col::k_fact},
                         {"901|0104|9900000110|121|100|100|80"});
    rows.fill(col::org_id, school.id);
    rows.fill(col::month_n, 12);
    rows.fill(col::str_num, vvsras + 1);
    folder().transact([&](Transaction& change) { change.append(u"kras_127", rows); });
    // The incomes come into the result by their total line.
    put_saved(school.id, {"00085000000000000000|70"});
    folder().transact([&](Transaction& change) {
        change.update(u"kdoh_127", {}, [](Row row) {
            row[col::str_num] = 1000100;
            row[col::k_fact] = 30;
        });
    });

    anna.click_organisation(school.inn);
    anna.click_node(u"0503127_r");
    modals.will_press("Сохранить изменения?", "Нет");
    anna.press("Свод");
    const Columns shown{col::schem_str, col::plan, ColumnName(u"limit"), col::k_fact};
    EXPECT_THAT(shown_lines(anna.grid(), shown),
                AllOf(Contains("200|100.00|100.00|80.00"), Contains("450|-|-|-50.00")));
}

// The library, with `column` of its directory row set to `value`, has saved the incomes; the school asks for «Свод»
// of them, which is refused when the library takes no part in it.
void MainWindowTest::consolidate_with_only_the_librarys_saved(const TextColumn& column, const QString& value) {
    folder().transact([&](Transaction& change) {
        change.update(u"org", {.where = equals(col::id, library.id)}, [&](Row row) { row[column] = value; });
    });
    anna.window.command([&] { anna.window.reload(); });
    put_saved(library.id, {services.toStdString() + "|300"});
    anna.click_organisation(school.inn);
    anna.click_node(incomes);
    anna.press("Свод");
    EXPECT_THAT(modals.messages, ElementsAre("Прерывание: Для расчета нет данных"));
    EXPECT_TRUE(button(anna.window, "Ввод").isChecked());
}

// An organisation that takes no part in consolidations ("0" in the directory) makes none with its report: the budgets
// whose files a financial body receives are summed where their own budgets are.
TEST_F(MainWindowTest, AReportOfAnOrganisationLeftOutOfConsolidationsMakesNone) {
    consolidate_with_only_the_librarys_saved(TextColumn(u"krn"), "0");

    put_saved(school.id, {services.toStdString() + "|70"});
    anna.press("Свод");
    ASSERT_TRUE(button(anna.window, "Свод").isChecked());
    EXPECT_THAT(anna.window.report()->scope().members, Not(Contains(library.id)));
    EXPECT_THAT(shown_lines(anna.grid(), {col::kod, col::plan}), testing::Contains("000 1 13 01995 05 0000 130|70.00"));
}

// On a tab of one kind of support the same form saved under another kind is not counted: with none of the tab's own
// saved, the consolidation is refused rather than made of nobody's figures.
TEST_F(MainWindowTest, AReportOfAnotherKindOfSupportMakesNoConsolidationOnTheTab) {
    consolidate_with_only_the_librarys_saved(col::plat_mark, "ПДД");
    EXPECT_EQ(anna.window.organisation()->id, school.id);
}

// A cross layout needs the column that it spreads; asked without one, it says so and leaves the consolidation that
// is on the screen as it was.
TEST_F(MainWindowTest, ACrossLayoutWithoutItsColumnKeepsTheConsolidationOnTheScreen) {
    put_saved(school.id, {services.toStdString() + "|1000", rent.toStdString() + "|200"});
    put_saved(library.id, {services.toStdString() + "|300"});
    consolidate_incomes();
    anna.press("Расчет");
    const Columns figures{col::kod, col::plan};
    const Lines consolidated = shown_lines(anna.grid(), figures);
    EXPECT_THAT(consolidated, ElementsAre("000 8 50 00000 00 0000 000|1 500.00", "000 1 11 05035 05 0000 120|200.00",
                                          "000 1 13 01995 05 0000 130|1 300.00"));

    anna.press("перекрестный");
    for (const char* button : {"Расчет", "Перекрестный свод отчетов по месяцам"}) {
        modals.messages.clear();
        anna.press(button);
        EXPECT_EQ(modals.messages, Lines{"Прерывание: Не выбрана колонка для расчёта суммы"}) << button;
        EXPECT_EQ(shown_lines(anna.grid(), figures), consolidated) << button;
        EXPECT_TRUE(anna.window.state().consolidating) << button;
    }
}

// By months the figures are compared in roubles with every line in view: the switches say so already when the
// column to spread is still to be chosen.
TEST_F(MainWindowTest, AConsolidationByMonthsFirstShowsRoublesAndEveryLine) {
    put_saved(school.id, {services.toStdString() + "|1000"});
    consolidate_incomes();
    anna.press("перекрестный");
    anna.press("тыс.");
    anna.press("0.00");
    anna.press("Ит");
    ASSERT_EQ(anna.window.frame().view_bar().units(), (GridUnits{.thousands = true, .decimals = 2}));

    anna.press("Перекрестный свод отчетов по месяцам");
    EXPECT_EQ(modals.messages, Lines{"Прерывание: Не выбрана колонка для расчёта суммы"});
    EXPECT_EQ(anna.window.frame().view_bar().units(), GridUnits{});
    for (const char* name : {"0.00", "Ит"}) EXPECT_TRUE(button(anna.window, name).isChecked()) << name;
}

// Declining the deletion keeps the report, and shows it in roubles again, as the report buttons leave it.
// A ticked "Включить АДБ" or "Включить подвид доходов" is dark red, as a pressed switch is; unticked, black.
TEST_F(MainWindowTest, TheIncomeOptionsOfAConsolidationAreDarkRedWhileTicked) {
    put_saved(school.id, {services.toStdString() + "|70"});
    anna.click_node(incomes);
    anna.press("Свод");
    const QColor dark_red(128, 0, 0);
    for (const char* name : {"Включить АДБ", "Включить подвид доходов"}) {
        QAbstractButton& box = button(anna.window, name);
        const auto colour = [&] {
            box.ensurePolished();
            return box.palette().color(QPalette::WindowText);
        };
        box.setChecked(true);
        EXPECT_EQ(colour(), dark_red) << name;
        box.click();
        EXPECT_FALSE(box.isChecked()) << name;
        EXPECT_NE(colour(), dark_red) << name;
    }
}

// "0503317" is offered in a consolidation of every income and sources form, but for those that keep their own totals.
TEST_F(MainWindowTest, TotalsBy0503317AreOfferedForIncomesAndSources) {
    const std::pair<QStringView, bool> cases[] = {
        {u"0503127_d", true}, {u"0503110gr3", true}, {u"0503174", true},
        {u"0503164", false},  {u"0503184", false},   {u"pril8", false},
    };
    for (const auto& [form_num, offered] : cases) {
        EXPECT_EQ(offers_in_consolidation(form_num, "0503317"), offered) << form_num.toString().toStdString();
    }
}

// The grouping levels are offered in a consolidation of every form keyed by the whole expense code, and of no other.
TEST_F(MainWindowTest, GroupingLevelsAreOfferedForTheExpensesKeyedByTheWholeCode) {
    const std::pair<QStringView, bool> cases[] = {
        {u"0503127_r", true}, {u"0503127b_r", true}, {u"0503117_r", true},  {u"0503128_r", true},
        {u"0503128b", true},  {u"0503127_d", false}, {u"0503128_i", false},
    };
    for (const auto& [form_num, offered] : cases) {
        EXPECT_EQ(offers_in_consolidation(form_num, "Уровни итогов ▾"), offered) << form_num.toString().toStdString();
    }
}

TEST_F(MainWindowTest, ADeletionDeclinedLeavesTheReportInRoubles) {
    put_saved(school.id, {services.toStdString() + "|70"});
    anna.click_organisation(school.inn);
    anna.click_node(incomes);
    anna.press("тыс.");
    EXPECT_THAT(shown_lines(anna.grid(), {col::plan}), Contains("0.07"));
    modals.will_press("Удалить отчет?", "Нет");
    anna.press("Удалить отчет");
    EXPECT_THAT(shown_lines(anna.grid(), {col::plan}), Contains("70.00"));
    EXPECT_EQ(saved().size(), 1u);
}

TEST_F(MainWindowTest, TheKindsOfObligationsArePickedWhateverColumnTheCursorIsIn) {
    anna.window.resize(1366, 740);
    anna.window.command([&] { anna.window.choose_tab(anna.window.organisation_panel().tab_of("ГМЗ")); });
    anna.click_organisation(demo::culture_house.inn);
    anna.click_node(u"0503738_1");
    // Ticks the first kind offered and says which it was.
    const auto pick_first = [&] {
        std::string offered;
        modals.will_drive("Коды расходов бюджета", [&](QWidget& picker) {
            save_shot(picker);
            Grid& grid = *picker.findChildren<Grid*>().last();
            ASSERT_FALSE(grid.rows().empty());
            offered = grid.rows()[0][col::vid].trimmed().toStdString();
            grid.set_current(0, ColumnName(u"rep_mark"));
            QTest::keyClick(grid.focusProxy(), Qt::Key_Space);
            press(picker, "Выбрать");
        });
        modals.will_press("Изменить схему отчета?", "Да");
        anna.press("Выбрать коды из справочника");
        return offered;
    };
    ASSERT_TRUE(anna.grid().rows().empty());
    const std::string first = pick_first();
    ASSERT_FALSE(first.empty());
    // On the name of a kind the picker offers the others.
    anna.grid().set_current(0, ColumnName(u"eco_name"));
    const std::string second = pick_first();
    EXPECT_NE(second, first);
    EXPECT_THAT(shown_lines(anna.grid(), {col::vid}), AllOf(Contains(first), Contains(second)));
}

TEST_F(MainWindowTest, TheSelectionOfAConsolidationOutlastsAChangeOfForm) {
    put_saved(school.id, {"A|70"});
    put_saved(library.id, {"A|5"});
    put_saved(demo::maintenance.id, {"A|900"});
    open_strict_form();
    anna.press("Свод");
    anna.click_organisation(school.inn);
    anna.click_organisation(library.inn, Qt::ControlModifier);
    FormRow other = anna.window.report()->form();
    other.form_num = "0503127_x";
    anna.window.command([&] { anna.window.choose_node(other); });
    anna.press("Расчет");
    EXPECT_EQ(anna.grid().model().sum(1), 75);
}

TEST_F(MainWindowTest, ChangesAreOfferedForSavingWhenTheirOrganisationLeavesTheList) {
    put_saved(school.id, {"A|70"});
    open_strict_form();
    enter(0, "71\n");
    modals.will_drive("", [this](QWidget& editor) {
        folder().transact([](Transaction& change) {
            change.update(u"org", {.where = equals(col::id, school.id)},
                          [](Row row) { row[TextColumn(u"krn")] = "-"; });
        });
        editor.close();
    });
    modals.will_press("Сохранить изменения?", "Да");
    anna.window.command([&] { anna.window.choose_node(anna.run.context.forms().at(u"FVoc_Org")); });
    EXPECT_THAT(saved(), ElementsAre("2|A|71"));
}

// A report saved on the way into СЕРВИС is no longer shown under the settings as one that was not saved.
TEST_F(MainWindowTest, AReportSavedOnTheWayIntoTheSettingsLeavesTheWindow) {
    put_saved(school.id, {"A|70"});
    open_strict_form();
    enter(0, "71\n");
    bool report_shown = true;
    modals.will_press("Сохранить изменения", "Да");
    modals.will_drive("", [&](QWidget& settings) {
        report_shown = anna.window.findChild<ReportFrame*>()->isVisible();
        settings.close();
    });
    anna.click_node(u"FSet");
    EXPECT_THAT(saved(), ElementsAre("2|A|71"));
    EXPECT_FALSE(report_shown);
    EXPECT_FALSE(anna.window.report());
}

TEST_F(MainWindowTest, TheRawTablesAreWrittenOnlyByWhoeverEditsTheReport) {
    put_saved(school.id, {"A|70"});
    open_strict_form();
    const auto type_into_stored_table = [&](const QString& keys) {
        modals.will_drive("0503127", [](QWidget& working_rows) { working_rows.close(); });
        modals.will_drive("kdoh_127.dbf", [keys](QWidget& stored) {
            stored.findChild<Grid*>()->set_current(0, col::plan);
            stored.findChild<Grid*>()->setFocus();
            type(stored, keys);
            stored.close();
        });
        Q_EMIT button(anna.window, "Расчет").customContextMenuRequested({});
    };
    type_into_stored_table("71\n");
    anna.run.context.rights.vkl_read = true;
    type_into_stored_table("72\n");
    EXPECT_THAT(saved(), ElementsAre("2|A|71"));
}

TEST_F(MainWindowTest, WithoutAnOrganisationOnlyTheTotalsButtonSavesOthersReports) {
    put_saved(school.id, {services.toStdString() + "|70"});
    const Table before = folder().read(u"kdoh_127");
    FormRow form = anna.run.context.forms().at(incomes);
    form.plusminus = "0";
    anna.window.command([&] { anna.window.choose_node(form); });
    anna.press("Свод");
    anna.press("0.00");
    anna.press("Отмена выбора");
    anna.press("Ввод");
    EXPECT_EQ(folder().read(u"kdoh_127"), before);

    anna.press("Итоги");
    EXPECT_THAT(modals.messages, ElementsAre("Пересчет итогов: Пересчитаны итоги для ИНН:\n9801000023.БД"));
}

// A save starts the table again at its first row in view: the totals that the user has hidden stay hidden, as do
// the zero lines of a form that opens without them.
TEST_F(MainWindowTest, ASaveLeavesHiddenRowsHidden) {
    put_saved(school.id, {services.toStdString() + "|70"});
    anna.click_organisation(school.inn);
    anna.click_node(incomes);
    anna.press("Ит");
    const Lines details{"000 1 13 01995 05 0000 130|70.00"};
    ASSERT_EQ(shown_lines(anna.grid(), {col::kod, col::plan}), details);

    anna.press("Сохранить");
    EXPECT_EQ(notice_of(anna.window), "Выполнено сохранение отчета");
    EXPECT_FALSE(button(anna.window, "Ит").isChecked());
    EXPECT_EQ(shown_lines(anna.grid(), {col::kod, col::plan}), details);
    EXPECT_EQ(anna.grid().position_text(), "Запись: 1 / 1");
}

// The tab "все" only shows: the batch that totals the organisation's saved reports anew is not offered there.
TEST_F(MainWindowTest, OnTheTabOfAllKindsNoSavedReportIsTotalledAnew) {
    put_saved(school.id, {services.toStdString() + "|70"});
    anna.click_organisation(school.inn);
    EXPECT_TRUE(anna.can_press("Итоги"));
    OrganisationPanel& panel = anna.window.organisation_panel();
    anna.window.command([&] { anna.window.choose_tab(panel.tab_count() - 1); });
    anna.click_organisation(school.inn);
    ASSERT_NE(anna.window.organisation(), nullptr);
    EXPECT_FALSE(anna.can_press("Итоги"));
}

TEST_F(MainWindowTest, FoldingAnotherGroupEndsAConsolidationButKeepsTheReport) {
    put_saved(school.id, {"A|70"});
    put_saved(library.id, {"A|5"});
    open_strict_form();
    anna.press("Свод");
    ASSERT_TRUE(anna.window.state().consolidating);
    auto* tree = anna.window.findChild<FormTree*>();
    anna.click_node(u"voc");
    tree->collapseItem(tree->item_of(anna.run.context.forms().at(u"voc")));
    EXPECT_FALSE(anna.window.state().consolidating);
    // The report is back in the entry grid, for none of the several that were consolidated.
    ASSERT_TRUE(anna.window.report());
    EXPECT_EQ(anna.window.report()->org_id(), 0);
    EXPECT_EQ(anna.window.report()->form().repcust, u"strict_form"_s);
}

// The search is of the report on the screen: a click in the tree while it is open only ends it, and the next one
// opens what was clicked.
TEST_F(MainWindowTest, AClickInTheTreeFirstEndsASearchOfTheReport) {
    open_strict_form();
    anna.grid().tools().find->trigger();
    auto* find = anna.grid().findChild<QDialog*>();
    ASSERT_TRUE(find && find->isVisible());

    anna.click_node(u"0503387");
    EXPECT_FALSE(find->isVisible());
    ASSERT_TRUE(anna.window.report());
    EXPECT_EQ(anna.window.report()->form().repcust, u"strict_form"_s);
    auto* tree = anna.window.findChild<FormTree*>();
    EXPECT_EQ(tree->currentItem(), tree->item_of(anna.window.report()->form()));

    anna.click_node(u"0503387");
    ASSERT_TRUE(anna.window.report());
    EXPECT_EQ(anna.window.report()->form().form_num, u"0503387"_s);
}

TEST_F(MainWindowTest, TheCaptionNamesTheProgramOrTheFormWithTheOrganisation) {
    const std::string school_name = "МКОУ «Верхнеозерская школа»";
    const auto caption = [&] { return anna.window.windowTitle().toStdString(); };
    anna.click_organisation(school.inn);
    EXPECT_THAT(caption(), AllOf(StartsWith("ЗЕЛМИНА. Версия от "), testing::EndsWith(" 9801000023 " + school_name)));
    anna.click_node(incomes);
    EXPECT_EQ(caption(), "0503127-ДОХОДЫ...  " + school_name + " 9801000023");
    anna.click_node(u"0503387");
    EXPECT_EQ(caption(), "ф.0503387  " + school_name + " 9801000023");

    anna.click_tab("все");
    anna.click_organisation(school.inn);
    anna.click_node(incomes);
    EXPECT_EQ(caption(), "Вкладка \"Все\" в режиме просмотра. 0503127-ДОХОДЫ...  " + school_name + " 9801000023");
}

// The calculation at start chooses the organisation of its INN and then calculates, within one command: the status
// bar and the caption name the choice while the accountant waits and reads the result.
TEST_F(MainWindowTest, AChoiceMadeWithinACommandShowsAtOnce) {
    const auto status = [&] { return anna.window.statusBar()->findChildren<QLabel*>().value(0)->text().toStdString(); };
    anna.click_tab("все");
    ASSERT_EQ(status(), "  Организация не выбрана");
    std::string status_then, caption_then;
    anna.window.command([&] {
        anna.window.choose_tab(0);
        anna.window.choose_organisation(school.id);
        status_then = status();
        caption_then = anna.window.windowTitle().toStdString();
    });
    EXPECT_EQ(status_then, "  Для организации возможен пересчет итогов, импорт, экспорт отчетов по всем формам ");
    EXPECT_THAT(caption_then, testing::EndsWith(" 9801000023 МКОУ «Верхнеозерская школа»"));
    EXPECT_EQ(status(), status_then);
}

// The status bar tells what the last click allows: a node of reports, and then an organisation chosen under it.
TEST_F(MainWindowTest, TheStatusBarFollowsTheLastClickOfNodeOrOrganisation) {
    const auto status = [&] { return anna.window.statusBar()->findChildren<QLabel*>().value(0)->text().toStdString(); };
    const std::string of_organisation =
        "  Для организации возможен пересчет итогов, импорт, экспорт отчетов по всем формам ";
    anna.click_organisation(school.inn);
    EXPECT_EQ(status(), of_organisation);
    anna.click_node(u"0503m");
    ASSERT_FALSE(anna.window.report());
    EXPECT_EQ(status(), "  Для организации возможен импорт отчетов для всех форм ");
    anna.click_organisation(library.inn);
    EXPECT_EQ(status(), of_organisation);
    EXPECT_EQ(anna.window.chosen_form()->form_num, u"0503m"_s) << "the node stays chosen";
    anna.click_node(u"0503m");
    EXPECT_EQ(status(), "  Для организации возможен импорт отчетов для всех форм ");
    anna.click_organisation(library.inn);
    EXPECT_EQ(status(), of_organisation) << "the chosen one clicked again, as where the list holds only one";

    // A node that holds no forms, such as the group of dictionaries, offers the totals for all organisations.
    const std::string of_all = "  Возможен пересчет итогов по отчету для всех организаций ";
    anna.click_node(u"voc");
    ASSERT_EQ(anna.window.organisation()->inn, library.inn);
    EXPECT_EQ(status(), of_all);
    anna.click_organisation(school.inn);
    EXPECT_EQ(status(), of_organisation);
    anna.click_node(u"voc");
    EXPECT_EQ(status(), of_all) << "folded again";
}

// The right button on the list chooses nobody: the report stays that of the organisation chosen before.
TEST_F(MainWindowTest, ARightClickInTheListOfOrganisationsChoosesNobody) {
    anna.click_organisation(school.inn);
    anna.click_node(incomes);
    auto* list = anna.window.findChild<QTreeWidget*>("org_list");
    QTreeWidgetItem* other = list->findItems(library.inn.toString(), Qt::MatchExactly, 1).value(0);
    ASSERT_TRUE(other);
    const QPoint where = list->visualItemRect(other).center();
    QTest::mouseClick(list->viewport(), Qt::RightButton, {}, where);
    QTest::mouseDClick(list->viewport(), Qt::RightButton, {}, where);
    QCoreApplication::processEvents();
    EXPECT_EQ(anna.window.organisation()->id, school.id);
    EXPECT_EQ(anna.window.report()->org_id(), school.id);
    EXPECT_THAT(anna.window.organisation_panel().selected(), testing::ElementsAre(school.id));
}

// A report without rows leaves no place in the grid to tell: the status bar says what can still be done with it.
TEST_F(MainWindowTest, TheStatusBarOfAnEmptyReportIsNotBlank) {
    const auto status = [&] { return anna.window.statusBar()->findChildren<QLabel*>().value(0)->text().toStdString(); };
    put_saved(library.id, {services.toStdString() + "|70", rent.toStdString() + "|30"});
    anna.click_organisation(school.inn);
    anna.click_node(incomes);
    ASSERT_TRUE(anna.window.report()->rows().empty());
    EXPECT_EQ(status(), "  Возможен пересчет итогов по отчету для всех организаций ");

    anna.click_organisation(library.inn);
    anna.grid().set_current(1, col::plan);
    EXPECT_EQ(status(), "Запись: 2 / 3") << "the two codes saved and the line of the total";
}

// The control's choice of organisations never becomes a report's: a form clicked while it is open only closes it.
TEST_F(MainWindowTest, AFormClickedWhileTheControlIsOpenClosesItAndOpensNothing) {
    anna.press("МДК");
    ASSERT_TRUE(anna.window.findChild<ControlWindow*>());
    anna.click_node(u"0503m");
    QCoreApplication::processEvents();
    EXPECT_TRUE(anna.window.findChild<ControlWindow*>());
    EXPECT_EQ(anna.window.chosen_form()->form_num, u"0503m"_s);

    anna.click_node(incomes);
    QCoreApplication::processEvents();
    EXPECT_FALSE(anna.window.findChild<ControlWindow*>());
    EXPECT_FALSE(anna.window.report());
    anna.click_node(incomes);
    EXPECT_TRUE(anna.window.report());
}

TEST_F(MainWindowTest, StartsOnTheTabThatItWasLeftOnOrOnAllWhenThatTabIsGone) {
    const int tabs = anna.window.organisation_panel().tab_count();
    ASSERT_GE(tabs, 3);
    const QString memory = anna.run.context.TmpDir() + "/workMem.mem";
    const int none = -1;  // nothing saved
    for (const auto& [saved, shown] :
         std::vector<std::pair<int, int>>{{none, 0}, {2, 1}, {0, tabs - 1}, {tabs + 1, tabs - 1}}) {
        QFile::remove(memory);
        if (saved != none) QSettings(memory, QSettings::IniFormat).setValue("workmemorgv", saved);
        const MainWindow again(anna.run);
        EXPECT_EQ(again.organisation_panel().tab(), shown) << saved;
    }
}

// The leading columns stay fixed, or scroll, as they did when the program was last left.
TEST_F(MainWindowTest, TheColumnsStayFixedFromOneRunToTheNext) {
    for (const bool fixed : {true, false}) {
        SCOPED_TRACE(fixed);
        {
            MainWindow window(anna.run);
            window.command([&] { window.choose_node(anna.run.context.forms().at(incomes)); });
            QAction& pin = *window.frame().view_bar().pin;
            ASSERT_TRUE(pin.isEnabled());
            if (pin.isChecked() != fixed) pin.trigger();
            modals.will_press("Завершить работу?", "Да");
            ASSERT_TRUE(window.close());
        }
        const MainWindow again(anna.run);
        EXPECT_EQ(again.frame().view_bar().pin->isChecked(), fixed);
    }
}

// A new folder has only the tab "все", which views and edits nothing. The first organisations entered bring the tab
// of their kind, and the window turns to it; once there are kinds, a reread of the directory keeps the tab chosen.
TEST(MainWindowOfANewFolder, TheFirstOrganisationsEnteredAreShownOnTheTabOfTheirKind) {
    const StarterFolder starter;
    Modals modals;
    WindowStation anna{starter};
    OrganisationPanel& panel = anna.window.organisation_panel();
    ASSERT_EQ(panel.tab_count(), 1);
    YearFolder& folder = anna.run.context.folder();
    const Table school = rows_of(folder.structure(u"org"), {col::id, col::inn, col::plat_mark, col::org_name},
                                 {"1|9801000023|БД|Школа"});
    folder.transact([&](Transaction& change) { change.append(u"org", school); });

    anna.window.command([&] { anna.window.reload(); });
    ASSERT_EQ(panel.tab_count(), 2);
    ASSERT_NE(panel.kind(), nullptr);
    EXPECT_EQ(panel.kind()->plat_mark, "БД");

    anna.click_tab("все");
    anna.window.command([&] { anna.window.reload(); });
    EXPECT_EQ(panel.kind(), nullptr);
}

// The "+" brings those who saved the open report to the top of the list. Pressed again it marks them anew and stays
// on; only a right click switches it off, and on again.
TEST_F(MainWindowTest, TheMarksOfThoseWithTheReportStayUntilARightClick) {
    QAbstractButton& marking = button(anna.window, "Отметить организации");
    auto* list = anna.window.findChild<QTreeWidget*>("org_list");
    const auto marked = [&] {
        std::vector<std::string> inns;
        for (int line = 0; line < list->topLevelItemCount(); ++line) {
            if (list->topLevelItem(line)->text(0) == u"+")
                inns.push_back(list->topLevelItem(line)->text(1).toStdString());
        }
        return inns;
    };
    const auto right_click = [&] {
        QContextMenuEvent click(QContextMenuEvent::Mouse, marking.rect().center(),
                                marking.mapToGlobal(marking.rect().center()));
        QApplication::sendEvent(&marking, &click);
    };
    marking.click();
    EXPECT_THAT(modals.messages, ElementsAre("Возврат: Для выделения организаций выберите отчет"));
    EXPECT_FALSE(marking.isChecked());

    put_saved(library.id, {"A|5"});
    open_strict_form();
    marking.click();
    EXPECT_THAT(marked(), ElementsAre(library.inn.toString().toStdString()));
    EXPECT_EQ(list->topLevelItem(0)->text(1).toStdString(), library.inn.toString().toStdString());

    put_saved(school.id, {"A|70"});
    marking.click();
    EXPECT_TRUE(marking.isChecked());
    QCoreApplication::processEvents();
    save_shot(anna.window, "-marks.png");
    EXPECT_THAT(marked(), testing::UnorderedElementsAre(library.inn.toString().toStdString(),
                                                        school.inn.toString().toStdString()));

    right_click();
    EXPECT_FALSE(marking.isChecked());
    EXPECT_THAT(marked(), testing::IsEmpty());
    right_click();
    EXPECT_TRUE(marking.isChecked());
    EXPECT_EQ(marked().size(), 2u);
}

// A filter that would hide the organisation of the open report is refused: the box gets its text back, and the
// report keeps its organisation.
TEST_F(MainWindowTest, AFilterThatWouldHideTheOrganisationOfTheOpenReportIsRefused) {
    put_saved(school.id, {"A|70"});
    open_strict_form();
    auto* filter = anna.window.findChild<QLineEdit*>("org_txt");
    filter->setFocus();
    QTest::keyClicks(filter, "77");
    QApplication::processEvents();
    EXPECT_EQ(modals.messages, Lines(2, "Прерывание: Фильтр противоречит выбранным данным"));
    EXPECT_EQ(filter->text(), u""_s);
    // Nor does the box offer to clear a text that it does not hold.
    QTest::qWait(500);
    for (const QToolButton* button : filter->findChildren<QToolButton*>()) {
        EXPECT_EQ(button->property("opacity").toReal(), 0.0);
    }
    EXPECT_EQ(anna.window.organisation_panel().filter_text(), u""_s);
    EXPECT_EQ(anna.window.report()->org_id(), school.id);
    EXPECT_THAT(saved(), ElementsAre("2|A|70"));
}

// A tab change keeps the filter of the entry, but not that of a consolidation or of the control, whose choice of
// several is made anew.
TEST_F(MainWindowTest, AChangeOfTabClearsTheFilterOfAChoiceOfSeveralOnly) {
    put_saved(school.id, {"A|70"});
    open_strict_form();
    auto* filter = anna.window.findChild<QLineEdit*>("org_txt");
    const auto filter_by = [&](const QString& text) {
        filter->setFocus();
        QTest::keyClicks(filter, text);
    };
    anna.press("Свод");
    ASSERT_TRUE(anna.window.state().consolidating);
    filter_by("9801");
    ASSERT_EQ(anna.window.organisation_panel().filter_text(), u"9801"_s);
    anna.click_tab("ПДД");
    EXPECT_EQ(anna.window.organisation_panel().filter_text(), u""_s);
    EXPECT_EQ(filter->text(), u""_s);

    filter_by("9801");
    anna.click_tab("БД");
    EXPECT_EQ(anna.window.organisation_panel().filter_text(), u"9801"_s);

    filter->clear();
    anna.press("МДК");
    anna.click_organisation(school.inn);
    anna.click_organisation(library.inn, Qt::ControlModifier);
    filter_by("9801");
    ASSERT_EQ(anna.window.organisation_panel().selected(), (std::set{school.id, library.id}));
    // The control has tabs of its own.
    auto* tabs = anna.window.organisation_panel().findChild<QTabBar*>();
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(tabs->count() - 1).center());
    ASSERT_TRUE(anna.window.state().control_open);
    ASSERT_TRUE(anna.window.state().all_kinds);
    EXPECT_EQ(anna.window.organisation_panel().filter_text(), u""_s);
    EXPECT_THAT(anna.window.organisation_panel().selected(), IsEmpty());
}

// The staff of the school's branch is counted in persons, which the thousands of roubles leave as they are.
TEST(MainWindowOfTheSportsSchool, TheStaffOfItsBranchStaysInPersonsInThousands) {
    const DemoFolder demo(demo::Role::sports_school);
    Modals modals;
    WindowStation anna{demo};
    anna.click_tab("ГМЗ");
    anna.click_organisation(demo::sports_school.inn);
    anna.click_node(u"0503761");
    anna.press("тыс.");
    EXPECT_THAT(shown_lines(anna.grid(), {col::k_name, col::c[3], col::c[6]}),
                ElementsAre("Филиал в с. Заречье|6|8", "Всего|6|8"));
}

// The first section of 0503710 and that of 0503810 exclude each other: before an import into either the other is
// named as a part of 0503710, for the separating balance (830) or for the balance (730); No opens no import.
TEST(MainWindowOfTheSportsSchool, AnImportIntoAClosingCertificateNamesItsSavedPartner) {
    const DemoFolder demo(demo::Role::sports_school);
    Modals modals;
    WindowStation anna{demo};
    YearFolder& folder = anna.run.context.folder();
    anna.click_tab("ГМЗ");
    anna.click_organisation(demo::sports_school.inn);
    const struct {
        QStringView form, partner;
        const char* named;
    } cases[] = {{u"0503710", u"klik_710", "0503710(830)"}, {u"0503810", u"k_710", "0503710(730)"}};
    for (const auto& each : cases) {
        const Selection own{.organisations = {{demo::sports_school.id}}, .month = 12};
        folder.transact([&](Transaction& change) { change.erase(each.partner, own); });
        Table saved = rows_of(folder.structure(each.partner), {col::str_num}, {"10"});
        saved.fill(col::org_id, demo::sports_school.id);
        saved.fill(col::month_n, 12);
        folder.transact([&](Transaction& change) { change.append(each.partner, saved); });
        anna.window.command([&] { anna.window.choose_node(anna.run.context.forms().at(each.form)); });
        ASSERT_TRUE(anna.window.report()) << each.named;

        modals.will_press(u"По выбранной организации обнаружен отчет %1.\nПри продолжении импорта"_s.arg(each.named),
                          "Нет");
        anna.press("Импорт");
        EXPECT_EQ(folder.read(each.partner, own).size(), 1u) << each.named;
    }
}

// The administration counts its recipients and institutions as they are typed, under the money mask of the form,
// which the thousands of roubles leave as they are.
TEST(MainWindowOfTheChiefAdministrator, TheCountsOfItsRecipientsStayWholeInThousands) {
    const DemoFolder demo(demo::Role::chief_administrator);
    Modals modals;
    WindowStation anna{demo};
    anna.click_tab("БД");
    anna.click_organisation(demo::administration.inn);
    anna.click_node(u"0503161");
    anna.press("тыс.");
    EXPECT_THAT(shown_lines(anna.grid(), {col::str_num, col::c[3], col::c[4]}),
                ElementsAre("10|2.00|3.00", "11|0.00|0.00", "12|2.00|3.00", "20|1.00|1.00", "30|1.00|1.00",
                            "40|0.00|0.00", "41|0.00|0.00", "42|0.00|0.00", "900|4.00|5.00"));
}

// The forms that the body of the budget makes once from its members' forms have no «Свод», and the window does not
// send the accountant looking for it.
TEST(MainWindowOfBudgets, AFormWithoutConsolidationAsksOnlyForAnOrganisation) {
    const DemoFolder demo(demo::Role::budgets);
    Modals modals;
    WindowStation anna{demo};
    const auto subtitle = [&] { return anna.window.findChild<QLabel*>("subtitle")->text().toStdString(); };
    for (const QStringView form : {u"0503372_1", u"0503372_3", u"0503361"}) {
        anna.click_node(form);
        EXPECT_FALSE(anna.can_press("Свод")) << form.toString().toStdString();
        EXPECT_EQ(subtitle(), "Выберите организацию в списке") << form.toString().toStdString();
    }
    anna.click_node(u"0503117_d");
    EXPECT_TRUE(anna.can_press("Свод"));
    EXPECT_EQ(subtitle(), "Выберите организацию в списке или нажмите «Свод»");
}

// The sources of financing under the managed balances read by their groups, as their picker and dictionary show them.
TEST(MainWindowOfTheFinancialBody, TheSourcesOfManagedBalancesReadByTheirGroups) {
    const DemoFolder demo(demo::Role::financial_body);
    Modals modals;
    WindowStation anna{demo};
    YearFolder& folder = anna.run.context.folder();
    Table saved =
        rows_of(folder.structure(u"m3_123"), {col::str_num, col::kod, col::c[5]}, {"8101|00001050201050000510|-1000"});
    saved.fill(col::org_id, demo::administration.id);
    saved.fill(col::month_n, 12);
    folder.transact([&](Transaction& change) { change.append(u"m3_123", saved); });
    anna.click_tab("БД");
    anna.click_organisation(demo::administration.inn);
    anna.click_node(u"0503123_3");
    EXPECT_THAT(shown_lines(anna.grid(), {col::kod, col::c[5]}), Contains("000 01 05 02 01 05 0000 510|-1 000.00"));
}

// Of the folders at the top, only the four of reports keep the control open: the one of the consolidated schemes is a
// click elsewhere, which closes it.
TEST(MainWindowOfTheBudgets, OnlyTheFoldersOfReportsKeepTheControlOpen) {
    const DemoFolder demo(demo::Role::budgets);
    Modals modals;
    WindowStation anna{demo};
    anna.click_tab("БД");
    anna.press("МДК");
    for (const QStringView folder : {u"0503kons", u"0503m"}) {
        anna.click_node(folder);
        QCoreApplication::processEvents();
        EXPECT_TRUE(anna.window.findChild<ControlWindow*>()) << folder.toString().toStdString();
        EXPECT_EQ(anna.window.chosen_form()->form_num, folder);
    }
    anna.click_node(u"сschem");
    QCoreApplication::processEvents();
    EXPECT_FALSE(anna.window.findChild<ControlWindow*>());
    EXPECT_EQ(anna.window.chosen_form()->form_num, u"0503m"_s) << "the click only closed the control";
}

// The twelve options of a consolidation of settlements by budget element stay in view beside the cross layout's
// column, its "!" and its months, with nothing pushed behind the bar's overflow arrow.
TEST(MainWindowOfTheFinancialBody, TheOptionsOfTheSettlementsAllStayInViewInTheCrossLayout) {
    const DemoFolder demo(demo::Role::financial_body);
    Modals modals;
    WindowStation anna{demo};
    YearFolder& folder = anna.run.context.folder();
    const ColumnName account(u"f_chet");
    Table saved = rows_of(folder.structure(u"m_125"), {account, col::chet, col::str_num, col::c[7]},
                          {"140110151|140110151|60|1000"});
    saved.fill(col::org_id, demo::administration.id);
    saved.fill(col::month_n, 12);
    folder.transact([&](Transaction& change) { change.append(u"m_125", saved); });
    anna.click_tab("БД");
    anna.click_node(u"140110151");
    anna.press("Свод");
    anna.press("перекрестный");
    auto* bar = anna.window.findChild<ConsolidationBar*>();
    ASSERT_TRUE(bar && bar->isVisible());
    QCoreApplication::processEvents();
    save_shot(anna.window, "-settlements.png");
    EXPECT_TRUE(button(anna.window, "-169").isVisible());
    const auto* overflow = bar->findChild<QToolButton*>("qt_toolbar_ext_button");
    EXPECT_FALSE(overflow && overflow->isVisible());
}

// The budget elements and exclusions are those of a 0503125 consolidation, which alone reads them: the institutions'
// 0503725, made per account as well, goes without them.
TEST(MainWindowOfTheChiefAdministrator, OnlyTheSettlementsOf0503125OfferTheirOptions) {
    const DemoFolder demo(demo::Role::chief_administrator);
    Modals modals;
    WindowStation anna{demo};
    YearFolder& folder = anna.run.context.folder();
    const struct {
        QString group, table, tab;
        demo::Organisation member;
        bool offered;
    } cases[] = {{"0503125", "m_125", "БД", school, true}, {"0503725", "m_725", "ГМЗ", demo::culture_house, false}};
    for (const auto& [group, table, tab, member, offered] : cases) {
        const FormRow& account = *anna.run.context.forms().children(group).front();
        Table saved = rows_of(folder.structure(table), {ColumnName(u"f_chet"), col::chet, col::str_num, col::c[7]},
                              {account.form_num.toStdString() + "|" + account.form_num.toStdString() + "|60|1000"});
        saved.fill(col::org_id, member.id);
        saved.fill(col::month_n, 12);
        folder.transact([&](Transaction& change) { change.append(table, saved); });
        anna.click_tab(tab);
        anna.window.command([&] { anna.window.choose_node(account); });
        anna.press("Свод");
        ASSERT_TRUE(anna.window.state().consolidating) << group.toStdString();
        EXPECT_EQ(button(anna.window, "-169").isVisible(), offered) << group.toStdString();
        EXPECT_EQ(button(anna.window, "13").isVisible(), offered) << group.toStdString();
        anna.press("Ввод");
    }
}

// The column choice of the filter starts with none, and the clear button takes the choice away again.
TEST_F(MainWindowTest, TheFilterColumnStartsAndIsClearedWithoutAChoice) {
    auto* column = anna.window.findChild<QComboBox*>("Combo1");
    EXPECT_EQ(column->currentIndex(), -1);
    anna.choose_item("Combo1", 2);
    EXPECT_EQ(column->currentText(), "Сводный ИНН");
    anna.press("Отмена выбора");
    EXPECT_EQ(column->currentIndex(), -1);
}

// The left half at its narrowest still has room to type an INN into the filter and to read the column chosen.
TEST_F(MainWindowTest, TheFilterOfTheNarrowestLeftHalfShowsAWholeInn) {
    show_window(anna.window);
    auto* halves = qobject_cast<QSplitter*>(anna.window.centralWidget());
    halves->setSizes({0, anna.window.width()});
    QApplication::processEvents();
    auto* filter = anna.window.findChild<QLineEdit*>("org_txt");
    auto* column = anna.window.findChild<QComboBox*>("Combo1");
    anna.choose_item("Combo1", 2);
    filter->setText("980100006212");
    QApplication::processEvents();
    const int text_room = filter->width() - 2 * filter->style()->pixelMetric(QStyle::PM_DefaultFrameWidth);
    EXPECT_GE(text_room, filter->fontMetrics().horizontalAdvance(filter->text()) + 20);
    EXPECT_GE(column->width(), column->fontMetrics().horizontalAdvance(column->currentText()) + 20);
    save_shot(anna.window);
}

}  // namespace
}  // namespace zelmina
