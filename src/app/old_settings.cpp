/*
 * Reads settings from binary .mem files and turns them into the program's settings structures.
 * Variables from the successive files gather in one table of names, where a later value replaces
 * an earlier one. The order therefore decides the result: the common file, the year taken from the
 * folder, the year's starting values, then the year's own file. The founder's requisites are read
 * into a separate table. A missing file adds nothing, while a truncated file or an unknown type
 * letter raises an error naming the file.
 */
#include "app/old_settings.h"

#include <QtEndian>

#include "app/folder_paths.h"
#include "base/code_page.h"
#include "base/error.h"
#include "storage/paths.h"
#include "table/value.h"

namespace zelmina {
namespace {

// The named values of .mem files. Each is a header of 32 bytes (name, type letter at 11, length at 16) and the
// value; a name longer than ten letters leaves its place in the header empty and follows it, after its length.
class Variables {
public:
    // Values of a later file replace those of an earlier one.
    void read(const QString& path) {
        // A missing file is no error: the values set so far stay as they are.
        if (!file_exists(path)) return;
        path_ = path;
        // The loop takes variables off the front of rest_ until the end mark or the end of the
        // data.
        rest_ = read_file(path);
        while (!rest_.isEmpty() && rest_.front() != end_of_file) read_variable();
    }

    // Names must be given in lower case, as read_variable stores them, or a value from a file
    // would not replace this one.
    void set(const QString& name, Value value) { values_[name] = std::move(value); }

    // The fallback serves only an absent name; a value stored as empty text is returned as empty.
    QString text(const QString& name, const QString& otherwise = {}) const {
        return values_.contains(name) ? rtrim(values_[name].to_string()) : otherwise;
    }

    int number(const QString& name, int otherwise = 0) const {
        if (!values_.contains(name)) return otherwise;
        const Value value = values_[name];
        // A logical value counts as 1 or 0; other kinds are converted through their text.
        return value.kind() == Value::Kind::logical ? value.as<bool>() : Decimal::leading(value.to_string()).to_int();
    }

private:
    static constexpr char end_of_file = 0x1a;

    Error damaged() const { return Error(QString("Файл %1 поврежден.").arg(path_)); }

    QByteArray take(qsizetype size) {
        // Checked before cutting, so a length that runs past the end of the file is reported as
        // damage.
        if (size > rest_.size()) throw damaged();
        const QByteArray taken = rest_.first(size);
        rest_.remove(0, size);
        return taken;
    }

    static QString text_of(const QByteArray& bytes) {
        // Bytes without a zero are still bounded, because QByteArray keeps a terminator after its
        // last byte.
        return decode(QByteArrayView(bytes.constData()), CodePage::windows_1251);  // up to the first zero byte
    }

    void read_variable() {
        const QByteArray header = take(32);
        QString name = text_of(header.first(11));
        // A long name lies between the header and the value, so it has to be taken before
        // read_value.
        if (name.isEmpty()) name = text_of(take(qFromLittleEndian<quint16>(take(2).constData())));
        values_[name.toLower()] = read_value(header);
    }

    Value read_value(const QByteArray& header) {
        // The high bit and the case of the type letter are ignored: 0xE3 becomes 0x63, "c", and
        // then "C".
        switch (std::toupper(header[11] & 0x7f)) {
            case 'C': return text_of(take(qFromLittleEndian<quint16>(header.constData() + 16)));
            case 'H': return text_of(take(qFromLittleEndian<quint32>(header.constData() + 12)));  // a long text
            case 'N': return Decimal::from_double(qFromLittleEndian<double>(take(8).constData()));
            case 'L': return take(1).front() != 0;
            case 'D':
            case 'T':
            // The eight bytes are still consumed, so that the next header is read from its proper
            // place.
            case 'Y': take(8); return {};  // no setting is a date or money
            // The length of an unknown type cannot be told, so reading cannot go on to the next
            // variable.
            default: throw damaged();
        }
    }

    QHash<QString, Value> values_;
    QString path_;
    QByteArray rest_;
};

// A year's own values start from their defaults whatever the working folder's file holds of them; its requisites
// start from those common to all years, as they stand before the year's own file is read.
void start_year_values(Variables& old) {
    for (const char* name :
         {"membaseprgod", "memstartvemoot", "membasevemo8", "membasekodb", "membaselic_ch", "membasekodreg"}) {
        old.set(name, QString());
    }
    for (const auto& [name, value] : {std::pair{"mempgbas", 0},
                                      {"membasetype", 1},
                                      {"membasevidp", 0},
                                      {"membasecopy", 1},
                                      {"membasepdata", 1},
                                      {"membaseras", 1},
                                      {"membaseprov", 1},
                                      {"mempech", 0}}) {
        old.set(name, value);
    }
    for (const char* name : {"name", "inn", "okpo", "okato", "ppp", "ruk", "buh", "fin_ec"}) {
        // For "inn" this copies meminn into membaseinn, or empty text when the common file has no
        // meminn.
        old.set(u"membase"_s + name, old.text(u"mem"_s + name));
    }
}

Membase membase_of(const Variables& old, QDate today) {
    // These fallbacks count only for names that neither a file nor start_year_values has set.
    return {.month_bas = old.number("memmonth", today.month()),
            .god_bas = old.number("memgod", 2011),
            .puthpg_bas = old.text("membaseprgod"),
            .isklpg_bas = old.number("mempgbas"),
            .orgtyp_bas = old.number("membasetype", 1),
            .vidbud_bas = old.number("membasevidp"),
            .vemof8_bas = old.text("memstartvemoot"),
            .contf8_bas = old.number("memcontrol"),
            .vemo8_bas = old.text("membasevemo8"),
            .regim_bas = old.number("memrejim"),
            .copyd_bas = old.number("membasecopy", 1),
            .dataot_bas = old.number("membasepdata", 1),
            .zapot_bas = old.number("membaseras", 1),
            .prover_bas = old.number("membaseprov", 1),
            .standp_bas = old.number("mempech")};
}

Membud membud_of(const Variables& old) {
    // requisite("inn") reads membaseinn: the year's own value if its file has one, else the common
    // one copied earlier.
    const auto requisite = [&](const QString& name) { return old.text("membase" + name); };
    Membud own;
    own.name_bud = requisite("name");
    own.inn_bud = requisite("inn");
    own.kodb_bud = old.text("membasekodb");
    own.lich_bud = old.text("membaselic_ch");
    own.kodra_bud = old.text("membasekodreg");
    own.okpo_bud = requisite("okpo");
    own.okato_bud = requisite("okato");
    own.ved_bud = requisite("ppp");
    own.ruk_bud = requisite("ruk");
    own.buh_bud = requisite("buh");
    own.fin_bud = requisite("fin_ec");
    return own;
}

Membux membux_of(const Variables& old) {
    // The numbers in the m33text names do not follow the order of the fields, so match each by
    // name when changing this list.
    return {.name1_bux = old.text("m33name1"),
            .name2_bux = old.text("m33name2"),
            .okato_bux = old.text("m33text2"),
            .okpo_bux = old.text("m33text3"),
            .ved_bux = old.text("m33text4"),
            .name3_bux = old.text("m33name3"),
            .name4_bux = old.text("m33name4"),
            .ogrn_bux = old.text("m33text1"),
            .inn_bux = old.text("m33text5"),
            .kpp_bux = old.text("m33text6"),
            .podp1_bux = old.text("m33podp1"),
            .podp2_bux = old.text("m33podp2"),
            .podp3_bux = old.text("m33podp3"),
            .podp4_bux = old.text("m33podp4"),
            .podp5_bux = old.text("m33podp5")};
}

}  // namespace

Settings memprg(const QString& work_dir, const QString& year_folder, QDate today) {
    Variables old;
    old.read(resolve_path(work_dir, "ZeMem.mem"));
    const int named_year = year_of_folder(year_folder);
    // If memgod is 2012 and the folder gives 2014, with no 2012 in its path, memgod becomes 2014.
    // The year's own file is read later and may still replace it.
    if (named_year > 2010 && !occurs(old.text("memgod", "2011"), year_folder)) old.set("memgod", named_year);
    // Must stand between the two reads: it copies requisites from the common file, and its
    // starting values must not overwrite those of the year's file.
    start_year_values(old);
    old.read(resolve_path(year_folder, "BaseMem.mem"));

    Variables founder;
    founder.read(resolve_path(year_folder, "m33prik.mem"));
    return {membase_of(old, today), membud_of(old), membux_of(founder)};
}

QString old_setting(const QString& path, const QString& name) {
    Variables values;
    values.read(path);
    // The name may come in any case; a missing file or name gives empty text.
    return values.text(name.toLower());
}

}  // namespace zelmina
