// The connection to the office, and whole documents.

#include "platform/office/uno.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>
#include <algorithm>
#include <cppuhelper/bootstrap.hxx>
#include <rtl/bootstrap.hxx>

#include "storage/paths.h"

namespace zelmina {
namespace office {
namespace {

using namespace css;

// The limit for wait_for_pipe(), which gives up sooner when the process ends.
constexpr auto longest_start = std::chrono::seconds(90);

// Of the office's own files it reads only the descriptions of its types.
Reference<uno::XComponentContext> local_context(const QString& program_folder) {
    rtl::Bootstrap::set("URE_MORE_TYPES", file_url(program_folder + "/types/offapi.rdb"));
    return cppu::defaultBootstrap_InitialComponentContext(file_url(program_folder + "/unorc"));
}

// One office process, the bridge to it and the office's own component context, from which
// service() creates objects inside that process.
class Connection {
public:
    Connection() {
        // Made once and kept for the whole program: a Connection made after the office was lost
        // uses it again.
        static const auto local = local_context(process_.program_folder());
        const auto make = [&](const rtl::OUString& name) {
            return local->getServiceManager()->createInstanceWithContext(name, local);
        };
        // The process must first open its pipe; then the bridge speaks over it, and the context is
        // fetched through the bridge. If a step throws, ~Connection() does not run, but the
        // members already built, process_ among them, are destroyed.
        const auto pipe = wait_for_pipe(as<connection::XConnector>(make("com.sun.star.connection.Connector")));
        bridge_ =
            as<bridge::XBridgeFactory>(make("com.sun.star.bridge.BridgeFactory"))->createBridge("", "urp", pipe, {});
        context_ = as<uno::XComponentContext>(bridge_->getInstance("StarOffice.ComponentContext"));
    }

    ~Connection() {
        const OfficeRequest request;
        try {
            // This is the member service(), on this connection. The free one would call
            // running_office(), which finds `current` already null here and would start another
            // office.
            if (process_.keeps_running()) as<frame::XDesktop>(service("com.sun.star.frame.Desktop"))->terminate();
            // Let go while the bridge it came through still stands.
            context_.clear();
            as<lang::XComponent>(bridge_)->dispose();
        } catch (const uno::Exception&) {
            // It is gone already, or is about to be killed.
        }
    }

    OfficeProcess& process() { return process_; }

    Object service(const char* name) const {
        return context_->getServiceManager()->createInstanceWithContext(rtl::OUString::createFromAscii(name), context_);
    }

    bool answers() {
        const OfficeRequest request;
        try {
            // The service manager is asked for through the bridge, so a broken connection shows as
            // an exception here and counts as no answer.
            return process_.keeps_running() && context_->getServiceManager().is();
        } catch (const uno::Exception&) {
            return false;
        }
    }

private:
    Reference<connection::XConnection> wait_for_pipe(const Reference<connection::XConnector>& connector) {
        for (const QDeadlineTimer deadline(longest_start); process_.keeps_running() && !deadline.hasExpired();) {
            try {
                // The pipe does not exist until the office has come up, so a refusal means trying
                // again: with pauses of 25 ms, at most about 3600 times in 90 seconds. Other UNO
                // exceptions leave the loop and become NoOffice in running_office().
                return connector->connect(to_uno(QString("pipe,name=" + process_.pipe())));
            } catch (const connection::NoConnectException&) {
                QThread::msleep(25);
            }
        }
        throw NoOffice();
    }

    // Declared first, so it is there when the constructor asks for its folder and pipe, and is
    // destroyed after the two references below.
    OfficeProcess process_;
    Reference<bridge::XBridge> bridge_;
    Reference<uno::XComponentContext> context_;
};

// Ended with the application object, while UNO still works; never by a static destructor.
Connection* current = nullptr;

void disconnect() {
    // `current` is null before the destructor runs. Deleting null does nothing, so repeated calls
    // do no harm.
    delete std::exchange(current, nullptr);
}

Connection& running_office() {
    if (current && current->answers()) return *current;
    // Ends an office that still runs but does not answer. `current` stays null if the next start
    // fails, so a later call tries again.
    disconnect();
    const OfficeRequest request;
    try {
        current = new Connection;
    } catch (const uno::Exception&) {
        throw NoOffice();
    }
    // Added once for each connection made; the runs after the first find nothing to delete.
    qAddPostRoutine(disconnect);
    return *current;
}

// Closes its document.
struct Document {
    // `kind` is the service that must take the file.
    Document(const rtl::OUString& url, const rtl::OUString& kind) {
        // In both modes below this value stands for never: no macros are run and no links updated.
        // The type matters, since Any carries it along.
        constexpr sal_Int16 never = 0;
        // AsTemplate gives an untitled document with the content of the file. The model can come
        // back empty, which load() and the destructor both check.
        model = as<frame::XComponentLoader>(service("com.sun.star.frame.Desktop"))
                    ->loadComponentFromURL(url, "_blank", 0,
                                           arguments({{"Hidden", Any(true)},
                                                      {"AsTemplate", Any(true)},
                                                      {"DocumentService", Any(kind)},
                                                      {"MacroExecutionMode", Any(never)},
                                                      {"UpdateDocMode", Any(never)}}));
    }
    // A copy would close the same model a second time.
    Document(const Document&) = delete;

    ~Document() {
        const OfficeRequest request;
        try {
            // With true, whoever objects to the closing takes over the duty to close the document
            // later.
            if (model.is()) as<util::XCloseable>(model)->close(true);
        } catch (const uno::Exception&) {
            // It went with its office.
        }
    }

    Object model;
};

Error unreadable(const QString& path) {
    return Error("Не удалось открыть файл " + path);
}

// The office reads any file as plain text rather than refuse it; no workbook or document of ours is that.
bool was_read_as_text(const Object& model) {
    for (const beans::PropertyValue& argument : as<frame::XModel>(model)->getArgs()) {
        // The names of the office's text filters begin so, for instance "Text - txt - csv
        // (StarCalc)". A model without a filter name is not taken for text.
        if (argument.Name == "FilterName") return argument.Value.get<rtl::OUString>().startsWith("Text");
    }
    return false;
}

// In an HTML table, Excel takes a cell that begins with a no-break space for text. This office must be told so, or it
// makes a number of a code and loses its leading zeros.
QByteArray with_texts_marked(QByteArray content) {
    // The byte A0 is the no-break space of windows-1251, in which wd_xl() writes its tables. A
    // cell with that space and 007 gets the attribute and stays 007 instead of becoming 7. The
    // first bytes are trimmed because those files begin with a line break.
    if (content.left(16).trimmed().startsWith("<html")) content.replace("\">\xA0", "\" sdnum=\"1033;0;@\">\xA0");
    return content;
}

// It reads a private copy, so nothing is left beside the user's file.
template <class Interface>
std::unique_ptr<const Document> load(const QString& path, const rtl::OUString& kind) {
    const QString copy = scratch_file(QFileInfo(path).suffix().toLower());
    write_file(copy, with_texts_marked(read_file(path)));
    // Set up before the document is loaded, so when the check below throws, the document is closed
    // first and its file removed after it.
    const QScopeGuard removal([&] { QFile::remove(copy); });
    auto document = std::make_unique<const Document>(file_url(copy), kind);
    // `Interface` is what the model must offer to be of the wanted kind; an empty model fails this
    // test as well.
    if (!Reference<Interface>(document->model, uno::UNO_QUERY).is() || was_read_as_text(document->model)) {
        throw unreadable(path);
    }
    return document;
}

// Expects the extension in lower case, as save() passes it. An unknown one throws before anything
// is written to the user's path.
const char* filter_for(const QString& extension) {
    if (extension == u"xls") return "MS Excel 97";
    if (extension == u"xlt") return "MS Excel 97 Vorlage/Template";
    if (extension == u"xlsx") return "Calc MS Excel 2007 XML";
    if (extension == u"xltx") return "Calc MS Excel 2007 XML Template";
    if (extension == u"pdf") return "calc_pdf_Export";
    throw Error("Книгу нельзя сохранить в формате " + extension);
}

// A cell is named by its column and row, "B12"; the parts of a split one are "B12.1.2".
void append_rows(const Reference<text::XTextTable>& table, std::vector<QStringList>& rows) {
    int last_row = 0;
    for (const rtl::OUString& name : table->getCellNames()) {
        QString digits = from_uno(name).section(u'.', 0, 0);
        const int row = digits.removeIf([](QChar c) { return !c.isDigit(); }).toInt();
        // A change of row number starts a new list, so this relies on names that come row by row:
        // A1, B1, A2 give a list of two and a list of one. Since last_row starts at 0 in each
        // call, the first cell of a table opens a row and rows.back() exists.
        if (row != std::exchange(last_row, row)) rows.emplace_back();
        rows.back() << from_uno(as<text::XText>(table->getCellByName(name))->getString());
    }
}

}  // namespace

void set(const Object& object, const Properties& properties) {
    const auto target = as<beans::XPropertySet>(object);
    // Properties are set one by one, so when one is refused with an exception, those before it
    // stay set.
    for (const auto& [name, value] : properties) target->setPropertyValue(rtl::OUString::createFromAscii(name), value);
}

Sequence<beans::PropertyValue> arguments(const Properties& properties) {
    std::vector<beans::PropertyValue> values;
    for (const auto& [name, value] : properties) {
        values.emplace_back(rtl::OUString::createFromAscii(name), 0, value, beans::PropertyState_DIRECT_VALUE);
    }
    return {values.data(), sal_Int32(values.size())};
}

Object service(const char* name) {
    // Checks the connection each time and may start the office, so a call can take as long as
    // longest_start.
    return running_office().service(name);
}

QString scratch_file(const QString& extension) {
    return running_office().process().scratch_file(extension);
}

}  // namespace office

using namespace office;

// Owns the document of a Workbook, which is closed when the last shared pointer to this goes.
struct Workbook::Remote {
    static constexpr char kind[] = "com.sun.star.sheet.SpreadsheetDocument";

    // Heights are fitted when that is asked for, not after every change.
    explicit Remote(std::unique_ptr<const Document> loaded) : document(std::move(loaded)) {
        set(document->model, {{"IsUndoEnabled", Any(false)}, {"IsAdjustHeightEnabled", Any(false)}});
    }

    Reference<css::sheet::XSpreadsheets> sheets() const {
        return as<css::sheet::XSpreadsheetDocument>(document->model)->getSheets();
    }
    Object view() const { return as<css::frame::XModel>(document->model)->getCurrentController(); }

    std::unique_ptr<const Document> document;
};

Workbook Workbook::create() {
    return guarded([] {
        // There is no file to copy or check here, so this goes past load().
        auto document = std::make_unique<const Document>("private:factory/scalc", Remote::kind);
        return Workbook(std::make_shared<Remote>(std::move(document)));
    });
}

Workbook Workbook::open(const QString& path) {
    const OfficeRequest request;
    try {
        return Workbook(std::make_shared<Remote>(load<css::sheet::XSpreadsheetDocument>(path, Remote::kind)));
    } catch (const css::uno::Exception&) {
        // Asked first, since running over time is another failure than a file that cannot be read.
        request.throw_if_overdue();
        throw unreadable(path);
    }
}

int Workbook::sheet_count() const {
    return guarded([&] { return as<css::container::XIndexAccess>(remote_->sheets())->getCount(); });
}

Sheet Workbook::sheet(int number) const {
    return guarded([&] {
        const Any found = as<css::container::XIndexAccess>(remote_->sheets())->getByIndex(number - 1);
        // Sheets count from 1 here and from 0 in the office. The sheet gets the model, not the
        // Document, so it does not keep the workbook open.
        return Sheet(std::make_shared<Sheet::Remote>(
            Sheet::Remote{remote_->document->model, as<css::sheet::XSpreadsheet>(found), sal_Int16(number - 1)}));
    });
}

int Workbook::active_sheet() const {
    return guarded([&] {
        const Reference<css::sheet::XSpreadsheetView> view(remote_->view(), css::uno::UNO_QUERY);
        // Without a spreadsheet view the first sheet counts as active.
        if (!view.is()) return 1;
        const rtl::OUString name = as<css::container::XNamed>(view->getActiveSheet())->getName();
        const auto names = remote_->sheets()->getElementNames();
        for (sal_Int32 index = 0; index < names.getLength(); ++index) {
            // The view gives the sheet itself but not its number, so the number is found by the
            // name, which is unique in a workbook.
            if (names[index] == name) return int(index) + 1;
        }
        return 1;
    });
}

Sheet Workbook::add_sheet(const QString& name) const {
    // The count is also the index after the last sheet: with 3 sheets the new one goes to index 3
    // and is then sheet 4.
    guarded([&] { remote_->sheets()->insertNewByName(to_uno(name), sal_Int16(sheet_count())); });
    return sheet(sheet_count());
}

void Workbook::remove_sheet(int number) const {
    // The office removes sheets by name. Those after it move down by one, while Sheet objects
    // taken earlier keep the index they were made with.
    const QString name = sheet(number).name();
    guarded([&] { remote_->sheets()->removeByName(to_uno(name)); });
}

void Workbook::select(const Sheet& sheet, int row, int column) const {
    guarded([&] {
        as<css::view::XSelectionSupplier>(remote_->view())->select(Any(sheet.remote_->cells(CellRange{row, column})));
    });
}

void Workbook::hide_grid() const {
    guarded([&] { set(remote_->view(), {{"ShowGrid", Any(false)}}); });
}

void Workbook::save(const QString& path) const {
    const QString extension = QFileInfo(path).suffix().toLower();
    // For other extensions the loop ends at once. The old formats are checked before anything is
    // stored.
    for (int number = sheet_count(); number > 0 && one_of(extension, u"xls", u"xlt"); --number) {
        const CellRange used = sheet(number).used_range();
        if (used.rows > xls_rows || used.columns > xls_columns) {
            throw Error(u"Таблица не помещается в файл %1: в нем может быть не более %2 строк и %3 столбцов."_s.arg(
                path, QString::number(xls_rows), QString::number(xls_columns)));
        }
    }
    // The office stores to a scratch file, so an export that fails throws before the user's file
    // is touched.
    const QString saved = scratch_file(extension);
    const QScopeGuard removal([&] { QFile::remove(saved); });
    guarded([&] {
        const Any filter(rtl::OUString::createFromAscii(filter_for(extension)));
        as<css::frame::XStorable>(remote_->document->model)
            ->storeToURL(file_url(saved), arguments({{"FilterName", filter}}));
    });
    write_file(path, read_file(saved));
}

CellBlock document_cells(const QString& path) {
    const OfficeRequest request;
    std::vector<QStringList> rows;
    try {
        const auto document = load<css::text::XTextDocument>(path, "com.sun.star.text.TextDocument");
        const auto body = as<css::text::XTextDocument>(document->model)->getText();
        for (const auto parts = as<css::container::XEnumerationAccess>(body)->createEnumeration();
             parts->hasMoreElements();) {
            // The body lists paragraphs as well as tables; for a paragraph the query gives an
            // empty reference, and it is skipped.
            const Reference<css::text::XTextTable> table(parts->nextElement(), css::uno::UNO_QUERY);
            if (table.is()) append_rows(table, rows);
        }
    } catch (const css::uno::Exception&) {
        request.throw_if_overdue();
        throw unreadable(path);
    }
    std::size_t width = 0;
    for (const QStringList& row : rows) width = std::max(width, std::size_t(row.size()));
    CellBlock cells;
    for (const QStringList& row : rows) {
        // Rows of all tables are filled up to the widest one: next to a row of 3 cells, a row of 2
        // ends with one default Value. wd_xl() stops at such a null to get the real length back.
        std::vector<Value>& line = cells.emplace_back(width);
        std::ranges::copy(row, line.begin());
    }
    return cells;
}

}  // namespace zelmina
