/*
 * Drives the tax file settings dialog as a user would and checks what is kept after it closes.
 * Each test queues a handler with Modals first, since the handler runs only while
 * edit_tax_file_settings holds the dialog open. The handler reaches the fields by their position
 * among the dialog's line edits, then presses the closing button. The settings are then loaded
 * afresh from the context, so the checks see stored values and not the dialog's.
 */
#include "ui/exchange/tax_file_dialog.h"

#include <QLineEdit>
#include <QTest>

#include "support/context.h"
#include "ui/support/user.h"

namespace zelmina {
namespace {

// Looks for the colour in the field's own style sheet, spelled without blanks; a colour set on a
// parent or through the palette would not be seen.
bool is_red(const QLineEdit* field) {
    return field->styleSheet().contains("255,111,111");
}

TEST(TaxFileDialog, DrawsMissingValuesRedAndKeepsWhatWasTypedInTheYearFolder) {
    StarterContext t;
    Modals modals;
    modals.will_drive("Экспорт БУХГАЛТЕРСКОЙ ОТЧЕТНОСТИ в ФНС", [&](QWidget& dialog) {
        const QList<QLineEdit*> fields = dialog.findChildren<QLineEdit*>();
        // Guards the fixed indexes below: 0 and 1 are the recipients, 2 the year, 3 the month. A
        // failed ASSERT leaves only this lambda, not the test.
        ASSERT_EQ(fields.size(), 8);
        QStringList shown;
        for (const QLineEdit* field : fields) shown << field->text() + (is_red(field) ? "!" : "");
        // Without form_fns.mem the recipients are missing; the rest is today, "1", "34" and "0".
        EXPECT_EQ(shown.join(u'|'), " !| !|2026|4|10|1|34|0");
        EXPECT_EQ(fields[6]->toolTip(), "34 - год");

        // setText does not emit editingFinished, so the signal is emitted by hand to make the
        // dialog check the value.
        fields[2]->setText("");
        Q_EMIT fields[2]->editingFinished();
        EXPECT_TRUE(is_red(fields[2]));
        fields[2]->setText("2027");
        Q_EMIT fields[2]->editingFinished();
        EXPECT_FALSE(is_red(fields[2]));
        for (const int recipient : {0, 1}) {
            fields[recipient]->setText(recipient == 0 ? "2Z" : "2Z1");
            Q_EMIT fields[recipient]->editingFinished();
            EXPECT_FALSE(is_red(fields[recipient]));
        }
        press(dialog, "Закрыть");
    });
    edit_tax_file_settings(t.context, nullptr);

    // load puts today's date over the stored one, so the 2027 typed above comes back as 2026,
    // while the recipients come back as typed.
    const TaxFileSettings kept = TaxFileSettings::load(t.context);
    EXPECT_EQ(kept.recipient + u' ' + kept.final_recipient, "2Z 2Z1");
    EXPECT_EQ(kept.year, 2026);  // the date is always today's when the dialog opens
}

TEST(TaxFileDialog, WhatIsTypedIntoAnEmptyNumberLandsWhereverTheFieldIsClicked) {
    StarterContext t;
    Modals modals;
    modals.will_drive("Экспорт БУХГАЛТЕРСКОЙ ОТЧЕТНОСТИ в ФНС", [&](QWidget& dialog) {
        const QList<QLineEdit*> fields = dialog.findChildren<QLineEdit*>();
        ASSERT_EQ(fields.size(), 8);
        // The year, a red empty field, clicked in its middle and at its right end; then the month, partly typed.
        for (const int x : {fields[2]->width() / 2, fields[2]->width() - 4}) {
            fields[2]->clear();
            QTest::mouseClick(fields[2], Qt::LeftButton, {}, QPoint(x, fields[2]->height() / 2));
            QTest::keyClicks(fields[2], "2025");
            EXPECT_EQ(fields[2]->text(), "2025") << x;
        }
        // The click near the right edge must put the cursor after the "1" already there, so that a
        // second "1" makes month 11.
        fields[3]->setText("1");
        QTest::mouseClick(fields[3], Qt::LeftButton, {}, QPoint(fields[3]->width() - 4, fields[3]->height() / 2));
        QTest::keyClicks(fields[3], "1");
        EXPECT_EQ(fields[3]->text(), "11");
        press(dialog, "Закрыть");
    });
    edit_tax_file_settings(t.context, nullptr);
    // Unlike load, load_as_saved leaves the typed date in place: 2025 * 100 + 11 = 202511 checks
    // year and month at once.
    const TaxFileSettings kept = TaxFileSettings::load_as_saved(t.context);
    EXPECT_EQ(kept.year * 100 + kept.month, 202511);
}

}  // namespace
}  // namespace zelmina
