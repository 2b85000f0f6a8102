#pragma once

#include <QWidget>

#include "exchange/keysystems/export_switches.h"
#include "exchange/keysystems/keysystems_settings.h"

class QFormLayout;
class QLabel;
class QLineEdit;
class QPlainTextEdit;

namespace zelmina {

class Grid;

// The page "Настройки" of the format "TXT Кейсистемс": the header values of its files, kept as shown and at each
// change in the year folder, where every station of the year reads them; and the switches of the forms' export, which
// the user may change for this export alone. The format "Единый сайт" shows the same values without the switches,
// which only the text files follow.
class KeysystemsPage : public QWidget {
    Q_OBJECT

public:
    // `chosen_node` is the node of the main window's tree that the export was started from.
    KeysystemsPage(const Context& context, const QString& chosen_node, QWidget* parent = nullptr);

    // Fills the fields with what the settings offer for this INN and the period ending in `month`, and the switches
    // of the ticked forms as the schemes and the composition table have them.
    void show_for(const QString& inn, int month, ControlPeriod period, const std::vector<OfferedForm>& forms = {},
                  bool with_switches = true);

    // The switches of the export as the user left them.
    const std::vector<FormSwitches>& switches() const { return switches_; }

    // Keeps what the fields show, offered or typed, in the year folder, where the files read their header values:
    // a regulation date or a source kind offered for this month replaces that of an earlier export.
    void keep() { save(); }

private:
    QLineEdit* add_field(const QString& label, const QString& key, QString KeysystemsSettings::*value,
                         const QString& mask, bool required, const QString& tip = {});
    void mark(QWidget& field, bool empty) const;
    void set_caption(const QString& period_code, bool in_format_words);
    void show_switches();
    void save();

    const Context& context_;
    KeysystemsSettings settings_;
    std::vector<FormSwitches> switches_;
    QString inn_;
    QLabel* caption_;
    QPlainTextEdit* name_;
    Grid* grid_;
    std::vector<std::pair<QLineEdit*, QString KeysystemsSettings::*>> fields_;
    QFormLayout* form_;
};

}  // namespace zelmina
