#pragma once

#include <QPointer>
#include <QWidget>
#include <memory>

#include "base/dialogs.h"
#include "table/requests.h"

namespace zelmina {

class ProgressWindow;

// Answers calculation with windows, which open over whichever window is in front.
class WidgetDialogs : public Dialogs {
public:
    explicit WidgetDialogs(QWidget* main_window = nullptr);
    ~WidgetDialogs() override;

    void set_main_window(QWidget* window) { main_window_ = window; }

    // Picking needs a year folder, so it is connected once there is one.
    std::function<std::optional<Table>(const PickRequest&, QWidget* parent)> code_picker;

    void inform(const Message& message) override;
    Answer ask(const Question& question) override;
    void notice(const QString& text) override;
    void list(const Listing& listing) override;
    std::optional<Table> pick_codes(const PickRequest& request) override;
    std::optional<QString> choose_path(const PathRequest& request) override;

private:
    void begin_progress(const QString& title, int total, bool cancellable) override;
    bool show_progress(int done, const QString& detail) override;
    void end_progress() override;
    void withdraw_notice(const QString& text) override;
    QWidget* front() const;

    QPointer<QWidget> main_window_;
    std::unique_ptr<ProgressWindow> progress_;
};

}  // namespace zelmina
