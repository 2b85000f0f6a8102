// parser writes the files of the tax service and of the official site of public institutions from the saved forms of a
// year folder. The export window starts it from the working folder and does not wait:
//
//     parser "fns" "EXPORT/ " "INN " "RECIPIENT " "FINAL_RECIPIENT " "YEAR_FOLDER/ " "2026 "
//     parser "bus" "EXPORT/ " "INN " "y " "01 " "12 " "YEAR_FOLDER/ " "2026 " "OWN_INN "
//
// Nobody watches it, so what it has to say goes to the standard error, and it asks nothing: a question is answered no.
// It exits with 0 when it has written files, 1 when it has not, and 2 when it was called wrongly.

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QTextStream>

#include "app/context.h"
#include "base/error.h"
#include "exchange/export/converter_call.h"
#include "storage/paths.h"
#include "storage/year_folder.h"

using namespace zelmina;

namespace {

class ToStandardError : public Dialogs {
    void inform(const Message& message) override { say(message.text); }
    Answer ask(const Question& question) override {
        say(question.text + u" — нет"_s);
        return Answer::no;
    }
    void notice(const QString&) override {}
    void list(const Listing&) override {}
    std::optional<Table> pick_codes(const PickRequest&) override { return std::nullopt; }
    std::optional<QString> choose_path(const PathRequest&) override { return std::nullopt; }
    void withdraw_notice(const QString&) override {}
    void begin_progress(const QString&, int, bool) override {}
    bool show_progress(int, const QString&) override { return true; }
    void end_progress() override {}

public:
    static void say(const QString& text) { QTextStream(stderr) << text.trimmed() << '\n'; }
};

}  // namespace

int main(int argc, char** argv) {
    const QCoreApplication application(argc, argv);
    ConverterCall call;
    try {
        call = parse_converter_call(QCoreApplication::arguments().mid(1));
    } catch (const Error& error) {
        ToStandardError::say(error.message());
        return 2;
    }

    ToStandardError dialogs;
    const SystemClock clock;
    try {
        const QTemporaryDir own_folder;
        if (!own_folder.isValid()) throw Error("Не удалось создать временную папку: " + own_folder.errorString());
        const auto folder = std::make_shared<YearFolder>(resolve_path(call.year_folder));
        const QString working_folder = QCoreApplication::applicationDirPath();
        const QString postings = resolve_path(working_folder, u"res"_s);
        // A station of its own, so that the reports that it reads are never taken for those of the window that
        // started it.
        Context context(folder, load_settings(*folder),
                        {.dialogs = &dialogs,
                         .clock = &clock,
                         .station = {Station::current().machine, u"parser"_s},
                         .WorkDir = working_folder,
                         .TmpDir = own_folder.path(),
                         .dfoxusf = postings,
                         .dfoxusf_0 = postings});
        const Sent sent = convert(context, call);
        for (const Message& message : sent.messages) ToStandardError::say(message.text);
        return sent.done ? 0 : 1;
    } catch (const Error& error) {
        ToStandardError::say(error.message());
        return 1;
    }
}
