#pragma once

#include <QDialog>
#include <QElapsedTimer>

class QLabel;
class QProgressBar;
class QPushButton;

namespace zelmina {

// Appears once work has gone on for a moment. Events are let through only while it is shown, and it is modal, so
// the windows repaint but no second command can start.
class ProgressWindow : public QDialog {
public:
    struct Work {
        QString title;
        int total;
        bool cancellable;
    };

    explicit ProgressWindow(QWidget* parent);
    ~ProgressWindow() override;

    // The bar follows the outermost work; what is nested in it only names its steps.
    void begin(const Work& work);
    bool step(int done, const QString& detail);  // false once the user has asked to stop
    bool end();                                  // true when that was the outermost

    void reject() override;

private:
    std::vector<Work> works_;
    QElapsedTimer since_repaint_;
    bool stop_asked_ = false;
    QLabel* detail_;
    QProgressBar* bar_;
    QPushButton* stop_;
};

}  // namespace zelmina
