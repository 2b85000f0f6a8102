/*
 * Finds the date in the settings file by one pattern, for reading it and for overwriting it in
 * place.
 */
#include "platform/mail_client.h"

#include <QFile>
#include <QRegularExpression>

#include "storage/paths.h"

namespace zelmina {
namespace {

constexpr auto client_settings = "fclnt/fclnt.ini";
constexpr auto date_format = "yyyyMMdd";

QRegularExpressionMatch find_update_date(const QByteArray& content) {
    static const QRegularExpression line(
        "^lastupdate[^=\r\n]*=([^\r\n]{0,8})",
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::MultilineOption);
    // Latin-1 makes one character of each byte, so the positions of the match are also byte
    // positions in `content`, as versdate() needs.
    return line.match(QString::fromLatin1(content));
}

}  // namespace

QDate GetVDate(const QString& work_dir) {
    QFile file(resolve_path(work_dir, client_settings));
    if (!file.open(QIODevice::ReadOnly)) return {};
    // Without a match captured(1) is empty, which gives an invalid date.
    return QDate::fromString(find_update_date(file.readAll()).captured(1), date_format);
}

void versdate(const QString& work_dir, QDate date) {
    QFile file(resolve_path(work_dir, client_settings));
    if (!file.open(QIODevice::ReadWrite | QIODevice::ExistingOnly)) return;
    QByteArray content = file.readAll();
    const QRegularExpressionMatch old = find_update_date(content);
    if (!old.hasMatch() || !date.isValid()) return;
    // At most 8 characters are replaced by a date of 8, so the content does not shrink and writing
    // it from the start leaves no old bytes at the end.
    content.replace(old.capturedStart(1), old.capturedLength(1), date.toString(date_format).toLatin1());
    if (file.seek(0)) file.write(content);
}

}  // namespace zelmina
