// The layouts that some forms and the treasury's ways of unloading give their text files: rules that reshape each
// read line into the columns of the form.

#include <functional>
#include <map>

#include "app/foreign/foreign_import.h"
#include "app/lookups.h"
#include "base/amount_text.h"
#include "base/text.h"

namespace zelmina {
namespace {

// One reshaped line: its columns in the order in which the rule names them.
class Shaped {
public:
    // The input and the output of a rule both wrap the same source line. Whatever has been put
    // into an output, its own reads still come from the source, so a rule may overwrite `kod`
    // first and then take the old `kod` for another column.
    explicit Shaped(ConstRow line) : line_(line) {}

    // A column that the map does not define reads as empty text, not as an error, so a rule can
    // name columns that a particular setting lacks.
    Value operator[](QStringView column) const {
        const ColumnName name(column);
        return line_.has(name) ? line_.value(name) : Value(QString());
    }
    // Trimmed, for comparing and joining. `raw` keeps the outer spaces, which matters where
    // characters are counted from the start of the field.
    QString text(QStringView column) const { return operator[](column).to_string().trimmed(); }
    QString raw(QStringView column) const { return operator[](column).to_string(); }
    // Each part is trimmed before it is joined, so a blank part adds nothing and the result gets
    // shorter: "01", " ", "244" give "01244".
    QString join(std::initializer_list<const char16_t*> columns) const {
        QString joined;
        for (const char16_t* column : columns) joined += text(column);
        return joined;
    }

    // Appends without looking for an earlier cell of that name. When a rule puts a name twice,
    // `table_of` keeps the later value in the column's first position.
    void put(QStringView name, Value value) { cells.emplace_back(name.toString(), std::move(value)); }
    void keep(std::initializer_list<const char16_t*> columns) {
        for (const char16_t* column : columns) put(column, operator[](column));
    }
    // Both ends are included: 2 and 9 put `c2` to `c9`, eight columns.
    void keep_range(int from, int to) {
        for (int n = from; n <= to; ++n) put(u"c"_s + QString::number(n), operator[](u"c"_s + QString::number(n)));
    }
    // The value passes with its kind, so an amount stays a number under its new name.
    void put_as(QStringView name, QStringView from) { put(name, operator[](from)); }
    // Columns that take the line's values of others: {to, from} ...
    void take(std::initializer_list<std::pair<const char16_t*, const char16_t*>> moves) {
        // Every `from` is read from the source line, so the order of the pairs sets only the order
        // of the columns. Chains such as c4 from c2 and c6 from c4 do not feed into each other.
        for (const auto& [name, from] : moves) put_as(name, from);
    }
    // The column becomes text whatever it was before: "12.3456" gives "123456".
    void without_points(QStringView name) { put(name, raw(name).remove(u'.')); }

    std::vector<std::pair<QString, Value>> cells;

private:
    ConstRow line_;
};

// Holds references to the caller's request, so it may live no longer than the run of
// `reshaped_lines` that builds it. No shape may store it.
struct Facts {
    const ForeignImport& call;
    const TextSchemeOptions& scheme;

    // The administrator's code goes in front only when both template flags are set and the code is
    // not blank; in every other case "000" does. The code is used at its own length, neither
    // padded nor cut.
    QString prefix(bool first, bool second) const {
        return first && second && !scheme.kppp.trimmed().isEmpty() ? scheme.kppp.trimmed() : u"000"_s;
    }
};

// Cuts on the untrimmed field, so that leading spaces count as positions, then fills with zeros on
// the right up to 17 characters. With a length of 4, "07020000000000244" gives "0702" and thirteen
// zeros; with 0, the default when the template says nothing, it gives seventeen zeros.
QString first_of_code(const Shaped& line, int length) {
    return line.raw(u"kod").left(length).leftJustified(17, u'0');
}

using Shape = std::function<bool(const Shaped& in, Shaped& out, const Facts& facts)>;  // false drops the line

// One entry of an ordered list: `rule_for` takes the first entry that fits, so a narrower key has
// to stand before a wider one or be shut out of it by `not_keys`.
struct Reshaping {
    std::vector<QStringView> keys;  // the form key contains one of them
    bool treasury_way;              // only for a way whose name contains "ФК"
    Shape shape;
    // The rule is passed over when the form key contains one of these, even if it contains one of
    // `keys` too.
    std::vector<QStringView> not_keys = {};
    // The finished table is then ordered by `rasdel` and `kod`, so the shape has to put both
    // columns.
    bool sorted_by_section = false;
};

QString chet_of(const Shaped& in) {
    return in.join({u"chet", u"chet1", u"chet2"});
}

// The 0503175 and 0503775 lists of debts: a two-digit code is the code itself, a longer one is the name's tail.
void debt_names(Shaped& out, const Shaped& in) {
    const QString kod = in.text(u"kod");
    // Length alone is not enough: "05" reads as 5 and passes, while "00" or two letters are taken
    // for a piece of the name.
    if (kod.size() == 2 && amount_in_text(kod).value_or(0) > 0) {
        out.keep({u"k_name", u"kod", u"kod_name"});
    } else {
        // Here the name was split over two fields and everything after it stands one field late.
        // With "Supply", "of goods", "05" and "Budget" in `k_name`, `kod`, `kod_name` and `kkk`,
        // the name becomes "Supply of goods", the code "05" and its name "Budget".
        out.put(u"k_name", in.text(u"k_name") + u' ' + in.text(u"kod"));
        out.take({{u"kod", u"kod_name"}, {u"kod_name", u"kkk"}});
    }
}

// The forms of a budget and their twins of an institution (0503172 and 0503772, 0503175 and 0503775) lay out their
// lines alike; the institution's codes have no administrator in front.
enum class Owner { budget, institution };

// Builds the shape for one owner and section. The closure captures both arguments by value because
// it stays in the static rule list long after this call returns.
Shape settlement_lines(Owner side, bool third_section) {
    return [side, third_section](const Shaped& in, Shaped& out, const Facts& f) {
        const TextSchemeOptions& scheme = f.scheme;
        const QString prefix = side == Owner::budget ? f.prefix(scheme.voc_adm72, scheme.voc_adm1_72) : u"000"_s;
        // The third section takes its count from `kol_zn72_3` for both owners; only the other
        // sections have a count for each owner.
        const int kept = third_section ? scheme.kol_zn72_3 : side == Owner::budget ? scheme.kol_zn72 : scheme.kol_zn772;
        out.put(u"chet", chet_of(in));
        out.put(u"kod", prefix + first_of_code(in, kept));
        if (third_section) {
            out.keep_range(2, 9);
        } else {
            // Put as numbers, so that `table_of` makes numeric columns of them; text that is no
            // amount becomes 0. The third section instead passes its columns on with the kinds
            // they have.
            out.put(u"c2", amount_in_text(in.raw(u"c2")).value_or(0));
            out.put(u"c3", amount_in_text(in.raw(u"c3")).value_or(0));
        }
        return true;
    };
}

// Shared by all the debt shapes, which call it first so that `chet` and `kodbk` lead the columns.
// An institution gets "000" whatever the template flags say.
void debt_account(Shaped& out, const Shaped& in, const Facts& f, Owner side) {
    const QString prefix = side == Owner::budget ? f.prefix(f.scheme.voc_adm75, f.scheme.voc_adm1_75) : u"000"_s;
    out.put(u"chet", chet_of(in));
    out.put(u"kodbk", prefix + in.text(u"kodbk"));
}

// The order of the calls is the order of the columns in the result. The name columns come last
// through `debt_names`, since their sources depend on what `kod` holds in each line.
Shape debt_list(Owner side) {
    return [side](const Shaped& in, Shaped& out, const Facts& f) {
        debt_account(out, in, f, side);
        out.keep({u"c2"});
        out.without_points(u"c3");
        out.without_points(u"c4");
        out.keep({side == Owner::budget ? u"inn_175" : u"inn_775"});
        debt_names(out, in);
        return true;
    };
}

Shape debt_section_3(Owner side) {
    return [side](const Shaped& in, Shaped& out, const Facts& f) {
        debt_account(out, in, f, side);
        out.keep({u"c2", u"c3", u"c4"});
        out.without_points(u"c5");
        out.without_points(u"c6");
        // Only the tail differs between the owners: a budget's lines end with two more numbered
        // columns, an institution's with a code and its name.
        if (side == Owner::budget)
            out.keep({u"c7", u"c8"});
        else
            out.keep({u"kod", u"kod_name"});
        return true;
    };
}

Shape debt_section_4(Owner side) {
    return [side](const Shaped& in, Shaped& out, const Facts& f) {
        debt_account(out, in, f, side);
        out.keep({u"c2", u"c3", u"c4"});
        return true;
    };
}

// Built once, on the first call, and never changed, so pointers to its entries stay valid. Keys
// are matched as parts of the form key, which makes the order count: "387m" stands before "387",
// which it contains, and the treasury's "169.2" before the general one.
const std::vector<Reshaping>& first_rules() {
    static const std::vector<Reshaping> rules{
        {{u"169.1"},
         true,
         [](const Shaped& in, Shaped& out, const Facts& f) {
             out.put(u"kodbk", f.prefix(f.scheme.adm69, f.scheme.adm1_69) + in.text(u"kodbk"));
             // The leading zero is added here; the two source parts do not bring it.
             out.put(u"kod", u"0"_s + in.join({u"kod1", u"kod2"}));
             out.keep({u"c2", u"c3", u"c4", u"c55", u"c6", u"c77"});
             out.keep_range(8, 14);
             return true;
         }},
        {{u"169.2"},
         true,
         [](const Shaped& in, Shaped& out, const Facts&) {
             out.keep({u"kodbk"});
             out.put(u"kod", u"0"_s + in.join({u"kod1", u"kod2"}));
             out.without_points(u"c3");
             out.without_points(u"c4");
             out.keep({u"c5", u"c7", u"c2", u"c6", u"c8"});
             return true;
         }},
        {{u"169.2"},
         false,
         [](const Shaped& in, Shaped& out, const Facts&) {
             const QString kod = in.text(u"kod");
             // All the columns below are cut from one `kod` by position, and up to 29 characters
             // there is nothing left for `c3`, so such a line is dropped. A longer code that ends
             // early still passes: `mid` beyond the end gives short or empty text.
             if (kod.size() <= 29) return false;
             out.put(u"kodbk", kod.mid(0, 20));
             // Position 20 is skipped between the two codes, as 31, 38 and 53 are further on.
             // Positions count from 0 in the trimmed text.
             out.put(u"kod", u"0"_s + kod.mid(21, 8));
             // Two characters, one skipped, then four: "12.3456" at positions 29 to 35 gives
             // "123456".
             out.put(u"c3", kod.mid(29, 2) + kod.mid(32, 4));
             out.put(u"c4", kod.mid(36, 2) + kod.mid(39, 4));
             out.put(u"c5", kod.mid(43, 10));
             out.put(u"c7", kod.mid(54, 2));
             out.keep({u"c2", u"c6", u"c8"});
             return true;
         }},
        {{u"164"},
         true,
         [](const Shaped& in, Shaped& out, const Facts&) {
             // A ten-character `kod2` means that the code takes two fields fewer, so the values
             // after it stand two fields early, in `kod4` and `kod5`, and are moved to their own
             // columns below.
             const bool ten = in.text(u"kod2").size() == 10;
             // An asterisk in `adm` marks a line without a code of its own: it gets 20 spaces, and
             // `kod4` and `kod5` are not added either.
             QString kod =
                 in.text(u"adm").contains(u'*') ? QString(20, u' ') : in.join({u"adm", u"kod1", u"kod2", u"kod3"});
             if (!ten && !in.text(u"adm").contains(u'*')) kod += in.join({u"kod4", u"kod5"});
             out.put(u"kod", kod);
             if (ten) {
                 // Two fields back for each: `c3` comes from `kod5`, `c4` from `str_num`, `c5`
                 // from `c3`. `c8` is also filled with zeros to two characters, "5" to "05".
                 out.take({{u"str_num", u"kod4"},
                           {u"c3", u"kod5"},
                           {u"c4", u"str_num"},
                           {u"c5", u"c3"},
                           {u"c6", u"c4"},
                           {u"c7", u"c5"}});
                 out.put(u"c8", in.text(u"c6").rightJustified(2, u'0'));
                 out.keep({u"c9"});
             } else {
                 out.keep({u"str_num"});
                 out.keep_range(3, 9);
             }
             return true;
         }},
        {{u"171"},
         true,
         [](const Shaped& in, Shaped& out, const Facts&) {
             // The same shift by two fields as for key "164": the account then lies in `kod4`,
             // `kod5` and `ch1` instead of `ch1` to `ch3`. The same test also gives the section, 2
             // for the ten-character form and 3 for the other.
             const bool ten = in.text(u"kod2").size() == 10;
             out.put(u"kod", in.join({u"kod1", u"kod2", u"kod3"}) + (ten ? QString() : in.join({u"kod4", u"kod5"})));
             if (ten) {
                 out.put(u"chet", in.join({u"kod4", u"kod5", u"ch1"}));
                 out.take({{u"c4", u"ch3"}, {u"c2", u"str_voc"}, {u"c5", u"c4"}, {u"c6", u"c2"}});
                 out.put(u"rasdel", 2);
             } else {
                 out.put(u"chet", in.join({u"ch1", u"ch2", u"ch3"}));
                 out.keep({u"c4", u"c2", u"c5", u"c6"});
                 out.put(u"rasdel", 3);
             }
             return true;
         }},
        {{u"768"},
         true,
         [](const Shaped& in, Shaped& out, const Facts&) {
             const QString blank(20, u' ');
             // A two-character `chet` is the whole account, so `chet1` and `chet2` already hold
             // the line number and the first value. The line has only two values, which go to `c4`
             // and `c5` and again to `c8` and `c11`; the columns between are blank.
             if (in.text(u"chet").size() == 2) {
                 out.keep({u"chet"});
                 out.take({{u"str_num", u"chet1"}, {u"c4", u"chet2"}, {u"c5", u"str_num"}});
                 out.put(u"c6", blank);
                 out.put(u"c7", blank);
                 out.put_as(u"c8", u"c4");
                 out.put(u"c9", blank);
                 out.put(u"c10", blank);
                 out.put_as(u"c11", u"c5");
             } else {
                 out.put(u"chet", chet_of(in));
                 out.keep({u"str_num"});
                 out.keep_range(4, 11);
             }
             return true;
         }},
        {{u"771"},
         true,
         [](const Shaped& in, Shaped& out, const Facts&) {
             out.keep({u"kod"});
             out.put(u"chet", in.join({u"ch1", u"ch2", u"ch3"}));
             out.keep({u"c4", u"c2", u"c3", u"c5", u"c6"});
             return true;
         }},
        {{u"163"},
         true,
         [](const Shaped& in, Shaped& out, const Facts&) {
             const int kod2 = int(in.text(u"kod2").size());
             // The length is tested before the asterisks: a four-character `kod2` gives 3 even
             // when `kod` is "***". Since the table is sorted by this column, the lines with 9
             // come after those of sections 2 and 3.
             out.put(u"rasdel", kod2 == 4 ? 3 : in.text(u"kod") == u"***" ? 9 : 2);
             if (kod2 == 10) {
                 out.put(u"kod", in.join({u"kod", u"kod1", u"kod2", u"kod3"}));
                 out.take({{u"c2", u"kod4"}, {u"c3", u"kod5"}, {u"c4", u"c2"}, {u"c5", u"c3"}});
             } else {
                 out.put(u"kod", in.join({u"kod", u"kod1", u"kod2", u"kod3", u"kod4", u"kod5"}));
                 out.keep_range(2, 5);
             }
             return true;
         },
         {},
         true},
        {{u"110"},
         true,
         [](const Shaped& in, Shaped& out, const Facts&) {
             // The length of the first field tells how the code was split. 17 characters are the
             // whole code, so the later values stand four fields early and `c6` takes `c2`; 4
             // characters begin a code of three fields, two fields early, and `c4` takes `c2`; any
             // other length means five fields and no shift.
             const int kod = int(in.text(u"kod").size());
             if (kod == 17) {
                 out.put(u"kod", in.text(u"kod"));
                 out.put(u"chet", in.join({u"kod1", u"kod2", u"kod3"}));
                 out.take({{u"c2", u"kod4"}, {u"c3", u"chet"}, {u"c4", u"chet1"}, {u"c5", u"chet2"}});
                 for (int n = 6; n <= 9; ++n) out.put_as(u"c"_s + QString::number(n), u"c"_s + QString::number(n - 4));
             } else if (kod == 4) {
                 out.put(u"kod", in.join({u"kod", u"kod1", u"kod2"}));
                 out.put(u"chet", in.join({u"kod3", u"kod4", u"chet"}));
                 out.take({{u"c2", u"chet1"}, {u"c3", u"chet2"}});
                 for (int n = 4; n <= 9; ++n) out.put_as(u"c"_s + QString::number(n), u"c"_s + QString::number(n - 2));
             } else {
                 out.put(u"kod", in.join({u"kod", u"kod1", u"kod2", u"kod3", u"kod4"}));
                 out.put(u"chet", chet_of(in));
                 out.keep_range(2, 9);
             }
             return true;
         }},
        {{u"710", u"810"},
         true,
         [](const Shaped& in, Shaped& out, const Facts&) {
             out.keep({u"kod"});
             out.put(u"chet", chet_of(in));
             out.keep_range(2, 13);
             return true;
         },
         {u"7102"}},
        {{u"7102"},
         true,
         [](const Shaped& in, Shaped& out, const Facts&) {
             out.keep({u"kod"});
             out.put(u"chet", chet_of(in));
             out.keep({u"rasd", u"eco_st", u"c4", u"c5"});
             return true;
         }},
        {{u"172_1", u"172_2"}, true, settlement_lines(Owner::budget, false)},
        {{u"772_1", u"772_2"}, true, settlement_lines(Owner::institution, false)},
        {{u"172_3"}, true, settlement_lines(Owner::budget, true)},
        {{u"772_3"}, true, settlement_lines(Owner::institution, true)},
        {{u"162"},
         true,
         [](const Shaped& in, Shaped& out, const Facts&) {
             const QString total = in.text(u"ctr");
             // `reshaped_lines` looks for this marker in the first cell only, so it must be put
             // before anything else.
             out.put(u"*", Value());  // all columns as they are, and then these
             if (total == u"20") out.put(u"kod", u"Итого");
             if (total == u"30") {
                 out.put(u"kod",
                         u"Итого расходов, предусмотренных Сводной бюджетной росписью на отчетный финансовый год");
             }
             return true;
         }},
        {{u"175_1", u"175_2"}, true, debt_list(Owner::budget)},
        {{u"175_3"}, true, debt_section_3(Owner::budget)},
        {{u"175_4"}, true, debt_section_4(Owner::budget)},
        {{u"775_1", u"775_2"}, true, debt_list(Owner::institution)},
        {{u"775_3"}, true, debt_section_3(Owner::institution)},
        {{u"775_4"}, true, debt_section_4(Owner::institution)},
        {{u"173_2", u"773_2"},
         true,
         [](const Shaped& in, Shaped& out, const Facts&) {
             out.put(u"chet", chet_of(in));
             out.keep({u"c3", u"c4", u"c40", u"c2", u"c5", u"c50"});
             return true;
         }},
        {{u"178"},
         true,
         [](const Shaped& in, Shaped& out, const Facts&) {
             // Only lines whose `chet2` is "000" are kept. An account of "20111" and "000" then
             // becomes "020111000".
             if (in.text(u"chet2") != u"000") return false;
             out.put(u"chet", u"0"_s + in.join({u"chet1", u"chet2"}));
             out.keep({u"c3", u"c4", u"c5", u"c6", u"bchet"});
             return true;
         }},
        {{u"769.1"},
         true,
         [](const Shaped& in, Shaped& out, const Facts& f) {
             // Drops the part headings and the lines with asterisks in the code. `text_lines` has
             // to run before this, because it finds the repeated part by those same headings.
             if (in.raw(u"kodbk").contains(u"ТБ") || in.raw(u"kod").contains(u'*')) return false;
             out.put(u"kodbk", f.prefix(f.scheme.adm769, f.scheme.adm1_769) + in.text(u"kodbk"));
             out.put(u"kod", in.join({u"kod", u"kod1", u"kod2"}));
             out.keep({u"c2", u"c3", u"c4", u"c55", u"c6", u"c77"});
             out.keep_range(8, 14);
             return true;
         }},
        {{u"769.2"},
         true,
         [](const Shaped& in, Shaped& out, const Facts& f) {
             if (in.raw(u"kodbk").contains(u"ТБ") || in.raw(u"kod").contains(u'*')) return false;
             out.put(u"kodbk", f.prefix(f.scheme.adm769, f.scheme.adm1_769) + in.text(u"kodbk"));
             out.put(u"kod", in.join({u"kod", u"kod1", u"kod2"}));
             out.keep_range(2, 8);
             return true;
         }},
        {{u"127_d", u"127_i"},
         false,
         [](const Shaped& in, Shaped& out, const Facts&) {
             out.keep({u"schem_str"});
             const QString ved = in.text(u"ved");
             // Only three asterisks in `ved` turn into "000"; a blank `ved` adds nothing and
             // leaves the code shorter.
             out.put(u"kod", (ved == u"***" ? u"000"_s : ved) + in.text(u"kod"));
             out.keep({u"plan", u"k_fact", u"b_fact", u"n_fact", u"fact", u"saldo"});
             return true;
         }},
        {{u"128_i"},
         false,
         [](const Shaped& in, Shaped& out, const Facts&) {
             out.keep({u"schem_str"});
             out.put(u"kod", in.join({u"ved", u"kod"}));
             out.keep_range(4, 12);
             return true;
         }},
        // The regional layout spreads the budgets over their levels; the form of one organisation takes the
        // consolidated budget, approved and executed, with the federal funds of each. Exclusions it does not carry.
        {{u"387m"},
         false,
         [](const Shaped&, Shaped& out, const Facts&) {
             // `out` reads the source line by itself, so a shape that only picks and renames
             // columns has no need of `in`.
             out.keep({u"ctr", u"c4", u"f4"});
             out.take({{u"c5", u"c10"}, {u"f5", u"f10"}});
             return true;
         }},
        {{u"387"},
         false,
         [](const Shaped&, Shaped& out, const Facts&) {
             out.keep({u"ctr", u"rasd0", u"vid0"});
             out.take({{u"c4", u"c5"}, {u"f4", u"c6"}});
             out.keep({u"c7", u"c8"});
             out.take({{u"c5", u"c25"}, {u"f5", u"c26"}});
             out.keep({u"c27", u"c28"});
             return true;
         }},
        {{u"174"},
         false,
         [](const Shaped& in, Shaped& out, const Facts&) {
             out.keep({u"inn174", u"okopf", u"c4"});
             out.put(u"kod", in.join({u"adm", u"kod"}));
             out.keep({u"c6", u"c7", u"c8", u"k_name"});
             return true;
         }},
        {{u"779"},
         false,
         [](const Shaped& in, Shaped& out, const Facts&) {
             out.put(u"chet", in.join({u"vo", u"chet", u"st"}));
             out.keep({u"c3", u"c4", u"c5", u"c6"});
             return true;
         }},
        {{u"725"},
         false,
         [](const Shaped& in, Shaped& out, const Facts&) {
             out.keep({u"k_name", u"kod"});
             // The account is put together from three fields and stored under the name of the
             // middle one; `korrch` is made in the same way from its own three.
             out.put(u"chet", in.join({u"vo", u"chet", u"st"}));
             out.put(u"korrch", in.join({u"vo1", u"korrch", u"st1"}));
             out.keep({u"c6", u"c7"});
             return true;
         }},
        {{u"125"},
         false,
         [](const Shaped& in, Shaped& out, const Facts&) {
             out.keep({u"inn125", u"kod_ppp", u"okato", u"vidb"});
             out.put(u"kod", in.join({u"adm", u"kod"}));
             out.put(u"chet", in.join({u"vo", u"chet", u"st"}));
             out.put(u"korrch", in.join({u"vo1", u"korrch", u"st1"}));
             out.keep({u"inn1251", u"kod_ppp1", u"okato1", u"c6", u"c7"});
             return true;
         }},
    };
    return rules;
}

// The second engine looks only here, never in the first list, so for it any other form passes
// through unchanged.
const std::vector<Reshaping>& second_rules() {
    static const std::vector<Reshaping> rules{
        {{u"169.2"},
         false,
         [](const Shaped& in, Shaped& out, const Facts&) {
             const QString kod = in.text(u"kod");
             if (kod.size() <= 29) return false;
             out.put(u"kodbk", kod.mid(0, 20));
             out.put(u"kod", u"0"_s + kod.mid(21, 8));
             out.keep({u"c11"});
             // The seven characters are taken whole and only points are removed: "12.3456" gives
             // "123456", while another separator would stay.
             out.put(u"c30", kod.mid(29, 7).remove(u'.'));
             out.put(u"c40", kod.mid(36, 7).remove(u'.'));
             out.put(u"c50", kod.mid(43, 10));
             out.keep({u"c60", u"c80"});
             // Taken from the end of the code, not from a fixed position, so it gives the last two
             // characters whatever the length.
             out.put(u"c70", kod.right(2));
             return true;
         }},
    };
    return rules;
}

// False for an empty list, so a rule without `not_keys` excludes nothing. The comparison is
// case-sensitive.
bool contains_any(const QString& text, const std::vector<QStringView>& parts) {
    return std::ranges::any_of(parts, [&](QStringView part) { return text.contains(part); });
}

// A treasury rule needs a treasury way, but a rule without that mark fits every way, the
// treasury's included. For "169.2" the treasury's unloading therefore stops at the first of the
// two entries and any other way reaches the second. Returns null when no rule fits.
const Reshaping* rule_for(const ForeignImport& call) {
    const bool by_treasury = call.way.contains(u"ФК");
    const auto& rules = call.variant == EngineVariant::second ? second_rules() : first_rules();
    for (const Reshaping& rule : rules) {
        if (contains_any(call.key, rule.keys) && !contains_any(call.key, rule.not_keys) &&
            (!rule.treasury_way || by_treasury)) {
            return &rule;
        }
    }
    return nullptr;
}

// Joins the lines into one table whose columns are all the names that any line has put, in the
// order of their first appearance. Lines of one form may put different columns; where a line lacks
// one, the column's empty value stands. Without lines the table has no columns.
Table table_of(const std::vector<Shaped>& shaped) {
    Fields fields;
    std::vector<std::vector<Value>> columns;
    std::map<QString, std::size_t> positions;
    for (std::size_t row = 0; row < shaped.size(); ++row) {
        for (const auto& [name, value] : shaped[row].cells) {
            // The index is taken before the field is added, so it is the place the new field will
            // get. `fields` and `columns` must grow together for it to fit both. Names that differ
            // only in case share one column.
            auto [at, added] = positions.try_emplace(name.toLower(), fields.size());
            if (added) {
                // The first value met fixes the kind of the whole column; later values of the
                // other kind are converted to it below.
                fields.push_back(value.kind() == Value::Kind::number ? number_field(ColumnName(name), 20, 2)
                                                                     : text_field(ColumnName(name), text_width));
                // Made at full length at once, so lines already passed that had no such column
                // hold its empty value.
                columns.emplace_back(shaped.size(), fields.back().empty_value());
            }
            const Field& field = fields[at->second];
            Value cell = value;
            // Text in a numeric column is read as an amount, and blank or unreadable text is
            // stored as 0.
            if (field.is_numeric() && cell.kind() != Value::Kind::number)
                cell = amount_in_text(cell.to_string()).value_or(0);
            if (field.is_text() && cell.kind() != Value::Kind::text)
                cell = cell.is_empty() ? QString() : cell.to_string();
            columns[at->second][row] = field.stored(cell);
        }
    }
    return Table::from_columns(std::move(fields), std::move(columns));
}
}  // namespace

constexpr FlagColumn adm{u"adm"}, adm1{u"adm1"}, voc_adm{u"voc_adm"}, voc_adm1{u"voc_adm1"};
constexpr IntColumn rasdel{u"rasdel"}, rasdeln{u"rasdeln"}, kol_zn{u"kol_zn"};

// Gathers from the year's templates the settings that the shapes need. A setting that is not found
// falls back to false or 0, which leads to the prefix "000" and to codes made of zeros.
TextSchemeOptions TextSchemeOptions::read(const YearFolder& folder, const QString& kppp) {
    const auto in_sections = [](std::vector<int> sections) -> RowTest {
        // Keeps its own copy of the list, since the test is used after `in_sections` has returned.
        // A row without a section counts as 0, which is in none of the lists used here.
        return [sections](ConstRow row) { return std::ranges::count(sections, row.get(rasdeln).value_or(0)) > 0; };
    };
    return {.kppp = kppp,
            .adm69 = voc_temp(folder, u"templ69", adm).value_or(false),
            .adm1_69 = voc_temp(folder, u"templ69", adm1).value_or(false),
            .adm769 = voc_temp(folder, u"templ769", adm).value_or(false),
            .adm1_769 = voc_temp(folder, u"templ769", adm1).value_or(false),
            .voc_adm72 = voc_temp(folder, u"templ72", voc_adm).value_or(false),
            .voc_adm1_72 = voc_temp(folder, u"templ72", voc_adm1).value_or(false),
            .voc_adm75 = voc_temp(folder, u"templ75", voc_adm).value_or(false),
            .voc_adm1_75 = voc_temp(folder, u"templ75", voc_adm1, equals(rasdel, 2)).value_or(false),
            .kol_zn72 = voc_temp(folder, u"templ72", kol_zn, in_sections({1, 2})).value_or(0),
            .kol_zn72_3 = voc_temp(folder, u"templ72", kol_zn, in_sections({3})).value_or(0),
            .kol_zn772 = voc_temp(folder, u"templ772", kol_zn, in_sections({1, 2})).value_or(0)};
}

Table reshaped_lines(const Table& lines, const ForeignImport& call) {
    const Reshaping* rule = rule_for(call);
    // A form without a rule already has its lines in the right columns, so they go back as they
    // are.
    if (!rule) return lines;
    const Facts facts{call, call.scheme};
    std::vector<Shaped> shaped;
    for (ConstRow line : lines) {
        const Shaped in(line);
        Shaped out(line);
        // Whatever the shape put before it returned false goes with the line.
        if (!rule->shape(in, out, facts)) continue;
        // A rule that keeps every column as it is names only what it changes.
        if (!out.cells.empty() && out.cells.front().first == u"*") {
            // Copied without the marker before the cells are cleared, since the changes live in
            // those same cells.
            std::vector<std::pair<QString, Value>> changed(out.cells.begin() + 1, out.cells.end());
            out.cells.clear();
            // First every source column in the table's own order, then the changes over them: a
            // known name, in any case, is replaced in place, and a new one goes to the end. A
            // total line thus gets its new `kod` without moving the column.
            for (const Field& field : lines.fields()) out.put(field.name.view(), line.value(field.name));
            for (auto& [name, value] : changed) {
                const auto same = std::ranges::find_if(
                    out.cells, [&](const auto& cell) { return cell.first.compare(name, Qt::CaseInsensitive) == 0; });
                if (same != out.cells.end())
                    same->second = value;
                else
                    out.put(name, value);
            }
        }
        shaped.push_back(std::move(out));
    }
    Table result = table_of(shaped);
    // Sorted only now, because `rasdel` and the joined `kod` exist only after the reshaping.
    if (rule->sorted_by_section) result = result.sorted_by({ColumnName(u"rasdel"), ColumnName(u"kod")});
    return result;
}

}  // namespace zelmina
