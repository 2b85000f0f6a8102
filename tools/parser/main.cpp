// parser writes the files of the tax service and of the official site of public institutions from the saved forms of a
// year folder. The export window starts it from the working folder and does not wait:
//
//     parser "fns" "EXPORT/ " "INN " "RECIPIENT " "FINAL_RECIPIENT " "YEAR_FOLDER/ " "2026 "
//     parser "bus" "EXPORT/ " "INN " "y " "01 " "12 " "YEAR_FOLDER/ " "2026 " "OWN_INN "
//
// The window has gone on by the time it is done, so it tells the user itself: when it has not written all that it
// should, on a desktop, each of its messages in a box of its own (why nothing was written, which form failed, which
// files are ready); and always all of them on the standard error. It asks nothing: a question is answered no.
// It exits with 0 when it has written files, 1 when it has not, and 2 when it was called wrongly.

#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextStream>
#include <memory>
#include <vector>

#include "app/context.h"
#include "base/error.h"
#include "exchange/export/converter_call.h"
#include "storage/paths.h"
#include "storage/year_folder.h"

using namespace zelmina;

namespace {

// Whether there is a screen that the user who started it looks at.
bool on_desktop() {
#ifdef Q_OS_WIN
    return true;
#else
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (platform.startsWith("offscreen") || platform.startsWith("minimal")) return false;
    return !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
#endif
}

// Says everything on the standard error at once, and keeps it for the user.
class ToUser : public Dialogs {
public:
    void inform(const Message& message) override {
        say(message.text);
        said_.push_back(message);
    }

    // Each message in a box of its own, in the order said.
    void show() const {
        static constexpr std::array icons{QMessageBox::NoIcon, QMessageBox::Information, QMessageBox::Question,
                                          QMessageBox::Warning, QMessageBox::Critical};
        for (const Message& message : said_) {
            QMessageBox box(icons.at(std::size_t(message.icon)),
                            message.title.isEmpty() ? QString("Зелмина") : message.title, message.text.trimmed());
            box.setTextFormat(Qt::PlainText);
            box.setEscapeButton(static_cast<QAbstractButton*>(box.addButton("ОК", QMessageBox::AcceptRole)));
            box.exec();
        }
    }

    std::size_t said() const { return said_.size(); }

private:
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

    static void say(const QString& text) { QTextStream(stderr) << text.trimmed() << '\n'; }

    std::vector<Message> said_;
};

// The user who pressed «Отправить» learns of a run that did not write all that it should; one that did, with nothing
// to say but its list of files, leaves them to appear where the window said.
int told(const ToUser& dialogs, bool shows, int code) {
    if (shows && (code != 0 || dialogs.said() > 1)) dialogs.show();
    return code;
}

}  // namespace

int main(int argc, char** argv) {
    const bool shows = on_desktop();
    const std::unique_ptr<QCoreApplication> application =
        shows ? std::make_unique<QApplication>(argc, argv) : std::make_unique<QCoreApplication>(argc, argv);
    ToUser dialogs;
    ConverterCall call;
    try {
        call = parse_converter_call(QCoreApplication::arguments().mid(1));
    } catch (const Error& error) {
        dialogs.inform({error.message(), "Ошибка"});
        return told(dialogs, shows, 2);
    }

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
        for (const Message& message : sent.messages) dialogs.inform(message);
        return told(dialogs, shows, sent.done ? 0 : 1);
    } catch (const Error& error) {
        dialogs.inform({error.message(), "Ошибка"});
        return told(dialogs, shows, 1);
    }
}
