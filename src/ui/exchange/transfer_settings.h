#pragma once

class QWidget;

namespace zelmina {

class Dialogs;
class TransferClient;

// " Настройки": the transfer client's settings, read anew from its file when the dialog opens and written by
// "Сохранить". The dialog stands at the given screen point, moved up and left by its caption and kept on the screen.
void view_settings(QWidget* parent, TransferClient& client, Dialogs& dialogs, int top = 10, int left = 10);

}  // namespace zelmina
