#pragma once

#include <QStringView>
#include <array>

// The made-up municipal district of the demo. No region has the number 98, so its codes belong to nobody.
namespace zelmina::demo {

struct Organisation {
    int id;  // its row of kind "БД" in the organisation directory, which is the org_id of its reports
    QStringView inn;
    QStringView name;
    QStringView full_name;
    QStringView okpo;
    QStringView personal_account;
    QStringView head;  // surname, name and patronymic, as is the accountant
    QStringView accountant;
};

inline constexpr QStringView chapter = u"901";
inline constexpr QStringView budget_code = u"9801";
inline constexpr QStringView oktmo = u"98601000";
inline constexpr QStringView kpp = u"980101001";

// The chief administrator, which is a recipient as well.
inline constexpr Organisation administration{
    1,           u"9801000016",  u"Администрация района",      u"Администрация Верхнеозерского муниципального района",
    u"90000101", u"03983000010", u"Соколов Андрей Викторович", u"Морозова Елена Сергеевна"};

inline constexpr Organisation school{
    2,
    u"9801000023",
    u"МКОУ «Верхнеозерская школа»",
    u"Муниципальное казенное общеобразовательное учреждение «Верхнеозерская средняя школа»",
    u"90000102",
    u"03983000020",
    u"Белова Ирина Николаевна",
    u"Котова Ольга Ивановна"};

inline constexpr Organisation library{
    3,
    u"9801000030",
    u"МКУК «Районная библиотека»",
    u"Муниципальное казенное учреждение культуры «Верхнеозерская районная библиотека»",
    u"90000103",
    u"03983000030",
    u"Лебедева Татьяна Юрьевна",
    u"Зайцева Мария Павловна"};

inline constexpr Organisation maintenance{
    4,
    u"9801000048",
    u"МКУ «Хозяйственная служба»",
    u"Муниципальное казенное учреждение «Хозяйственная служба Верхнеозерского района»",
    u"90000104",
    u"03983000040",
    u"Громов Сергей Петрович",
    u"Орлова Наталья Андреевна"};

inline constexpr std::array organisations{administration, school, library, maintenance};

// The directory's row of the chief administrator's consolidated report; its INN is the chapter.
inline constexpr int consolidated_id = 5;

// The directory's row of the administration's funds in temporary disposal, kind "ВР".
inline constexpr int deposits_id = 6;

// The budget itself, whose cash the financial body keeps. It has no row in the directory.
inline constexpr Organisation budget{
    0, budget_code, u"Бюджет района", u"Бюджет Верхнеозерского муниципального района", u"", u"02983000010", u"", u""};

}  // namespace zelmina::demo
