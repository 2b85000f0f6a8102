// Choosing the postings of a run, and giving each its kind of support.

#include "calc/postings/preparation.h"
#include "calc/postings/readings.h"

namespace zelmina {
namespace {

using namespace post;

const Columns with_counterparty = accounts + Columns{n_org};

bool joins_all_kinds(const FillerRun& run) {
    // Without `finn` there is no organisation to choose by, so the choice does not count.
    return run.finn.isEmpty() || run.choice == PostingChoice::all_kinds;
}

bool is_counterparty_balance(ConstRow posting) {
    return !is_turnover(posting) && !posting[n_org].isEmpty();
}

// The balances by counterparty of a financial body, and the transfers of anybody else, repeat other postings.
// 0503324 still needs the federal transfers.
Postings without_repeats(const FillerRun& run, const Postings& postings, bool with_federal = false) {
    return postings.filter(with_counterparty, [&](ConstRow posting) {
        // With `pruf` only the balances that name a counterparty go, and `with_federal` has no
        // effect.
        if (run.pruf) return !is_counterparty_balance(posting);
        return has_code(posting, &PostingSide::account) &&
               (!occurs(u"Трансферты", posting[n_org]) ||
                (with_federal && occurs(u"Трансферты федер", posting[n_org])));
    });
}

bool has_digit_of(const SupportKind& kind, ConstRow posting) {
    // One side is enough: with `vbdi` "45", a posting whose debit account begins with 4 fits
    // whatever its credit account is.
    return occurs(posting[nd].left(1), kind.vbdi) || occurs(posting[nk].left(1), kind.vbdi);
}

bool has_bank_account_of(const SupportKind& kind, ConstRow posting) {
    const QString account = posting[bchet].trimmed();
    // `v_bch` limits the accounts only when it is filled; `i_bch` excludes its accounts in either
    // case.
    return (kind.v_bch.isEmpty() || occurs(account, kind.v_bch)) && !occurs(account, kind.i_bch);
}

Postings of_inn(const FillerRun& run, const Postings& postings) {
    if (run.finn.isEmpty()) return postings;
    return postings.filter({col::inn}, [&](ConstRow posting) { return posting[col::inn].trimmed() == run.finn; });
}

// Once under each kind that it fits; a posting that fits none comes first, without a kind.
Postings under_all_kinds(const FillerRun& run, const Postings& postings) {
    std::vector<SupportKind> kinds = run.kinds.all();
    std::erase_if(kinds, [](const SupportKind& kind) { return kind.vbdp == u"0"; });
    // The order of the kinds becomes the order of the joined rows; kinds with equal keys stay as
    // the list had them.
    std::ranges::stable_sort(kinds, {}, [](const SupportKind& kind) {
        return Key{kind.vbdp.isEmpty() ? kind.vbd : kind.vbdp, kind.vbdi, kind.vbd};
    });
    const Columns seen = accounts + Columns{bchet};
    const auto fits = [](const SupportKind& kind, ConstRow posting) {
        return has_digit_of(kind, posting) && has_bank_account_of(kind, posting);
    };

    const auto fits_none = [&](ConstRow posting) {
        return std::ranges::none_of(kinds, [&](const SupportKind& kind) { return fits(kind, posting); });
    };
    Postings joined = with_kind(postings.filter(seen, fits_none), {});
    for (const SupportKind& kind : kinds) {
        Postings own = with_kind(postings.filter(seen, [&](ConstRow posting) { return fits(kind, posting); }), kind);
        // Must follow with_kind(), which has already written "f127_b" here, since "0503127_2" also
        // contains "0503127".
        if (occurs(u"0503127_2", kind.ot_form)) own.fill(ndnk127, "f127_p");
        joined.append(own);
    }
    return joined;
}

// What a run is filled from: `q01`, `q324` and `qf125`.
struct Selected {
    Postings q01, q324;
    std::optional<Postings> qf125;
};

Selected of_all_kinds_selected(const FillerRun& run) {
    Selected chosen{under_all_kinds(run, without_repeats(run, of_inn(run, run.q255))), run.q255};
    // These are the balances that without_repeats() has taken out of `q01`.
    if (run.pruf) chosen.qf125 = counterparty_balances_of_all_kinds(run);
    return chosen;
}

Selected of_one_organisation(const FillerRun& run) {
    const Postings own = of_organisation(run, run.q255);
    Selected chosen{run.choice == PostingChoice::with_repeats ? own : without_repeats(run, own)};

    const bool is_324 = run.choice == PostingChoice::targeted_transfers;
    // Only a run with `pruf` and one of these two choices goes on to fill `qf125`; any other
    // leaves it unset and takes `q324` from the organisation's own postings, federal transfers
    // included.
    if (!run.pruf || !(is_324 || run.choice == PostingChoice::settlements)) {
        chosen.q324 = without_repeats(run, own, true);
        return chosen;
    }
    chosen.q324 = run.q255;
    chosen.qf125 = own.filter(with_counterparty, [&](ConstRow posting) {
        if (!is_counterparty_balance(posting)) return false;
        // Balances that do not touch 20551 all go in. Of those that do, the targeted transfers
        // take the counterparties with "Трансферты федер" and the settlements those without
        // "Трансферты", so the two choices never share such a row.
        if (!touches(posting, u"20551")) return true;
        return is_324 ? occurs(u"Трансферты федер", posting[n_org]) : !occurs(u"Трансферты", posting[n_org]);
    });
    return chosen;
}

// Some files enter balances as postings against the bare digit of the kind. Then each balance row gets a reverse
// entry against that digit, so that the amount stays a balance and counts once.
Postings with_balance_companions(const Postings& postings) {
    const auto is_bare_digit = [](const QString& account) { return account.size() == 1 && account != u"0"; };
    if (!postings.any(accounts, [&](ConstRow entry) { return is_bare_digit(entry[nd]) || is_bare_digit(entry[nk]); })) {
        return postings;
    }
    Postings companions = postings.filter(accounts, std::not_fn(is_turnover));
    companions.update(accounts + Columns{gsum}, [](Row balance) {
        // A balance row leaves one side empty, and the companion fills it with the first digit of
        // the other: `nk` "420551000" with 100 becomes `nd` "4", `nk` "420551000" and -100. That
        // cancels a posting of 100 between the same two, while the balance row still carries the
        // amount.
        const PostingSide& vacant = balance[nd].isEmpty() ? debit_side : credit_side;
        balance[vacant.account] = balance[vacant.opposite().account].left(1);
        balance[gsum] = -balance[gsum];
    });
    companions.append(postings);
    return companions;
}

}  // namespace

Postings with_kind(Postings postings, const SupportKind& kind) {
    postings.fill(col::plat_mark, kind.plat_mark);
    postings.fill(vbd, kind.vbd);
    // An empty `vbdp` takes the value of `vbd`, as it does in the sort key of under_all_kinds().
    postings.fill(vbdp, kind.vbdp.isEmpty() ? kind.vbd : kind.vbdp);
    postings.fill(vbdi, kind.vbdi);
    postings.fill(ot_form, kind.ot_form);
    // Written in both cases, so that a mark from an earlier kind does not stay.
    postings.fill(ndnk127, occurs(u"0503127", kind.ot_form) ? "f127_b" : "");
    return postings;
}

Postings of_all_kinds(const FillerRun& run) {
    // select_postings() must have run by now, since it is what fills `q01`.
    if (joins_all_kinds(run)) return run.q01;
    return with_balance_companions(under_all_kinds(run, without_repeats(run, of_inn(run, run.q255))));
}

Postings counterparty_balances_of_all_kinds(const FillerRun& run) {
    return under_all_kinds(run, of_inn(run, run.q255).filter(with_counterparty, is_counterparty_balance));
}

Postings of_organisation(const FillerRun& run, const Postings& postings) {
    // Asked of the whole `q255`, not of the postings given. When none of them names a bank
    // account, the kind's lists have nothing to compare with, and the first digit alone decides.
    const bool names_bank_accounts = run.q255.any({bchet}, [](ConstRow posting) { return !posting[bchet].isEmpty(); });
    SupportKind kind = run.kind;
    // A filled `v_bch` outweighs `i_bch` here, so an account in both lists is taken;
    // under_all_kinds() applies both lists.
    if (!kind.v_bch.isEmpty()) kind.i_bch.clear();
    const auto is_own = [&](ConstRow posting) {
        return has_digit_of(kind, posting) && (!names_bank_accounts || has_bank_account_of(kind, posting));
    };
    return with_kind(of_inn(run, postings).filter(accounts + Columns{bchet}, is_own), kind);
}

void select_postings(FillerRun& run) {
    struct Chosen {
        Selected selected;
        Postings q02g;
        QString grkrn;
    };
    // Whatever the selection reads from the run besides `q255` has to be among these values. A
    // field that is read but left out would give one run the postings remembered for another.
    Key values{run.finn, int(run.choice), run.pruf, run.grkrn};
    const auto add_kind = [&](const SupportKind& kind) {
        for (const QString* part :
             {&kind.plat_mark, &kind.vbd, &kind.vbdi, &kind.vbdp, &kind.ot_form, &kind.v_bch, &kind.i_bch}) {
            values.push_back(*part);
        }
    };
    add_kind(run.kind);
    for (const SupportKind& kind : run.kinds.all()) add_kind(kind);

    // The forms of one calculation that choose alike get the same postings.
    const Chosen chosen =
        TurnoverReadings::remembered<Chosen>({u"the postings of the run"_s, {run.q255}, {}, {}, values}, [&] {
            Chosen made{joins_all_kinds(run) ? of_all_kinds_selected(run) : of_one_organisation(run)};
            // `q02g` is taken before the companions are added, so it has none of the reverse
            // entries.
            made.q02g = made.selected.q01;
            made.selected.q01 = with_balance_companions(made.selected.q01);
            // Without a given `grkrn`, the first `krn` of the selected postings serves, or an
            // empty text when there is none.
            made.grkrn =
                run.grkrn.isEmpty() ? made.selected.q01.distinct({krn}).first(krn).value_or("").trimmed() : run.grkrn;
            return made;
        });
    run.q01 = chosen.selected.q01;
    run.q02g = chosen.q02g;
    run.q324 = chosen.selected.q324;
    // When the selection made no `qf125`, the run's own stays as it was.
    if (chosen.selected.qf125) run.qf125 = chosen.selected.qf125;
    run.grkrn = chosen.grkrn;
}

}  // namespace zelmina
