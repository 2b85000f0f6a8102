#pragma once

// What the headers and signatures of all printed workbooks are made of.

#include <map>

#include "app/context.h"

namespace zelmina {

// An organisation's row of `org_rek`; all empty when it has none.
struct Requisites {
    QString head, accountant, finance_head;  // "Иванов И. П."
    QString kod_ppp, okato, okpo;
    QString tipuch;  // тип учреждения
};

Requisites requisites_of(const YearFolder& folder, const QString& inn);

// The usual title that a print falls back on is not the one that the settings propose.
QString finance_head_title(const Membud& settings);

// The founder and the centralised accounting office, by the numbers of their text tags.
std::map<int, QString> founder_texts(const Membux& settings);

// "templ_26" of the working folder.
QString template_folder(const Context& context);

}  // namespace zelmina
